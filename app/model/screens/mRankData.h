#pragma once
// A cache of leaderboard pages by board id (120 s), for the leaderboard
// screens. A read gives the cached page record, or caches and gives a
// refreshing placeholder and asks the publisher's SDK; the page then arrives
// as the event "event_<board id>" on the manager (payload: the record). A
// page also copies the player's score on the board into the level record.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"

namespace components {
class Event;
}

class mRankData : public GameObject {
 public:
  static constexpr int kLife = 120;

  static mRankData& getInstance();

  // {record, event name}.
  std::pair<nlohmann::json, std::string> getData(const std::string& rankId);
  void clear(const std::string& rankId);
  void clearAll();

  components::Event* events() const { return events_; }

 private:
  mRankData();
  void request(const std::string& rankId);
  void finish(const std::string& rankId, const nlohmann::json& record);
  static void _syncBestScore(const std::string& rankId, long long score);

  components::Event* events_ = nullptr;
};
