#pragma once
// The desktop stand-in for the publisher's SDK: logins succeed at once without
// an account, the player stays a logged-out tourist, leaderboards are made up
// and the cloud operations only write a debug line.
#include "app/libs/quenlo/QuenloVariant.h"

namespace quenlo {

class QuenloSimulator : public QuenloVariant {
 public:
  void login(bool showUi, OnValue onOk, OnError onFail, const std::string& text) override;
  bool needToLogin() override { return false; }
  void bind(Done onOk) override;
  void setNickname(Done onOk, OnError onFail) override;
  void updateUserInfo(const std::string& nickname, Done onOk, OnError onFail) override;
  void downloadCloudArchive(OnValue onOk, OnError onFail) override;
  void uploadCloudArchive(const std::string& archiveText, OnValue onOk, OnError onFail) override;
  void reportScore(const std::string& leaderboardId, long long score, OnValue onOk, OnError onFail) override;
  void getLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) override;
  void getMyLeaderboardRank(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) override;
  bool globalLeaderboard(const std::string& leaderboardId, int isGlobal, const OnValue& onOk,
                         const OnError& onFail) override;
  void getUserRangeRank(int up, int down, const std::string& leaderboardId, OnValue onOk, OnError onFail) override;
  void seeIfAnyRewards(std::function<void(bool)> callback) override;
  void checkRewards(OnValue onRewards, OnError onFail) override;
  void giftExchange(OnValue onRewards) override;
  void showNoticeDialog(bool force) override;
  void getServerTs(std::function<void(double)> onTime) override;
  void removeLocalAccount() override;
};

}  // namespace quenlo
