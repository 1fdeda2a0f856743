#pragma once
// The asset update bridge. This build carries no asset-update facility that
// downloads: its stand-in downloads nothing, runs nothing and reports that
// updates are off. With the configuration flag AUTO_HOTUPDATE at 0 (as it
// is) an update stops before the facility is even made.
//
// Every step is announced on the bus as "onHotUpdate" with {msg, code}: code
// 1 while the update runs, 0 once it has ended (the text tells how); and
// written to the debug log.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hotupdate {

inline constexpr const char* kEvent = "onHotUpdate";
inline constexpr const char* kLocalManifest = "hotupdate/project.manifest";
inline constexpr const char* kStorageFolder = "res/hotfix/";

// What the asset-update facility reports.
struct FacilityEvent {
  enum Kind {
    NoLocalManifest,
    NewVersionFound,
    AssetUpdated,
    Progress,
    ManifestDownloadFailed,
    ManifestParseFailed,
    AlreadyUpToDate,
    UpdateFinished,
    UpdateError,
    Other,
  };
  Kind kind = Other;
  std::string assetId;  // "@version", "@manifest" or an asset's id
  int percent = 0;
  std::string message;
};

// The asset-update facility, made once with the local manifest and the
// storage folder.
class AssetsUpdater {
 public:
  using Listener = std::function<void(const FacilityEvent&)>;
  virtual ~AssetsUpdater() = default;
  virtual bool isLocalManifestLoaded() const = 0;
  virtual void update(const Listener& listener) = 0;
};

// Runs one update.
void update();
// The version of the downloaded manifest, "No version available" without one.
std::string version();

// The announcement of one facility event, none for events it does not name.
std::optional<nlohmann::json> announcementFor(const FacilityEvent& event);

// For tests: the flag the update reads (the configuration's by default) and
// the facility it makes (the stand-in by default).
void setAutoUpdateFlagForTests(std::optional<int> flag);
void setUpdaterFactoryForTests(std::function<std::unique_ptr<AssetsUpdater>()> factory);

}  // namespace hotupdate
