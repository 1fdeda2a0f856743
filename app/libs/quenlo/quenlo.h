#pragma once
// quenlo: the game's side of the publisher's game-services SDK (login, binding,
// nickname, cloud archive, leaderboards, rewards, gift codes, notices, server
// time). A facade over an Android, an iOS and a simulator variant, picked by
// platform on first use (iPhone or iPad: iOS; Android: Android; else the
// simulator, which answers locally). Calls are fire-and-forget; the
// callbacks come last and an empty one is skipped. Everything runs on the
// game thread.
//
// Records (JSON):
//   login result     {loginType, loginData: {user_id, nickname}}
//   download result  {data: archive JSON text, ts: number or numeric text}
//   error record     {code: decimal text, msg: text for the player}
//   board entry      {rank, score, originScore, nickname, userId}
//   my-rank record   {rank, score}
//   range entry      {rank, score, userID}
//   board record     {items: [board entry], myRank, myScore, myOriginScore}
//   reward map       {"<itemid>": count, ..., rewardType: 0|1|2, rankId?}
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace quenlo {

using Done = std::function<void()>;
using OnValue = std::function<void(const nlohmann::json&)>;
using OnError = std::function<void(const nlohmann::json& error)>;

// Reward types of a reward map.
inline constexpr int REWARD_DAILY = 0;
inline constexpr int REWARD_VOCATION = 1;
inline constexpr int REWARD_RANK = 2;

// Login without the SDK's view; onOk() after the follow-up (player logged in,
// server time synced, cloud archive fetched), onFail() after a failure.
void login(const std::string& text = {}, Done onOk = {}, Done onFail = {});
void loginSync(const std::string& text = {}, Done onOk = {}, Done onFail = {});
void showLoginView(Done onOk = {}, Done onFail = {});
// A login; its success starts the relogin watch.
void init();
bool needToLogin();

// The SDK's bind dialog; onOk() after a successful bind and an ordinary
// archive upload request. Closing the dialog calls nothing.
void bind(Done onOk = {});
void setNickname(Done onOk = {}, OnError onFail = {});
void updateUserInfo(const std::string& nickname, Done onOk = {}, OnError onFail = {});

// onOk(download result).
void downloadCloudArchive(OnValue onOk = {}, OnError onFail = {});
// onOk(new cloud timestamp); the archive-changed flag is cleared after onOk.
void uploadCloudArchive(const std::string& archiveText, OnValue onOk = {}, OnError onFail = {});

// On success EVT_REPORT_SCORE_SUCC (payload: board id) goes out before onOk.
void reportScore(const std::string& leaderboardId, long long score, OnValue onOk = {}, OnError onFail = {});
// onOk(list of board entries, ranks 1 to 20).
void getLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk = {}, OnError onFail = {});
// onOk(my-rank record), then the statistics keep the best rank.
void getMyLeaderboardRank(const std::string& leaderboardId, int isGlobal, OnValue onOk = {}, OnError onFail = {});
// onOk(board record).
void globalLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk = {}, OnError onFail = {});
// onOk(list of range entries).
void getUserRangeRank(int up, int down, const std::string& leaderboardId, OnValue onOk = {}, OnError onFail = {});

// callback(whether rewards wait), then EVT_CHECK_IF_ANY_REWARD on the phones.
void seeIfAnyRewards(std::function<void(bool)> callback = {});
// onRewards(reward map).
void checkRewards(OnValue onRewards = {}, OnError onFail = {});
// While logged in: checks and grants waiting rewards.
void checkRewardsManually();
// The SDK's gift-code dialog; the rewards are granted.
void giftExchange();
void showNoticeDialog(bool force);
// Sets the server time into TimeService, then onDone().
void getServerTs(Done onDone = {});
void removeLocalAccount();

bool isUploadDirty();
void setUploadDirty(bool dirty);

// Grants one reward map (what checkRewards and giftExchange hand over).
void handleRewards(nlohmann::json rewardMap);

// The services the bridge reports to that live elsewhere (the statistics
// cache, the item watcher, the relogin watch). Each empty one is skipped.
struct ServiceHooks {
  std::function<void(const std::string& leaderboardId, long long rank, long long score)> statRank;
  std::function<void(const std::string& rankId, const nlohmann::json& rewardMap)> statRewards;
  std::function<void(const nlohmann::json& grantList)> onRewardReceived;
  std::function<void()> watchForRelogin;
};
void setServiceHooks(ServiceHooks hooks);
ServiceHooks& serviceHooks();

// Installs this bridge as the player-data side's publisher link.
void installPublisherLink();

// Tests: forget the chosen variant (the next call picks again by platform)
// and clear the flag and hooks.
void resetForTests();

}  // namespace quenlo
