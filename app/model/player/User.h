#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"
#include "app/components/behavior/Event.h"
#include "app/model/player/ItemBase.h"
#include "app/model/player/mGuanka.h"

// The in-memory mirror of the current local player. Screens only read it;
// items, level records, check-in history and key-value store change only when
// Request merges a response body with networkUpdate.
//
// The player carries the event component and raises two events on itself,
// never on the global bus: kvq::EVT_ITEM_UPDATED {itemid, dnum} for every
// merged item row and kvq::EVT_USER_LOGIN after a publisher login. Its
// operations are exported onto its table of members; C++ callers use events().
class User : public GameObject {
 public:
  using ItemPtr = std::shared_ptr<ItemBase>;
  using GuankaPtr = std::shared_ptr<mGuanka>;

  User();
  ~User();

  // The event component (addEventListener, dispatchEvent, ...).
  components::Event& events() const { return *events_; }
  std::string addEventListener(const std::string& name, qv::QvListener listener) {
    return events_->addEventListener(name, std::move(listener));
  }
  void removeEventListener(const std::string& name, const std::string& handle) {
    events_->removeEventListener(name, handle);
  }

  // Merges a response body.
  void networkUpdate(const nlohmann::json& body);

  long long getId() const { return id_; }
  ItemPtr getItemById(long long rowId) const;
  ItemPtr getItemByItemId(long long itemid) const;
  long long countForItemid(long long itemid) const;
  long long gold() const;
  bool hasItem(long long itemid) const;
  std::vector<ItemPtr> getItems(const std::function<bool(const ItemBase&)>& filter) const;
  const std::map<long long, ItemPtr>& getAllItems() const { return items_; }
  std::vector<ItemPtr> getAllItemsArray() const;

  // The level record of a level item id, or nullptr.
  GuankaPtr getGuankaByItemid(long long guankaItemId) const;
  const std::map<long long, GuankaPtr>& getAllGuankas() const { return guankas_; }
  bool isGuankaUnlocked(long long guankaItemId) const;
  bool isGodnessUnlocked(long long guankaItemId) const;
  int unlockedGuankaCount() const;

  // The value under the key, or the default when it is absent or false.
  nlohmann::json getKV(const std::string& key, const nlohmann::json& def = nullptr) const;
  const nlohmann::json& getKVStore() const { return kvstore_; }
  const nlohmann::json& getCheckinHistory() const { return checkinHistory_; }
  bool hasCheckedInToday() const;

  long long getArchiveTS() const;
  const std::string& getLocalArchiveVersion() const { return archiveVersion_; }
  const std::optional<std::string>& getUserType() const { return usertype_; }

  // Login state, set by the publisher bridge.
  bool isLoggedIn() const { return isLoggedIn_; }
  bool isTourist() const { return isTourist_; }
  void onQuenloLogin(const nlohmann::json& loginResult);
  void onBindSucc() { isTourist_ = false; }
  std::string getUserId() const;
  std::optional<std::string> getNickname() const;
  void setNickname(const std::string& nickname);
  bool hasDownloadedArchive() const { return hasDownloadedArchive_; }
  void setHasDownloadedArchive(bool value) { hasDownloadedArchive_ = value; }

  // Social-network account.
  void setKTUser(const nlohmann::json& ktuser);
  nlohmann::json getKTUser() const;
  void addKTUserId(const std::string& id);
  std::vector<std::string> getKTUserIds() const;
  void setKTPlayUserId(const std::string& id);
  const std::optional<std::string>& getKTPlayUserId() const { return ktplayUserId_; }

  // The cloud-archive document of this player: version, items held, level
  // records, check-in history, key-value store and the cloud map.
  nlohmann::json localArchive() const;

  // Empties the item and level maps, then merges the body.
  void replaceWithArchiveV1(const nlohmann::json& body);

  void onCreated();
  void onDestroy();

 private:
  components::Event* events_ = nullptr;
  std::map<long long, ItemPtr> items_;
  std::map<long long, GuankaPtr> guankas_;
  long long id_ = -1;
  bool isLoggedIn_ = false;
  bool isTourist_ = true;
  std::optional<nlohmann::json> tovelUserBrief_;
  std::optional<std::string> usertype_;
  std::string archiveVersion_ = "archive_v1";
  std::optional<long long> archiveTS_;
  nlohmann::json ktuser_ = nlohmann::json::object();
  std::optional<std::vector<std::string>> ktuserids_;
  std::optional<std::string> ktplayUserId_;
  nlohmann::json checkinHistory_ = nlohmann::json::object();
  nlohmann::json kvstore_ = nlohmann::json::object();
  bool hasDownloadedArchive_ = false;
};

// The current player; replaced by every registration or resume.
extern std::shared_ptr<User> CurUser;

// The request facade's answer merger (Request::setAnswerMerger): the body of
// a success goes into CurUser's record (an object without "id" gets the
// player's id); nothing without a current player.
void mergeRequestAnswer(const nlohmann::json& body);
