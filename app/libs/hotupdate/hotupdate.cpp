/*
 * Runs one asset update through a replaceable facility and turns each event it reports into a bus
 * message with a text and a code. update() checks the flag, makes the facility on first use,
 * checks its local manifest and then passes it a listener that goes through announcementFor() to
 * announce(). The flag override, the factory and the facility are function-local statics, shared
 * by update() and the test setters. version() stands apart and reads the manifest in the storage
 * folder directly.
 */
#include "app/libs/hotupdate/hotupdate.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "app/config.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"
#include "engine/JsonReader.h"

namespace hotupdate {

namespace {

// Stands where a downloading facility would: it reads the local manifest
// from the package and reports that updates are off. Nothing is fetched and
// nothing is run.
class StandInUpdater : public AssetsUpdater {
 public:
  StandInUpdater(const std::string& manifest, const std::string& storage) : storage_(storage) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(manifest);
    if (!path.empty() && files->isFileExist(path)) {
      auto text = files->getStringFromFile(path);
      auto doc = engine::json::parse(text.value_or(""));
      // Counts as loaded only when the file was read, parsed and holds an object; a missing file
      // leaves the flag false.
      loaded_ = text && !doc.is_discarded() && doc.is_object();
    }
  }
  bool isLocalManifestLoaded() const override { return loaded_; }
  void update(const Listener& listener) override {
    FacilityEvent e;
    e.kind = FacilityEvent::UpdateError;
    e.assetId = "@manifest";
    e.message = "updates are off in this build";
    // The listener is called before update() returns. Its announcement reads "Asset updating error
    // @manifest, updates are off in this build", with code 0.
    listener(e);
  }

 private:
  std::string storage_;  // where downloads would go
  bool loaded_ = false;
};

// Empty means that the configured flag applies; a stored 0 is a real override that switches
// updates off.
std::optional<int>& flagOverride() {
  static std::optional<int> f;
  return f;
}

std::function<std::unique_ptr<AssetsUpdater>()>& factory() {
  static std::function<std::unique_ptr<AssetsUpdater>()> f;
  return f;
}

// Kept between updates, so the local manifest is read once, until a test setter resets it.
std::unique_ptr<AssetsUpdater>& facility() {
  static std::unique_ptr<AssetsUpdater> f;
  return f;
}

// The folder constant ends with a slash, so file names can be appended directly.
std::string storagePath() { return engine::FileUtils::getInstance()->getWritablePath() + kStorageFolder; }

void announce(const std::string& msg, int code) {
  qv::log::debug("hotupdate", msg, code);
  uifunc::dispatchEvent(kEvent, nlohmann::json{{"msg", msg}, {"code", code}});
}

}  // namespace

std::optional<nlohmann::json> announcementFor(const FacilityEvent& e) {
  auto rec = [](std::string msg, int code) { return nlohmann::json{{"msg", std::move(msg)}, {"code", code}}; };
  switch (e.kind) {
    case FacilityEvent::NoLocalManifest: return rec("No local manifest file found, skip assets update.", 0);
    case FacilityEvent::NewVersionFound: return rec("New version found", 1);
    case FacilityEvent::AssetUpdated: return rec("assets updated", 1);
    case FacilityEvent::Progress:
      // The two reserved ids name the file being fetched; other assets show the bare number, so 40
      // gives "40%".
      if (e.assetId == "@version") return rec(fmt::format("Version file: {}%", e.percent), 1);
      if (e.assetId == "@manifest") return rec(fmt::format("Manifest file: {}%", e.percent), 1);
      return rec(fmt::format("{}%", e.percent), 1);
    case FacilityEvent::ManifestDownloadFailed: return rec("Fail to download manifest file, update skipped.", 0);
    case FacilityEvent::ManifestParseFailed: return rec("Fail to parse manifest file, update skipped.", 0);
    case FacilityEvent::AlreadyUpToDate:
    case FacilityEvent::UpdateFinished: return rec("Update finished.", 0);
    case FacilityEvent::UpdateError: return rec("Asset updating error " + e.assetId + ", " + e.message, 0);
    case FacilityEvent::Other: break;
  }
  // An empty result makes the listener in update() skip the event.
  return std::nullopt;
}

void update() {
  const int flag = flagOverride().value_or(config::AUTO_HOTUPDATE);
  if (flag == 0) {
    qv::log::info("Auto hotupdate is disabled, skipped");
    announce("Auto hotupdate is disabled, skipped", 0);
    return;
  }
  if (!facility()) {
    facility() = factory() ? factory()() : std::make_unique<StandInUpdater>(kLocalManifest, storagePath());
  }
  if (!facility()->isLocalManifestLoaded()) {
    announce("fail to update assets, skipped", 0);
    return;
  }
  facility()->update([](const FacilityEvent& e) {
    if (auto a = announcementFor(e)) announce((*a)["msg"].get<std::string>(), (*a)["code"].get<int>());
  });
}

std::string version() {
  const std::string path = storagePath() + "project.manifest";
  std::ifstream in(path);
  // A missing file is the normal state before any download, so it is not logged, unlike an
  // unreadable manifest below.
  if (!in) return "No version available";
  std::stringstream ss;
  ss << in.rdbuf();
  auto doc = engine::json::parse(ss.str());
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("version")) {
    qv::log::error("hotupdate - unreadable downloaded manifest", path);
    return "No version available";
  }
  // A version that is not a string is returned as JSON text, so the number 3 gives "3".
  return doc["version"].is_string() ? doc["version"].get<std::string>() : doc["version"].dump();
}

void setAutoUpdateFlagForTests(std::optional<int> flag) {
  flagOverride() = flag;
  // Dropping the facility makes the next update() build a new one under the new setting.
  facility().reset();
}

void setUpdaterFactoryForTests(std::function<std::unique_ptr<AssetsUpdater>()> f) {
  factory() = std::move(f);
  facility().reset();
}

}  // namespace hotupdate
