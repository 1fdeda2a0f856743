/*
 * Answers the guide's questions from plain arguments and keeps no progress of its own. The caller
 * holds the phase and replaces it with the result of each mask tap.
 */
#include "app/model/screens/mGameOverGuide.h"

#include <algorithm>

#include "app/configs/kvq.h"

namespace mGameOverGuide {

bool timeToGiveUserHDH(int mode, const std::string& gameType, bool mode2Unlocked, long long hdhCount) {
  if (gameType == kvq::GAMETYPE_WEEKY_SKILL) return false;
  return mode == kvq::GAMEMODE_DAVUDUZI && !mode2Unlocked && hdhCount == 0;
}

// Holding 1 gives 2, and holding 5 gives -2, raised to 0. The guide is shown only at a count of 0,
// where the gift is the full 3.
int giftCount(long long hdhCount) { return static_cast<int>(std::max(0LL, kMaxItems - hdhCount)); }

const std::vector<std::string>& storyLines() {
  static const std::vector<std::string> lines = {
      "<div fontColor=#68402a>啊，难解的困局出现了！</div>",
      "<div fontColor=#68402a>传言后宫有至宝</div><div fontColor=#af3634>鹤顶红</div><div "
      "fontColor=#68402a>，可谓杀喵灭口、</div>",
      "<div fontColor=#68402a>清除障碍、居家旅行必备良药。</div>",
      "<div fontColor=#68402a>我这里尚有几瓶，求妹妹用它为我解围！</div>",
  };
  return lines;
}

Phase afterMaskTap(Phase phase) {
  switch (phase) {
    case Phase::Reveal: return Phase::Continue;
    case Phase::Continue: return Phase::HandOver;
    // From HandOver on, mask taps change nothing, so the later phases are not reached through this
    // function.
    default: return phase;
  }
}

}  // namespace mGameOverGuide
