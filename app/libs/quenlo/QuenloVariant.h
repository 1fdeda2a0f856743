#pragma once
// The platform side of quenlo: one implementation per platform, chosen once by
// the facade. A variant makes the native call and turns its answers into the
// facade's records; the facade adds the shared follow-ups.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/libs/quenlo/quenlo.h"

namespace quenlo {

class QuenloVariant {
 public:
  virtual ~QuenloVariant() = default;

  // onOk(login result, or null when the SDK gave none).
  virtual void login(bool showUi, OnValue onOk, OnError onFail, const std::string& text) = 0;
  virtual bool needToLogin() = 0;
  // On success the variant records the bind with the player, then onOk().
  virtual void bind(Done onOk) = 0;
  virtual void setNickname(Done onOk, OnError onFail) = 0;
  virtual void updateUserInfo(const std::string& nickname, Done onOk, OnError onFail) = 0;
  virtual void downloadCloudArchive(OnValue onOk, OnError onFail) = 0;
  virtual void uploadCloudArchive(const std::string& archiveText, OnValue onOk, OnError onFail) = 0;
  virtual void reportScore(const std::string& leaderboardId, long long score, OnValue onOk, OnError onFail) = 0;
  virtual void getLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) = 0;
  virtual void getMyLeaderboardRank(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) = 0;
  // True when the variant answered the whole board record itself.
  virtual bool globalLeaderboard(const std::string&, int, const OnValue&, const OnError&) { return false; }
  virtual void getUserRangeRank(int up, int down, const std::string& leaderboardId, OnValue onOk, OnError onFail) = 0;
  virtual void seeIfAnyRewards(std::function<void(bool)> callback) = 0;
  virtual void checkRewards(OnValue onRewards, OnError onFail) = 0;
  virtual void giftExchange(OnValue onRewards) = 0;
  virtual void showNoticeDialog(bool force) = 0;
  // onTime(milliseconds since 1970).
  virtual void getServerTs(std::function<void(double)> onTime) = 0;
  virtual void removeLocalAccount() = 0;
};

std::unique_ptr<QuenloVariant> makeAndroidVariant();
std::unique_ptr<QuenloVariant> makeIOSVariant();
std::unique_ptr<QuenloVariant> makeSimulatorVariant();

// Shared by the phone variants.
namespace common {
// The toast for an error code, empty when the code has none.
std::string errorToast(const nlohmann::json& error, bool android);
// The error record out of a native error answer: code as decimal text, msg as
// text (an unreadable answer gives code "-1" and an empty msg).
nlohmann::json errorRecord(const nlohmann::json& answer);
// Nickname set: the settings flag, and the player's brief.
void markNicknameSet(const std::string& nickname);
// The bind was confirmed: the player is no longer a tourist.
void markBound();
// Dispatches EVT_REPORT_SCORE_SUCC with the board id.
void announceScoreReported(const std::string& leaderboardId);
void announceRewards(bool waiting);
}  // namespace common

}  // namespace quenlo
