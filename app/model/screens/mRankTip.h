#pragma once
// The live rank label's bookkeeping: the best score handed in during the
// game (each higher one is reported once) and the best rank shown (only a
// better one changes the label).

#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class mRankTip {
 public:
  // True when the score beats the best so far (which it then becomes): the
  // game's score is to be reported.
  bool offerScore(long long score);
  // The label's markup when the answer's rank is above 0 and better than the
  // one shown (which it then becomes); no value otherwise.
  std::optional<std::string> offerRank(const nlohmann::json& answer);

  long long bestscore() const { return bestscore_; }
  long long lastrank() const { return lastrank_; }

  static std::string markup(long long rank);

 private:
  long long bestscore_ = 0;
  long long lastrank_ = std::numeric_limits<long long>::max();
};
