/*
 * Checks a call's arguments against a JNI signature, converts them and runs the method found in
 * the registry. Callbacks are parked in a table under integer handles that the method receives in
 * their place; invokeCallback later looks them up by that number. A call that fails gives back its
 * handles, while after a successful one they stay until releaseCallback. The table has no lock, so
 * callers must share one thread.
 */
#include "engine/native/JavaBridge.h"

#include "engine/Log.h"
#include <map>

#include <fmt/core.h>

namespace engine::native {
namespace {

// Handles start at 1 and count up without reuse, so a released number does not come to mean
// another callback.
struct CallbackTable {
  int next = 1;
  std::map<int, JavaBridge::Callback> live;
};

CallbackTable& callbacks() {
  static CallbackTable t;
  return t;
}

// Splits the parameter list of a JNI signature into one code per parameter:
// 'I', 'F', 'Z', 'D', 'J' or 'S' for java/lang/String. Nothing when malformed.
std::optional<std::vector<char>> parameterKinds(const std::string& sig) {
  if (sig.size() < 3 || sig.front() != '(') return std::nullopt;
  std::vector<char> kinds;
  std::size_t i = 1;
  while (i < sig.size() && sig[i] != ')') {
    char c = sig[i];
    if (c == 'I' || c == 'F' || c == 'Z' || c == 'D' || c == 'J') {
      kinds.push_back(c);
      ++i;
    } else if (c == 'L') {
      auto end = sig.find(';', i);
      if (end == std::string::npos) return std::nullopt;
      if (sig.compare(i, end - i + 1, "Ljava/lang/String;") != 0) return std::nullopt;
      kinds.push_back('S');
      i = end + 1;
    } else {
      return std::nullopt;
    }
  }
  if (i >= sig.size() || i + 1 >= sig.size()) return std::nullopt;  // no ")" or no result type
  return kinds;
}

}  // namespace

void logCallFailure(const std::string& cls, const std::string& method, const std::string& error) {
  log::error(fmt::format("Execute [{}][{}] error:{}", cls, method, error));
}

// A text, a number and a callback give "(Ljava/lang/String;FI)V"; the callback falls to the
// default branch as an integer.
std::string JavaBridge::deriveSignature(const std::vector<Arg>& args) {
  std::string sig = "(";
  for (const auto& a : args) {
    switch (a.index()) {
      case 0: sig += "Ljava/lang/String;"; break;
      case 1: sig += "F"; break;
      case 2: sig += "Z"; break;
      default: sig += "I"; break;
    }
  }
  return sig + ")V";
}

std::optional<std::string> JavaBridge::callStaticMethod(const std::string& classPath, const std::string& method,
                                                        const std::vector<Arg>& args, const std::string& signature) {
  JavaCall call{classPath, method, signature.empty() ? deriveSignature(args) : signature, {}};
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    logCallFailure(classPath, method, why);
    return std::nullopt;
  };

  // The signature is checked before the lookup, so a malformed call is reported as such even when
  // the class is missing too.
  auto kinds = parameterKinds(call.signature);
  if (!kinds) return fail("invalid signature " + call.signature);
  // Equal counts are what lets the loop below index kinds by argument.
  if (kinds->size() != args.size()) return fail("argument count does not match signature " + call.signature);

  const JavaClass* cls = registry::findJavaClass(classPath);
  if (!cls) return fail("class not found");
  auto m = cls->find(method);
  if (m == cls->end()) return fail("method not found");

  std::vector<int> handed;  // handles made for this call, released if it fails
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Arg& a = args[i];
    char k = (*kinds)[i];
    bool fits = false;
    if (k == 'S' && a.index() == 0) {
      call.args.emplace_back(std::get<std::string>(a));
      fits = true;
    } else if ((k == 'F' || k == 'D') && a.index() == 1) {
      call.args.emplace_back(static_cast<float>(std::get<double>(a)));
      fits = true;
    } else if ((k == 'I' || k == 'J') && a.index() == 1) {
      // The cast drops the fraction: 3.9 arrives as 3.
      call.args.emplace_back(static_cast<int>(std::get<double>(a)));
      fits = true;
    } else if (k == 'Z' && a.index() == 2) {
      call.args.emplace_back(std::get<bool>(a));
      fits = true;
    } else if (k == 'I' && a.index() == 3) {
      auto& t = callbacks();
      int h = t.next++;
      t.live[h] = std::get<Callback>(a);
      handed.push_back(h);
      call.args.emplace_back(h);
      fits = true;
    }
    if (!fits) {
      for (int h : handed) releaseCallback(h);
      return fail(fmt::format("argument {} does not match signature {}", i + 1, call.signature));
    }
  }

  Answer<std::string> answer = m->second(call);
  if (answer.error) {
    for (int h : handed) releaseCallback(h);
    return fail(*answer.error);
  }
  return answer.value;
}

// Answering does not remove the entry, so one handle can be answered repeatedly until it is
// released. An empty callback still returns true.
bool JavaBridge::invokeCallback(int handle, const std::string& text) {
  auto& t = callbacks();
  auto it = t.live.find(handle);
  if (it == t.live.end()) return false;
  Callback cb = it->second;  // the callback may release its own handle
  if (cb) cb(text);
  return true;
}

// An unknown handle erases nothing, so a second release does no harm.
void JavaBridge::releaseCallback(int handle) { callbacks().live.erase(handle); }

std::size_t JavaBridge::liveCallbackCount() { return callbacks().live.size(); }

}  // namespace engine::native
