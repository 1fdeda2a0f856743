/*
 * Builds the achievement record from the rank configuration and the stored statistics.
 * Configuration rows are filtered and sorted, then each becomes a display row with its board lines
 * and a gold sum. The texts are formatted here, so the screen receives finished strings.
 */
#include "app/model/screens/mMyAchievement.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/player/mUserStat.h"
#include "app/model/screens/mRankText.h"

namespace mMyAchievement {

namespace {

MyAchievementBoardLine boardLine(const std::string& label, const std::string& rankId) {
  MyAchievementBoardLine line;
  line.label = label;
  line.rankId = rankId;
  // A mode without this board still gets a line, with label only: rank and score stay 0 and the
  // medal and texts stay empty. This keeps the other lines in their slots.
  if (rankId.empty()) return line;
  auto [rank, score] = mUserStat::getRankStat(rankId);
  // Ranks of zero or below become 0, which falls through medal() to "jiangpai".
  line.bestRank = rank > 0 ? rank : 0;
  line.bestScore = score;
  line.medal = medal(line.bestRank);
  line.rankText = fmt::format("{}历史最高：{}名", label, line.bestRank);
  line.scoreText = fmt::format("分数：{}", line.bestScore);
  return line;
}

}  // namespace

std::string medal(long long bestRank) {
  if (bestRank == 1) return "jinpai";
  if (bestRank >= 2 && bestRank <= 5) return "yinpai";
  if (bestRank >= 6 && bestRank <= 10) return "tongpai";
  return "jiangpai";
}

bool isPrincessMode(int gamemode) {
  return gamemode == kvq::GAMEMODE_MOSHEN_DAVUDUZI || gamemode == kvq::GAMEMODE_MOSHEN_ANLINGRONG;
}

std::vector<MyAchievementRow> rows() {
  std::vector<std::shared_ptr<const RankdataConf>> confs;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllRankdataConfs()) {
    if (row->gamemode() != kvq::GAMEMODE_XINXIU) confs.push_back(row);
  }
  // Rows with equal order numbers keep the sequence in which the configuration yields them.
  std::stable_sort(confs.begin(), confs.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
  std::vector<MyAchievementRow> out;
  for (const auto& conf : confs) {
    MyAchievementRow row;
    row.cnName = conf->cnName();
    row.gamemode = conf->gamemode();
    std::vector<std::string> boards;
    // The two modes named in isPrincessMode have a single board, the others three. `boards` must
    // name the same ids as the lines added, because the gold below is summed from it and not from
    // the lines.
    if (isPrincessMode(row.gamemode)) {
      row.lines.push_back(boardLine("变态", conf->rankIdPr()));
      boards = {conf->rankIdPr()};
    } else {
      row.lines.push_back(boardLine("总榜", conf->rankIdNm()));
      row.lines.push_back(boardLine("周赛", conf->rankIdWkNormal()));
      row.lines.push_back(boardLine("技巧", conf->rankIdWkSkill()));
      boards = {conf->rankIdNm(), conf->rankIdWkNormal(), conf->rankIdWkSkill()};
    }
    for (const std::string& board : boards) row.gold += mUserStat::getGoldStatForRankId(board);
    // Gold recorded for the mode itself is added on top of the boards' gold: boards with 100, 50
    // and 0 and a mode figure of 30 show 180.
    row.gold += mUserStat::getGoldStatForGamemode(row.gamemode);
    row.goldText = fmt::format("小主累计获得奖励：{}元宝", row.gold);
    out.push_back(std::move(row));
  }
  return out;
}

std::string nicknameText() {
  std::string nick;
  if (CurUser) {
    if (std::optional<std::string> n = CurUser->getNickname()) nick = mRankText::plain(*n);
  }
  // Tested after mRankText::plain, so a nickname that it reduces to nothing also gets the
  // fallback.
  return nick.empty() ? "匿名用户" : nick;
}

}  // namespace mMyAchievement
