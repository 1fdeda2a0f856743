/*
 * Filters scores and ranks so that only improvements pass, remembering the best of each.
 */
#include "app/model/screens/mRankTip.h"

#include <fmt/format.h>

#include "app/model/screens/mRankText.h"

bool mRankTip::offerScore(long long score) {
  // Equal scores are refused, and since the best starts at 0, so are scores of 0 or less.
  if (score <= bestscore_) return false;
  bestscore_ = score;
  return true;
}

std::optional<std::string> mRankTip::offerRank(const nlohmann::json& answer) {
  const long long rank = mRankText::rank(answer, "rank");
  // lastrank_ starts at the largest value, so the first valid rank passes; after 5, a 7 is dropped
  // and a 3 accepted.
  if (rank <= 0 || rank >= lastrank_) return std::nullopt;
  lastrank_ = rank;
  return markup(rank);
}

std::string mRankTip::markup(long long rank) {
  return fmt::format(
      "<div fontcolor=#68402a>小主当前排名：</div><div fontcolor=#af3634>{}</div><div fontcolor=#68402a>名</div>",
      rank);
}
