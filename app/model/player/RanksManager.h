#pragma once
// A list of leaderboard pages of one game type. Each entry of the list is
// cached under "_quenlo_rank_<board id>" (without end until it is refreshed,
// then for RANKS_REFRESH_INTERVAL seconds). A refresh asks the publisher's
// SDK and answers with "onDone" (payload: the record) or "onError" on the
// manager. The five game types (RanksManagerNm, RanksManagerLg,
// RanksManagerPr, RanksManagerWkNormal, RanksManagerWkSkill) are five
// instances that differ only by the list they read.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"

namespace components {
class Event;
}
namespace jxUtils {
struct LeaderboardList;
}

class RanksManager : public GameObject {
 public:
  // The list of one game type: one of jxUtils' leaderboard lists (its
  // argument asks for a copy).
  using ListSource = jxUtils::LeaderboardList (*)(bool copy);
  explicit RanksManager(ListSource source) : source_(source) {}
  ~RanksManager() override = default;

  // Reads the list, then the event component and a fresh cache.
  void init();
  void _reset();
  void _markDirty() { dirty_ = true; }
  bool isDirty() const { return dirty_; }
  // Drops every listener of the manager and resets.
  void clear();
  // {isGlobal: scope of the page requests}.
  void setConfig(const nlohmann::json& config) { config_ = config; }

  int count() const { return list_.is_array() ? static_cast<int>(list_.size()) : 0; }
  const std::string& getRankType() const { return rankType_; }
  const std::string& getNotifyKey() const { return notifyKey_; }

  // The record of the i-th entry (from 0), or null when there is none.
  nlohmann::json dataAtIdx(int i);
  std::optional<nlohmann::json> dataForGamemode(int gamemode);
  void refreshDataAtIdx(int i);
  void refreshDataForGamemode(int gamemode);

  components::Event* events() const { return events_; }

 private:
  // Copies the player's score on a board into the level record.
  static void _syncWithSqliteRecord(const nlohmann::json& record);

  ListSource source_;
  nlohmann::json list_ = nlohmann::json::array();
  std::string rankType_;
  std::string notifyKey_;

  static std::string cacheKey(const nlohmann::json& entry);
  void store(int i, const nlohmann::json& record, int life);

  bool dirty_ = false;
  nlohmann::json config_ = nlohmann::json::object();
  components::Event* events_ = nullptr;
};
