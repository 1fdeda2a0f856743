/*
 * Forwards game-service calls to one platform variant and adds the follow-ups that do not depend
 * on the platform. The variant, the upload-dirty flag and the service hooks share one State object
 * that lives for the whole process. A login result flows to the current player, then to the server
 * time and archive requests, then to the caller. Reward maps from checkRewardsManually and
 * giftExchange meet in handleRewards, which turns them into a grant list. Hooks are read when an
 * answer arrives, so they must be in place by then. The common functions give the phone variants
 * shared error and event handling.
 */
#include "app/libs/quenlo/quenlo.h"

#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/configs/ConfRow.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/ga/ga.h"
#include "app/libs/quenlo/QuenloVariant.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/User.h"
#include "app/model/rules/busfunc.h"
#include "app/net/PublisherLink.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/qvDatetime.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "engine/Platform.h"

namespace quenlo {

namespace {

// variant stays empty until the first call that needs it; the flag and hooks can be used before
// that without picking a platform.
struct State {
  std::unique_ptr<QuenloVariant> variant;
  bool uploadDirty = false;
  ServiceHooks hooks;
};

// A function-local static is built on the first call, so it does not depend on the initialization
// order of other globals.
State& state() {
  static State s;
  return s;
}

// Picks the variant once and keeps it, so later calls reach the same object until resetForTests
// drops it. A platform that is neither iOS nor Android gets the simulator.
QuenloVariant& variant() {
  auto& s = state();
  if (!s.variant) {
    if (engine::platform::isIOS()) {
      s.variant = makeIOSVariant();
    } else if (engine::platform::isAndroid()) {
      s.variant = makeAndroidVariant();
    } else {
      s.variant = makeSimulatorVariant();
    }
  }
  return *s.variant;
}

// Shared path of the login entry points, which differ in showUi and text. The callbacks are moved
// into the lambdas because the SDK may answer after this function has returned.
void doLogin(bool showUi, const std::string& text, Done onOk, Done onFail) {
  variant().login(
      showUi,
      [onOk = std::move(onOk)](const nlohmann::json& result) {
        // A null result still counts as success: the follow-up is skipped but onOk runs.
        if (!result.is_null()) {
          if (CurUser) {
            CurUser->onQuenloLogin(result);
          } else {
            qv::log::error("quenlo - login without a current player");
          }
          // The time request and the archive download are started here and not waited for. The
          // player takes the login result first, so both requests start with that player already
          // updated.
          getServerTs();
          if (Request::getHandler()) {
            Request::downloadCloudArchive();
          } else {
            qv::log::error("quenlo - no request handler for the archive download");
          }
        }
        if (onOk) onOk();
      },
      [onFail = std::move(onFail)](const nlohmann::json& error) {
        qv::log::error("quenlo - login failed", error);
        if (onFail) onFail();
      },
      text);
}

// Lets the player-data side reach these functions through the PublisherLink interface. The
// quenlo:: prefix in the members is needed, since an unqualified name would find the member itself
// instead of the free function.
class QuenloPublisherLink : public PublisherLink {
 public:
  // No current player counts as logged out.
  bool isLoggedIn() const override { return CurUser && CurUser->isLoggedIn(); }
  void reportScore(const std::string& leaderboardId, long long score, OnOk onOk, OnFail onFail) override {
    // The link's onOk takes no argument, so the SDK's answer is dropped in the wrapper.
    quenlo::reportScore(
        leaderboardId, score,
        [onOk = std::move(onOk)](const nlohmann::json&) {
          if (onOk) onOk();
        },
        std::move(onFail));
  }
  bool isUploadDirty() const override { return quenlo::isUploadDirty(); }
  void setUploadDirty(bool dirty) override { quenlo::setUploadDirty(dirty); }
};

}  // namespace

void login(const std::string& text, Done onOk, Done onFail) {
  doLogin(false, text, std::move(onOk), std::move(onFail));
}
// Takes the same path as login and does not wait for the answer.
void loginSync(const std::string& text, Done onOk, Done onFail) {
  doLogin(false, text, std::move(onOk), std::move(onFail));
}
void showLoginView(Done onOk, Done onFail) { doLogin(true, "", std::move(onOk), std::move(onFail)); }

// The relogin watch hangs on onOk, so a null login result starts it too. With the simulator the
// answer arrives inside this call, so the hooks must be set before init.
void init() {
  doLogin(false, "",
          [] {
            if (state().hooks.watchForRelogin) {
              state().hooks.watchForRelogin();
            } else {
              qv::log::info("quenlo - relogin watch not available");
            }
          },
          {});
}

bool needToLogin() { return variant().needToLogin(); }

void bind(Done onOk) {
  // The archive upload is requested before the caller's onOk, and a missing request handler is
  // logged without holding onOk back.
  variant().bind([onOk = std::move(onOk)] {
    if (Request::getHandler()) {
      Request::uploadCloudArchive();
    } else {
      qv::log::error("quenlo - no request handler for the archive upload");
    }
    if (onOk) onOk();
  });
}

void setNickname(Done onOk, OnError onFail) { variant().setNickname(std::move(onOk), std::move(onFail)); }

void updateUserInfo(const std::string& nickname, Done onOk, OnError onFail) {
  variant().updateUserInfo(nickname, std::move(onOk), std::move(onFail));
}

void downloadCloudArchive(OnValue onOk, OnError onFail) {
  variant().downloadCloudArchive(std::move(onOk), std::move(onFail));
}

void uploadCloudArchive(const std::string& archiveText, OnValue onOk, OnError onFail) {
  variant().uploadCloudArchive(
      archiveText,
      [onOk = std::move(onOk)](const nlohmann::json& ts) {
        // The flag is cleared last, so onOk still sees its old value. A failed upload goes to
        // onFail and leaves the flag as it was.
        if (onOk) onOk(ts);
        setUploadDirty(false);
      },
      std::move(onFail));
}

void reportScore(const std::string& leaderboardId, long long score, OnValue onOk, OnError onFail) {
  variant().reportScore(leaderboardId, score, std::move(onOk), std::move(onFail));
}

void getLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) {
  variant().getLeaderboard(leaderboardId, isGlobal, std::move(onOk), std::move(onFail));
}

void getMyLeaderboardRank(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) {
  // Wraps onOk to feed the statistics hook after the caller has its answer. The hook needs both
  // numbers: a record of rank 7 without a readable score reaches onOk but not statRank.
  variant().getMyLeaderboardRank(
      leaderboardId, isGlobal,
      [leaderboardId, onOk = std::move(onOk)](const nlohmann::json& mine) {
        if (onOk) onOk(mine);
        if (!mine.is_object()) return;
        auto rank = bridges::toInteger(mine.value("rank", nlohmann::json()));
        auto score = bridges::toInteger(mine.value("score", nlohmann::json()));
        if (state().hooks.statRank && rank && score) state().hooks.statRank(leaderboardId, *rank, *score);
      },
      std::move(onFail));
}

void globalLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) {
  // Empty callbacks become no-ops because the variant and the nested lambdas below call them
  // unchecked.
  if (!onOk) onOk = [](const nlohmann::json&) {};
  if (!onFail) onFail = [](const nlohmann::json&) {};
  // True means the variant has taken the request over. Otherwise the board is put together from
  // two queries, one after the other.
  if (variant().globalLeaderboard(leaderboardId, isGlobal, onOk, onFail)) return;
  getLeaderboard(
      leaderboardId, isGlobal,
      [leaderboardId, isGlobal, onOk, onFail](const nlohmann::json& items) {
        // Goes through the facade's function rather than the variant, so the statRank hook also
        // runs for this query. The items are copied into the inner lambda because the reference
        // ends with the outer callback.
        getMyLeaderboardRank(
            leaderboardId, isGlobal,
            [items, onOk](const nlohmann::json& mine) {
              // An answer that is not a record gives null rank and score, and the board is still
              // delivered. The my-rank record has no separate original score, so myOriginScore
              // repeats score.
              nlohmann::json rank = mine.is_object() ? mine.value("rank", nlohmann::json()) : nlohmann::json();
              nlohmann::json score = mine.is_object() ? mine.value("score", nlohmann::json()) : nlohmann::json();
              onOk(nlohmann::json{{"items", items}, {"myScore", score}, {"myRank", rank}, {"myOriginScore", score}});
            },
            onFail);
      },
      onFail);
}

void getUserRangeRank(int up, int down, const std::string& leaderboardId, OnValue onOk, OnError onFail) {
  variant().getUserRangeRank(up, down, leaderboardId, std::move(onOk), std::move(onFail));
}

void seeIfAnyRewards(std::function<void(bool)> callback) {
  if (!callback) callback = [](bool) {};
  variant().seeIfAnyRewards(std::move(callback));
}

void checkRewards(OnValue onRewards, OnError onFail) {
  variant().checkRewards(std::move(onRewards), std::move(onFail));
}

// Checks the login state before asking the SDK, so a logged-out player causes no request. No
// onFail is passed, so a failure has no follow-up here.
void checkRewardsManually() {
  if (!CurUser || !CurUser->isLoggedIn()) {
    qv::log::debug("quenlo - checkRewardsManually while logged out");
    return;
  }
  checkRewards([](const nlohmann::json& map) { handleRewards(map); });
}

void giftExchange() {
  variant().giftExchange([](const nlohmann::json& map) { handleRewards(map); });
}

void showNoticeDialog(bool force) { variant().showNoticeDialog(force); }

void getServerTs(Done onDone) {
  // The variant answers in milliseconds. Seconds are used for the log line, so 1700000000000
  // becomes 1700000000.0 there, while TimeService takes the milliseconds. It is set before onDone,
  // which can then read the new time.
  variant().getServerTs([onDone = std::move(onDone)](double ms) {
    auto d = qv::datetime::dateByOSTime(ms / 1000.0);
    qv::log::infof("quenlo - server time %04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                   d.second);
    TimeService::setServerTS(ms);
    if (onDone) onDone();
  });
}

void removeLocalAccount() { variant().removeLocalAccount(); }

bool isUploadDirty() { return state().uploadDirty; }
void setUploadDirty(bool dirty) { state().uploadDirty = dirty; }

// Takes the map by value because it erases the bookkeeping keys until item entries remain. A map
// with "101001001": 2 and rewardType 0 becomes the list [{itemid: 101001001, num: 2}].
void handleRewards(nlohmann::json rewardMap) {
  if (!rewardMap.is_object()) {
    qv::log::error("quenlo - reward answer is not a record", rewardMap);
    return;
  }
  auto type = bridges::toInteger(rewardMap.value("rewardType", nlohmann::json()));
  if (type && *type == REWARD_RANK) {
    // rankId leaves the map before the hook sees it and travels as its own argument; rewardType is
    // still in the map at that point.
    nlohmann::json rankId = rewardMap.value("rankId", nlohmann::json());
    rewardMap.erase("rankId");
    // Text is used as it is and other values are written as JSON, so 12 gives "12" and a missing
    // rankId gives "null".
    std::string rankText = rankId.is_string() ? rankId.get<std::string>() : rankId.dump();
    if (state().hooks.statRewards) state().hooks.statRewards(rankText, rewardMap);
  }
  // Must go before the loop, which reads each remaining key as an item id.
  rewardMap.erase("rewardType");

  nlohmann::json grants = nlohmann::json::array();
  int n = 0;
  for (const auto& [key, value] : rewardMap.items()) {
    // JSON keys are text, so the key is wrapped as a JSON value to pass through the same integer
    // reader as the count.
    auto itemid = bridges::toInteger(nlohmann::json(key));
    auto count = bridges::toInteger(value);
    if (!itemid || !count) {
      qv::log::error("quenlo - reward entry unreadable, skipped", key, value);
      continue;
    }
    // The grant is recorded before the item row is looked up: an item without a row loses its
    // toast and statistics, not its grant.
    grants.push_back({{"itemid", *itemid}, {"num", *count}});
    if (*itemid == kvq::ITEMID_GOLD) {
      umeng::bonusCoin(static_cast<double>(*count), umeng::BONUS_QUENLO);
      bridges::goldTip(*count);
    } else if (auto row = busfunc::getItemConfByItemid(*itemid)) {
      umeng::bonusDaoju(std::to_string(*itemid), *count, static_cast<double>(row->number("price")),
                        umeng::BONUS_QUENLO);
      std::string text = fmt::format("获得{}x{}", row->text("name"), *count);
      // Toasts are staggered by n so that they do not cover each other. Three readable items show
      // theirs at once, then with delays 1 and 2. The text is captured by value because the
      // delayed call outlives this loop.
      if (n == 0) {
        bridges::toast(text, 1.0f);
      } else {
        SCHEDULE_DELAY([text] { bridges::toast(text, 1.0f); }, static_cast<float>(n));
      }
    } else {
      qv::log::error("ItemConf not found for rewards!", *itemid);
    }
    // Gold takes a slot too, while unreadable entries skip this line, so they leave no gap in the
    // toast sequence.
    ++n;
  }
  if (Request::getHandler()) {
    // The whole map goes out as one request, after the loop has built the full list.
    Request::accquireItems(grants);
  } else {
    qv::log::error("quenlo - no request handler to grant rewards");
  }
  ga::receiveRewards(grants);
  if (state().hooks.onRewardReceived) state().hooks.onRewardReceived(grants);
}

// Replaces the whole set, so a hook left empty in the argument is switched off.
void setServiceHooks(ServiceHooks hooks) { state().hooks = std::move(hooks); }
// Gives direct access to the stored hooks, so a single one can be changed without replacing the
// others.
ServiceHooks& serviceHooks() { return state().hooks; }

void installPublisherLink() { setPublisherLink(std::make_shared<QuenloPublisherLink>()); }

void resetForTests() {
  auto& s = state();
  s.variant.reset();
  s.uploadDirty = false;
  s.hooks = {};
}

namespace common {

// Accepts the code as text or as an integer, so 108001 and "108001" find the same toast. Another
// type leaves code empty, which matches nothing.
std::string errorToast(const nlohmann::json& error, bool android) {
  std::string code;
  nlohmann::json c = error.is_object() ? error.value("code", nlohmann::json()) : nlohmann::json();
  if (c.is_string()) {
    code = c.get<std::string>();
  } else if (c.is_number_integer()) {
    code = std::to_string(c.get<long long>());
  }
  // For these two codes the answer's own msg is shown. error is known to be a record here, since
  // code can be filled from a record only.
  if (code == "-1001" || code == "1000") {
    nlohmann::json msg = error.value("msg", nlohmann::json());
    return msg.is_string() ? msg.get<std::string>() : std::string();
  }
  if (code == "108001" || code == "108002") return "礼包码无效";
  // The codes below have a toast on Android alone; the gift-code pair above applies to both
  // platforms.
  if (!android) return {};
  if (code == "108003") return "礼包不能重复领取哦~";
  if (code == "100044") return "昵称长度超过限制";
  if (code == "100045") return "昵称中包含不可描述的词语，请修改下哈，你懂";
  if (code == "100046") return "和别人重名啦，起个更好的名字吧";
  return {};
}

// The two fields fall back separately: an answer with code 100044 and no msg gives code "100044"
// and an empty msg. A fractional code keeps "-1".
nlohmann::json errorRecord(const nlohmann::json& answer) {
  nlohmann::json rec{{"code", "-1"}, {"msg", ""}};
  if (!answer.is_object()) return rec;
  nlohmann::json c = answer.value("code", nlohmann::json());
  if (c.is_string()) {
    rec["code"] = c;
  } else if (c.is_number_integer()) {
    rec["code"] = std::to_string(c.get<long long>());
  }
  nlohmann::json m = answer.value("msg", nlohmann::json());
  if (m.is_string()) rec["msg"] = m;
  return rec;
}

// The flag is set even without a current player; the name is then not stored here.
void markNicknameSet(const std::string& nickname) {
  GlobalSwitch::set(kvq::HAS_SET_NICKNAME, true);
  if (CurUser) CurUser->setNickname(nickname);
}

void markBound() {
  if (CurUser) CurUser->onBindSucc();
  GlobalSwitch::set(kvq::HAS_SET_NICKNAME, true);
}

void announceScoreReported(const std::string& leaderboardId) {
  uifunc::dispatchEvent(kvq::EVT_REPORT_SCORE_SUCC, leaderboardId);
}

void announceRewards(bool waiting) { uifunc::dispatchEvent(kvq::EVT_CHECK_IF_ANY_REWARD, waiting); }

}  // namespace common

}  // namespace quenlo
