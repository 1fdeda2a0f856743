#pragma once
// The Android road of quenlo: static methods of Taverlind/QuenloPayBridge,
// callbacks as integer handles answered with one text each (as a rule JSON).
// The login, archive-download and nickname answers are deferred by 0.1 s
// before they touch game state.
#include "app/libs/quenlo/QuenloVariant.h"

namespace quenlo {

class QuenloAndroid : public QuenloVariant {
 public:
  void login(bool showUi, OnValue onOk, OnError onFail, const std::string& text) override;
  bool needToLogin() override;
  void bind(Done onOk) override;
  void setNickname(Done onOk, OnError onFail) override;
  void updateUserInfo(const std::string& nickname, Done onOk, OnError onFail) override;
  void downloadCloudArchive(OnValue onOk, OnError onFail) override;
  void uploadCloudArchive(const std::string& archiveText, OnValue onOk, OnError onFail) override;
  void reportScore(const std::string& leaderboardId, long long score, OnValue onOk, OnError onFail) override;
  void getLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) override;
  void getMyLeaderboardRank(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) override;
  void getUserRangeRank(int up, int down, const std::string& leaderboardId, OnValue onOk, OnError onFail) override;
  void seeIfAnyRewards(std::function<void(bool)> callback) override;
  void checkRewards(OnValue onRewards, OnError onFail) override;
  void giftExchange(OnValue onRewards) override;
  void showNoticeDialog(bool force) override;
  void getServerTs(std::function<void(double)> onTime) override;
  void removeLocalAccount() override;
};

}  // namespace quenlo
