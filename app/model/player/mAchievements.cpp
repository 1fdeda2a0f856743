/*
 * Bus events become stored counters, and counters that reach a threshold become achievement keys.
 * Each handler reads its arguments with arg, enameOf and numberOf, moves a counter through accum,
 * compares the returned total with its thresholds, and hands reached keys to _report, which stores
 * and announces those not yet true. Thresholds are tested with "at least", so a total past several
 * of them offers every one and _report drops those already held. init has to run before events
 * have an effect; the subscriptions and the popup sit in one static state that reset empties.
 */
#include "app/model/player/mAchievements.h"

#include <bit>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/services/serviceValues.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"

namespace {

// Shared by the static methods. A non-empty handles list is also the sign that init has run.
struct State {
  std::vector<uifunc::ListenerHandle> handles;
  // May be empty, so _report tests it before the call.
  mAchievements::Popup popup;
};

State& state() {
  // Built on first use, so the reference stays valid for the rest of the run and init's lambda may
  // hold it.
  static State s;
  return s;
}

// The i-th element of an event's list (a lone value counts as element 0).
nlohmann::json arg(const nlohmann::json& payload, std::size_t i) {
  // An index past the end gives null, which enameOf and numberOf both turn into "no value", so
  // handlers need no length check.
  if (payload.is_array()) return i < payload.size() ? payload[i] : nlohmann::json();
  return i == 0 ? payload : nlohmann::json();
}

// The level name becomes part of counter and achievement keys, so an empty name is refused like a
// missing one; otherwise all nameless levels would share one key.
std::optional<std::string> enameOf(const nlohmann::json& row) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find("ename");
  if (it == row.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
  return it->get<std::string>();
}

// A finite number out of an event argument.
std::optional<double> numberOf(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  // NaN or infinity added to a stored counter would spoil its total for good.
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

double accum(const std::string& key, double delta) {
  nlohmann::json v = GlobalSwitch::accum(key, delta, 0);
  // A result that is not a number reads as 0, which is below every threshold, so nothing is
  // announced from it.
  return v.is_number() ? v.get<double>() : 0;
}

}  // namespace

void mAchievements::init() {
  State& s = state();
  if (!s.handles.empty()) return;
  auto on = [&s](const char* name, std::function<void(const nlohmann::json&)> fn) {
    // The handler is moved into the listener, which unwraps the event's JSON. Keeping the handle
    // is what lets reset unsubscribe it.
    s.handles.push_back(uifunc::addListener(name, [fn = std::move(fn)](const qv::QvEvent& e) { fn(e.json()); }));
  };
  on(kvq::EVT_GAME_NM_GAMEOVER, onGameNmGameOver);
  on(kvq::EVT_GAME_LG_GAMEOVER, onGameLgGameover);
  on(kvq::EVT_HUANGZI_CUR_GOLD, onHuangziCurGold);
  on(kvq::EVT_HUANGZI_TOTAL_GOLD, onHuangziTotalGold);
  // onUseHM takes no payload, so a lambda drops the argument; the tester event below does the
  // same.
  on(kvq::EVT_USE_HM, [](const nlohmann::json&) { onUseHM(); });
  on(kvq::EVT_USE_HDH, onUseHDH);
  on(kvq::EVT_USE_JH, onUseJH);
  on(kvq::EVT_CHONGHUA_USE_GOLD, onChonghuaUseGold);
  on(kvq::EVT_RANK_NM_UPDATE, onRankNmUpdate);
  on(kvq::EVT_TESTER, [](const nlohmann::json&) { onTesterAchieved(); });
}

void mAchievements::setPopup(Popup popup) { state().popup = std::move(popup); }
bool mAchievements::hasPopup() { return static_cast<bool>(state().popup); }

void mAchievements::reset() {
  for (auto h : state().handles) uifunc::removeListener(h);
  // Clearing the list lets a later init subscribe again.
  state().handles.clear();
  state().popup = nullptr;
}

// The stored flag decides, not the session: a key already true returns at once, which is why
// handlers may offer the same key on every event.
void mAchievements::_report(const std::string& key) {
  if (GlobalSwitch::get(key) == nlohmann::json(true)) return;
  // Stored before the popup runs, so a popup that leads back here with the same key finds it true.
  // A key reached while no popup is set is stored too and is not announced later.
  GlobalSwitch::set(key, true);
  qv::log::info("report achieventment ", key);
  if (state().popup) state().popup(key);
}

void mAchievements::onGameNmGameOver(const nlohmann::json& payload) {
  std::optional<std::string> ename = enameOf(arg(payload, 0));
  if (!ename) {
    qv::log::error("mAchievements::onGameNmGameOver - no level name, not counted", payload);
    return;
  }
  // Two counters move for each game, one for this level and one for all levels. With 50 games on
  // this level, the keys for 9 and 50 are offered and the one for 99 is not.
  const double mode = accum(fmt::format("game_nm_play_count_{}", *ename), 1);
  const double all = accum("game_nm_play_count", 1);
  for (int t : {9, 50, 99}) {
    if (mode >= t) _report(fmt::format("game_nm_play_{}_{}", t, *ename));
  }
  for (int t : {999, 9999}) {
    if (all >= t) _report(fmt::format("game_nm_play_{}", t));
  }
}

void mAchievements::onGameLgGameover(const nlohmann::json& payload) {
  std::optional<std::string> ename = enameOf(arg(payload, 0));
  // Unlike the normal game-over, a missing name throws here. It does so before either counter
  // moves.
  if (!ename) throw qv::AssertionError("mAchievements::onGameLgGameover - level row without ename");
  const double mode = accum(fmt::format("game_lg_play_count_{}", *ename), 1);
  const double all = accum("game_lg_play_count", 1);
  for (int t : {9, 50}) {
    if (mode >= t) _report(fmt::format("game_lg_play_{}_{}", t, *ename));
  }
  if (all >= 999) _report("game_lg_play_999");
  std::optional<double> moves = numberOf(arg(payload, 1));
  // Without a readable move count the game has still been counted above; just the move
  // achievements are skipped.
  if (!moves) return;
  for (int t : {30, 15}) {
    // Fewer is better here, so the test is reversed: 20 moves reach the key for 30, 12 moves reach
    // both.
    if (*moves <= t) _report(fmt::format("game_lg_gameover_{}", t));
  }
}

void mAchievements::onHuangziCurGold(const nlohmann::json& payload) {
  std::optional<double> gold = numberOf(arg(payload, 0));
  if (!gold) return;
  // This is the gold held now, not a sum, so no counter is kept. A first event with 95 or more
  // offers both keys.
  if (*gold >= 95) _report("huangzi_gold_95");
  if (*gold >= 10) _report("huangzi_gold_10");
}

void mAchievements::onHuangziTotalGold(const nlohmann::json& payload) {
  std::optional<double> gold = numberOf(arg(payload, 0));
  if (!gold) return;
  // The event's amount is added to the running sum: 90 stored plus 15 gives 105 and reaches the
  // key for 100.
  const double total = accum("huangzi_total_gold", *gold);
  for (int t : {100, 999, 9999}) {
    if (total >= t) _report(fmt::format("huangzi_total_gold_{}", t));
  }
}

void mAchievements::onUseHM() {
  const double total = accum("hm_used", 1);
  for (int t : {1, 9, 50, 99, 500, 999}) {
    if (total >= t) _report(fmt::format("hm_used_{}", t));
  }
}

// Shared by the two item handlers. perMode is a format pattern with one place for the level name;
// total is both the counter's key and the prefix of the achievement keys, such as hdh_used_50.
void mAchievements::itemUsed(const nlohmann::json& payload, const char* perMode, const char* total,
                             const char* logText) {
  std::optional<std::string> ename = enameOf(arg(payload, 0));
  if (ename) {
    // The pattern arrives as a parameter, so fmt can't check it at compile time and needs runtime;
    // a malformed one throws.
    const std::string key = fmt::format(fmt::runtime(perMode), *ename);
    if (accum(key, 1) >= 9) _report(key + "_9");
  } else {
    qv::log::error("mAchievements - item use without a level name, counted in the total only", payload);
  }
  const double all = accum(total, 1);
  for (int t : {1, 50, 99, 500, 999}) {
    if (all >= t) _report(fmt::format("{}_{}", total, t));
  }
  // The cast matches the %d in the callers' log texts.
  qv::log::infof(logText, static_cast<int>(all));
}

void mAchievements::onUseHDH(const nlohmann::json& payload) {
  itemUsed(payload, "hdh_used_in_{}", "hdh_used", "mAchievements - accum hdh usage: %d");
}

void mAchievements::onUseJH(const nlohmann::json& payload) {
  itemUsed(payload, "jh_used_in_{}", "jh_used", "mAchievements - accum jh usage: %d");
}

void mAchievements::onChonghuaUseGold(const nlohmann::json& payload) {
  std::optional<double> gold = numberOf(arg(payload, 0));
  if (!gold) return;
  const double total = accum("chonghua_gold_used", *gold);
  for (int t : {200, 300, 500, 999, 9999}) {
    if (total >= t) _report(fmt::format("chonghua_gold_used_{}", t));
  }
}

// The counter is a bit set with one bit per game mode, so repeating a result in the same mode adds
// nothing. Modes 0 and 3 give 1 | 8 = 9, which has two bits set. gamemode must be 0 to 62, which
// onRankNmUpdate checks.
void mAchievements::rankBits(const char* counter, int gamemode) {
  const long long bits = GlobalSwitch::get<long long>(counter, 0) | (1LL << gamemode);
  GlobalSwitch::set(counter, bits);
  const int n = std::popcount(static_cast<unsigned long long>(bits));
  // Compared as a string, because comparing the char pointers would compare addresses.
  if (std::string(counter) == "rank_nm_count_top3") {
    if (n >= 2) _report("rank_nm_2_top3");
  } else {
    // A call adds at most one bit, so the champion count climbs one at a time and its key can use
    // the exact number.
    _report(fmt::format("rank_nm_champions_{}", n));
  }
}

void mAchievements::onRankNmUpdate(const nlohmann::json& payload) {
  const nlohmann::json row = arg(payload, 0);
  std::optional<std::string> ename = enameOf(row);
  std::optional<long long> mode =
      row.is_object() ? services::wholeNumber(row.value("gamemode", nlohmann::json())) : std::nullopt;
  std::optional<long long> rank = services::wholeNumber(arg(payload, 1));
  const long long gamemode = mode.value_or(-1);
  // All values are checked before anything is stored. Above 62 the shift in rankBits would reach
  // the sign bit or leave the 64-bit range.
  if (!ename || gamemode < 0 || gamemode > 62 || !rank || *rank <= 0) {
    qv::log::error("mAchievements::onRankNmUpdate - unreadable rank event, ignored", payload);
    return;
  }
  if (*rank <= 100) {
    const std::string key = fmt::format("rank_nm_{}_top100", *ename);
    // The level's own key guards the shared counter, so a level counts once towards the five. The
    // test has to come before _report, which makes the key true.
    if (GlobalSwitch::get(key) != nlohmann::json(true)) {
      _report(key);
      GlobalSwitch::set(key, true);
      if (accum("rank_nm_count_top100", 1) >= 5) _report("rank_nm_5_top100");
    }
  }
  // The rank tests are not exclusive: rank 1 also counts for the top 3 and the top 100.
  if (*rank <= 3) rankBits("rank_nm_count_top3", static_cast<int>(gamemode));
  if (*rank == 1) rankBits("rank_nm_count_champion", static_cast<int>(gamemode));
}

void mAchievements::onTesterAchieved() { _report("tester"); }
