/*
 * Stands in for a platform SDK by answering inside the call or by dropping the callbacks after a
 * debug line. login, bind, reportScore, seeIfAnyRewards and getServerTs answer before they return,
 * so the facade's follow-up code runs within the caller's own stack. globalLeaderboard builds a
 * whole board record from a fixed name list and random scores. No state is kept between calls.
 */
#include "app/libs/quenlo/QuenloSimulator.h"

#include <array>

#include "app/utilities/qvLog.h"
#include "engine/Clock.h"
#include "engine/Random.h"

namespace quenlo {

namespace {
// One name per board rank: the loop in globalLeaderboard reads index rank - 1 up to 19, so the
// list and the loop bound of 20 must change together.
constexpr std::array<const char*, 20> kNames = {"沈眉庄", "甄嬛",   "安陵容", "华妃",     "皇后",   "敬妃",   "端妃",
                                                "欣常在", "祺贵人", "曹贵人", "富察贵人", "丽嫔",   "淳常在", "叶澜依",
                                                "浣碧",   "槿汐",   "流朱",   "宁嫔",     "瑛贵人", "顺常在"};
}  // namespace

// The null result makes the facade skip its player, server time and archive steps and go straight
// to the caller's onOk.
void QuenloSimulator::login(bool, OnValue onOk, OnError, const std::string&) {
  if (onOk) onOk(nullptr);
}

void QuenloSimulator::bind(Done onOk) {
  if (onOk) onOk();
}

void QuenloSimulator::setNickname(Done, OnError) { qv::log::debug("quenlo simulator - setNickname"); }

void QuenloSimulator::updateUserInfo(const std::string&, Done, OnError) {
  qv::log::debug("quenlo simulator - updateUserInfo");
}

void QuenloSimulator::downloadCloudArchive(OnValue, OnError) {
  qv::log::debug("quenlo simulator - downloadCloudArchive");
}

// With onOk left uncalled, the facade's upload-dirty flag keeps its value here.
void QuenloSimulator::uploadCloudArchive(const std::string&, OnValue, OnError) {
  qv::log::debug("quenlo simulator - uploadCloudArchive");
}

void QuenloSimulator::reportScore(const std::string&, long long, OnValue onOk, OnError) {
  if (onOk) onOk(nullptr);
}

void QuenloSimulator::getLeaderboard(const std::string&, int, OnValue, OnError) {
  qv::log::debug("quenlo simulator - getLeaderboard");
}

void QuenloSimulator::getMyLeaderboardRank(const std::string&, int, OnValue, OnError) {
  qv::log::debug("quenlo simulator - getMyLeaderboardRank");
}

// onOk is called without an empty check because the facade swaps empty callbacks for no-ops first.
// Returning true stops it from starting its own two-step query.
bool QuenloSimulator::globalLeaderboard(const std::string& leaderboardId, int, const OnValue& onOk, const OnError&) {
  nlohmann::json items = nlohmann::json::array();
  for (int i = 1; i <= 20; ++i) {
    // Rank comes from the loop counter, not from the scores, which are drawn separately: a draw of
    // 1 gives 987654320.
    items.push_back({{"rank", i},
                     {"score", 987654321 - engine::random::uniformInt(1, 10000000)},
                     {"originScore", 987654321 - engine::random::uniformInt(1, 10000000)},
                     {"nickname", kNames[static_cast<std::size_t>(i - 1)]},
                     {"userId", "sim_" + std::to_string(i)}});
  }
  onOk(nlohmann::json{{"id", leaderboardId},
                      {"name", leaderboardId},
                      {"items", items},
                      {"myRank", 0},
                      {"myScore", "0"},
                      {"myOriginScore", 0}});
  return true;
}

void QuenloSimulator::getUserRangeRank(int, int, const std::string&, OnValue, OnError) {
  qv::log::debug("quenlo simulator - getUserRangeRank");
}

void QuenloSimulator::seeIfAnyRewards(std::function<void(bool)> callback) {
  if (callback) callback(false);
}

void QuenloSimulator::checkRewards(OnValue, OnError) { qv::log::debug("quenlo simulator - checkRewards"); }

void QuenloSimulator::giftExchange(OnValue) { qv::log::debug("quenlo simulator - giftExchange"); }

void QuenloSimulator::showNoticeDialog(bool) { qv::log::debug("quenlo simulator - showNoticeDialog"); }

void QuenloSimulator::getServerTs(std::function<void(double)> onTime) {
  if (onTime) onTime(static_cast<double>(engine::clock::wallMillis()));
}

void QuenloSimulator::removeLocalAccount() { qv::log::debug("quenlo simulator - removeLocalAccount"); }

std::unique_ptr<QuenloVariant> makeSimulatorVariant() { return std::make_unique<QuenloSimulator>(); }

}  // namespace quenlo
