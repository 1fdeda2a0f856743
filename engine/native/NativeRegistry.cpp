/*
 * Keeps native classes by name in two maps that the bridges search. Registering under a known name
 * replaces the earlier class. The pointers handed out by the find functions point into the maps,
 * so they end with unregistering or reset.
 */
#include "engine/native/NativeRegistry.h"

#include "engine/native/AppActivity.h"

namespace engine::native::registry {
namespace {

struct Tables {
  std::map<std::string, JavaClass> java;
  std::map<std::string, ObjcClass> objc;
};

Tables& tables() {
  static Tables t = [] {
    Tables fresh;
    fresh.java[std::string(appactivity::kClassPath)] = appactivity::standInClass();
    return fresh;
  }();
  return t;
}

}  // namespace

void registerJavaClass(const std::string& classPath, JavaClass cls) { tables().java[classPath] = std::move(cls); }
void registerObjcClass(const std::string& className, ObjcClass cls) { tables().objc[className] = std::move(cls); }
void unregisterJavaClass(const std::string& classPath) { tables().java.erase(classPath); }
void unregisterObjcClass(const std::string& className) { tables().objc.erase(className); }

const JavaClass* findJavaClass(const std::string& classPath) {
  auto& t = tables().java;
  auto it = t.find(classPath);
  return it == t.end() ? nullptr : &it->second;
}

const ObjcClass* findObjcClass(const std::string& className) {
  auto& t = tables().objc;
  auto it = t.find(className);
  return it == t.end() ? nullptr : &it->second;
}

// Clears both maps, fakes included; handlers set in appactivity are left as they were.
void reset() {
  auto& t = tables();
  t.java.clear();
  t.objc.clear();
  t.java[std::string(appactivity::kClassPath)] = appactivity::standInClass();
}

}  // namespace engine::native::registry
