/*
 * Answers the scenes' questions from the arguments alone, without touching nodes or keeping
 * changing state, so the functions can be called in any order. Unknown game types and modes fall
 * through to a default answer instead of failing.
 */
#include "app/model/rules/GameSceneRules.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/db/PGuanka.h"

namespace gameSceneRules {

std::string readableGameType(const std::string& gameType) {
  if (gameType == kvq::GAMETYPE_NORMAL || gameType == kvq::GAMETYPE_PRINCESS) return "nm";
  if (gameType == kvq::GAMETYPE_WEEKY_SKILL) return "wk_skill";
  if (gameType == kvq::GAMETYPE_WEEKY_NORMAL) return "wk_normal";
  if (gameType == kvq::GAMETYPE_LENGGONG) return "lg";
  return "";
}

std::string mergeParticleName(int gamemode) {
  if (gamemode == 1 || gamemode == 2 || gamemode == 9) return "flower_0";
  if (gamemode == 7) return "flower_4";
  return "flower_7";
}

std::string musicFor(const std::string& gameType, const std::string& rowMusic) {
  if (gameType == kvq::GAMETYPE_WEEKY_NORMAL) return "music/zhousai";
  if (gameType == kvq::GAMETYPE_WEEKY_SKILL) return "music/jiqiaosai";
  return rowMusic;
}

ReplayRoad replayRoad(const std::string& reason, bool supportsLottery, std::size_t tilesOnBoard) {
  // All three conditions must hold for the lottery; an empty board or any other reason gives the
  // plain replay.
  return reason == "gameover_replay" && supportsLottery && tilesOnBoard > 0 ? ReplayRoad::Lottery : ReplayRoad::Plain;
}

UnlockOutcome unlockOutcome(std::optional<int> mode, bool locked) {
  if (!mode) return {};
  // Tested before the mode, so a locked mode 0 is also recorded for analytics, while an unlocked
  // one is only celebrated.
  if (locked) return {true, true};
  // Mode 0 is celebrated again even when it is unlocked (the tutorial offers
  // it on every best score once its top tile stands).
  if (*mode == kvq::GAMEMODE_DAVUDUZI) return {true, false};
  return {};
}

bool hasGodKiller(const nlohmann::json& levelRow) {
  auto it = levelRow.find("supportKillGod");
  // Any value that is not a number, even a JSON false, counts as support; only a numeric 0 takes
  // the button away.
  if (it == levelRow.end() || !it->is_number()) return true;
  return it->get<double>() != 0;
}

std::vector<BarMember> itemBarMembers(bool daojuAllowed, bool godKiller) {
  std::vector<BarMember> members;
  // The three tools come and go together, and the god killer is independent of them, so the bar
  // may hold 0, 1, 3 or 4 members.
  if (daojuAllowed) members = {BarMember::Undo, BarMember::Delete, BarMember::Swap};
  if (godKiller) members.push_back(BarMember::GodKiller);
  return members;
}

float itemBarCentreX(float stripWidth, float settingsRight, float barWidth, float gap) {
  // With a strip of 640, settings ending at 100 and a gap of 10, a bar of 400 needs 310 and stays
  // at the middle, 320; a bar of 440 needs 330 and moves right by 10.
  return std::max(stripWidth / 2, settingsRight + gap + barWidth / 2);
}

BoardGeometry swipeBoardGeometry(double scale) {
  // A scale of 0.5 gives cells of 70 x 60 and a border 12.5 high.
  const auto s = static_cast<float>(scale);
  return {{140 * s, 120 * s}, {0, 25 * s}};
}

HudPlan hudPlan(HudVariant variant) {
  // Each case sets only what differs from the defaults in HudPlan, so changing a default there
  // changes every variant that does not set it.
  HudPlan plan;
  switch (variant) {
    case HudVariant::Standard:
      plan.progressBar = true;
      plan.sceneries = {"levelmenu/fengjing"};
      plan.itemBar = plan.settingsButton = true;
      break;
    case HudVariant::Huanghou:
    case HudVariant::Yuyinger:
      plan.progressBar = true;
      plan.sceneries = {"levelmenu/fengjing_huanghou"};
      plan.itemBar = plan.settingsButton = true;
      break;
    case HudVariant::Huangzi:
      plan.progressBar = true;
      plan.sceneries = {"levelmenu/fengjing_huangzi"};
      plan.panel = HudPlan::Panel::Gold;
      plan.settingsButton = true;
      break;
    case HudVariant::LG:
      plan.moveLine = true;
      plan.panel = HudPlan::Panel::Moves;
      plan.settingsButton = true;
      break;
    case HudVariant::Newbie:
      plan.progressBar = true;
      plan.barAboveBoard = 80;
      plan.sceneries = {"levelmenu/fengjing", "levelmenu/fengjing_xinxiu"};
      plan.panel = HudPlan::Panel::None;
      plan.switchesInputOn = false;
      break;
  }
  return plan;
}

std::string scoreText(long long n) { return fmt::format("{}", n); }

std::string bestScoreText(const std::string& gameType, long long n) {
  // The limit applies to the cold palace alone; the same number is an ordinary score in other game
  // types.
  if (gameType == kvq::GAMETYPE_LENGGONG && n >= PGuanka::kNoColdPalaceResult) return "—";
  return scoreText(n);
}

const std::vector<std::string>& spiderLines() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::string> lines = {"咦？你怎么知道我会说话？",
                                                 "想让我给你点提示吗？我才不要",
                                                 "谁结束本局使用的步数最少，谁的排名就更靠前哦",
                                                 "闭门更读数年书，变成一只小蜘蛛",
                                                 "只要当只好蜘蛛，吾庐独破受冻死亦足",
                                                 "江山代有才人出，不如当只小蜘蛛",
                                                 "嘿，你把我戳疼了！"};
  return lines;
}

}  // namespace gameSceneRules
