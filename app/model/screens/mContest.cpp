/*
 * Keeps one constant record per contest and picks records and scene names by kind. The records
 * live as long as the program, so the reference from of() can be held without a copy.
 */
#include "app/model/screens/mContest.h"

#include "app/configs/kvq.h"

namespace mContest {

namespace {

const Contest kLenggong{Kind::Lenggong, "冷宫", "hasLenggong", "kDisplayLenggong", "ColdPalaceMenu", "", false, ""};
const Contest kWkNormal{
    Kind::WkNormal, "周赛", "hasWeekyNormal",        "kDisplayGameWkNormal", "WeelyNormalTournamentMenu",
    "rankWkNormal", true,   "--kDisplayGameWkNormal"};
const Contest kWkSkill{
    Kind::WkSkill, "技巧赛", "hasWeekySkill",        "kDisplayGameWkSkill", "WeelySkillTournamentMenu",
    "rankWkSkill", false,    "--kDisplayGameWkSkill"};

}  // namespace

const Contest& of(Kind kind) {
  switch (kind) {
    case Kind::Lenggong: return kLenggong;
    case Kind::WkNormal: return kWkNormal;
    // WkSkill shares the return after the switch, so a new kind without its own case would get the
    // weekly-skill record.
    case Kind::WkSkill: break;
  }
  return kWkSkill;
}

std::string sceneFor(Kind kind, int gamemode) {
  // The cold palace is settled first because its names carry LG in the middle instead of a suffix.
  // It has no branch for GAMEMODE_YELANYI, which therefore plays in sGameLG.
  if (kind == Kind::Lenggong) {
    if (gamemode == kvq::GAMEMODE_HUANGHOU) return "sGameLGHuanghou";
    if (gamemode == kvq::GAMEMODE_YUYINGER) return "sGameLGHedao10";
    return "sGameLG";
  }
  const char* suffix = kind == Kind::WkNormal ? "WkNormal" : "WkSkill";
  if (gamemode == kvq::GAMEMODE_HUANGHOU) return std::string("sGameHuanghou") + suffix;
  // For WkNormal this gives sGameHedao10WkNormal.
  if (gamemode == kvq::GAMEMODE_YUYINGER) return std::string("sGameHedao10") + suffix;
  if (gamemode == kvq::GAMEMODE_YELANYI) return std::string("sGame10") + suffix;
  return std::string("sGame") + suffix;
}

std::string firstTimeHelpKey(const Contest& contest) { return std::string("kFirstTimeGameHelp") + contest.helpKey; }

}  // namespace mContest
