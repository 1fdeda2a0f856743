#pragma once
// A list of leaderboard pages of one game type. Each entry of the list is
// cached under "_quenlo_rank_<board id>" (without end until it is refreshed,
// then for RANKS_REFRESH_INTERVAL seconds). A refresh asks the publisher's
// SDK and answers with "onDone" (payload: the record) or "onError" on the
// manager. The five game types are the subclasses.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/model/GameObject.h"

namespace components {
class Event;
}

class RanksManager : public GameObject {
 public:
  ~RanksManager() override = default;

  // The event component and a fresh cache.
  virtual void init();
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

 protected:
  RanksManager() = default;
  // Copies the player's score on a board into the level record.
  virtual void __syncWithSqliteRecord(const nlohmann::json&) {}
  // Shared by the subclasses: the level row of the board gets the score.
  static void syncScoreOfBoard(const nlohmann::json& record);

  nlohmann::json list_ = nlohmann::json::array();
  std::string rankType_;
  std::string notifyKey_;

 private:
  static std::string cacheKey(const nlohmann::json& entry);
  void store(int i, const nlohmann::json& record, int life);

  bool dirty_ = false;
  nlohmann::json config_ = nlohmann::json::object();
  components::Event* events_ = nullptr;
};
