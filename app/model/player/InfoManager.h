#pragma once
// A short-lived cache (60 s) of the player's rank on a level's board and of
// the score of the nearest player above, for the pre-game and game-over
// dialogs. A read answers at once with the cached value, or with -1 and asks
// the publisher's SDK; the answer comes as an event on the manager
// ("onRankUpdated" / "onPrevScoreFetched", payload: the value).

#include <string>
#include <utility>

#include "app/components/GameObject.h"

class GuankaiosConf;
namespace components {
class Event;
}

class InfoManager : public GameObject {
 public:
  static constexpr int kLife = 60;
  static constexpr const char* kRankUpdated = "onRankUpdated";
  static constexpr const char* kPrevScoreFetched = "onPrevScoreFetched";

  static InfoManager& getInstance();
  // Adds the event component.
  void init();

  // {value or -1, event name}.
  std::pair<long long, std::string> myRank(const GuankaiosConf& row, const std::string& gameType);
  std::pair<long long, std::string> prevScoreForLeaderboard(const GuankaiosConf& row, const std::string& gameType);
  void clearMyRank(const GuankaiosConf& row, const std::string& gameType);
  void clearPrevScore(const GuankaiosConf& row, const std::string& gameType);

  components::Event* events() const { return events_; }

 private:
  InfoManager() = default;
  void dispatch(const char* name, long long value);
  components::Event* events_ = nullptr;
};
