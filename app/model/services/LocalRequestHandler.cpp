/*
 * Carries out the player's requests on the local database and answers with the changed rows as
 * JSON. An operation hands run a body, which checks its arguments, changes rows through the shared
 * helpers and throws to give up; run wraps it in one transaction and turns most throws into
 * failure answers. Effects outside the database wait in Change: onCommit actions go before the
 * caller's callback, afterAnswer actions after it. Gold is first compared with the in-memory
 * CurUser, then checked again on the stored row when accquireItem takes it.
 */
#include "app/model/services/LocalRequestHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "app/configs/ConfigManager.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PGuanka.h"
#include "app/db/PItem.h"
#include "app/db/PUser.h"
#include "app/db/PermKV.h"
#include "app/db/WriteFailureNotice.h"
#include "app/db/dbHelpers.h"
#include "app/model/player/SavedGameShape.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/busfunc.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/services/serviceValues.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/Request.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/qvLog.h"
#include "engine/JsonReader.h"

namespace {

// Gold is an ordinary item row under this id, so paying is accquireItem with a negative amount, in
// the same transaction as the thing bought.
constexpr long long kItemGold = 101003001;
constexpr int kTutorialMode = 14;
constexpr const char* kDefaultState = "default";
constexpr const char* kClaimedState = "CHAR_ILLUSTRATED_CLAIMED";

// A write that SQLite refused (already logged by the persistent layer).
struct WriteFailed {};

// The delta goes into the JSON answer alone, after the row was saved; it is no part of the stored
// row.
nlohmann::json withDelta(nlohmann::json row, long long delta) {
  row["delta"] = delta;
  return row;
}

// A game step's save starts once the step before it is on the disk: the
// board the player sees is never more than the one step in flight ahead of
// the disk. At play's pace the sync thread is long done by then; on a slow
// disk the swipe or tap that starts a step is dropped until it is
// (savePace), so that the wait never falls inside a frame of play.
void waitForDisk() {
  // The three game saves call this before run opens their own transaction, so the wait covers
  // earlier commits and not the one about to be made.
  if (persistent::Connection* connection = PUser::connection()) connection->waitDurable();
}

}  // namespace

// --- running one operation ---------------------------------------------------------

void LocalRequestHandler::run(const char* op, const Done& done, const Body& body) {
  // Both live outside the transaction's scope, because the queued actions and the callback use
  // them after the transaction has closed.
  Change change;
  Response response;
  persistent::Connection* connection = PUser::connection();
  // A write or sync of the log that failed after an earlier commit is told
  // with the next operation, as a failed write of its own is.
  WriteFailureNotice::checkDisk(connection);
  {
    persistent::Transaction tx(connection);
    try {
      // A transaction that did not begin counts as a failed write, and the body is not called, so
      // no row is touched outside a transaction.
      if (!tx.active()) throw WriteFailed{};
      response = body(change);
      // A failure the body returns, such as too little gold, skips the commit and is rolled back
      // like a thrown one. A commit that fails is thrown, so that it gets the same answer as a
      // failed row write.
      if (Request::isOk(response) && !tx.commit()) throw WriteFailed{};
    } catch (const Refused& refused) {
      qv::log::warn("LocalRequestHandler - refused", op, refused.errcode, refused.errmsg);
      response = Request::failure(refused.errcode, refused.errmsg);
    } catch (const WriteFailed&) {
      qv::log::error("LocalRequestHandler - write failed", op);
      response = Request::failure(Request::ERR_DATABASE, "数据保存失败");
    } catch (const persistent::DbError& e) {
      qv::log::error("LocalRequestHandler - query failed", op, e.what());
      response = Request::failure(Request::ERR_DATABASE, "数据保存失败");
    } catch (const qv::AssertionError&) {
      // The rethrow leaves run at once: neither done nor a queued action is called in this case.
      throw;  // a broken invariant goes on up (after the rollback)
    } catch (const nlohmann::json::exception& e) {
      // A text that is not UTF-8 (no JSON form), or a stored or given value
      // of the wrong type.
      const bool notUtf8 = e.id == 316;
      qv::log::error(notUtf8 ? "LocalRequestHandler - refused a text that is not UTF-8"
                             : "LocalRequestHandler - refused a value of the wrong type",
                     op, e.what());
      response =
          Request::failure(Request::ERR_BAD_ARGUMENT, notUtf8 ? "参数错误: 文本不是UTF-8" : "参数错误: 数据类型");
    } catch (const std::exception& e) {
      qv::log::error("LocalRequestHandler - failed", op, e.what());
      response = Request::failure(Request::ERR_BAD_ARGUMENT, "参数错误");
    }
    // Leaving the scope rolls back whatever was not committed.
  }
  const bool ok = Request::isOk(response);
  // A refusal, for example of a bad count, takes neither branch, since it tells nothing about the
  // state of the disk.
  if (ok) {
    WriteFailureNotice::succeeded();
  } else if (const nlohmann::json* error = Request::errorOf(response);
             error && error->value("errcode", 0) == Request::ERR_DATABASE) {
    // A full or failing disk: told once. A game saves its whole state again
    // with its next step, so nothing of it is dropped for good.
    WriteFailureNotice::failed(op);
  }
  if (ok) {
    // These go before done because the callback may rely on them: after fastRegister or
    // resumePlay, CurUser is already the new player when the answer arrives.
    for (auto& action : change.onCommit) action();
  }
  if (done) done(response);
  // The caller gets the answer first, so a listener of an event sent from here runs after the
  // callback has dealt with the changed rows. Failed operations drop both lists of actions.
  if (ok) {
    for (auto& action : change.afterAnswer) action();
  }
}

// Throwing instead of returning false lets a body write several rows in a row without testing each
// one: the first failed write ends the body and run rolls back the earlier ones.
template <class Row>
void LocalRequestHandler::save(Row& row) {
  if (!row.save()) throw WriteFailed{};
}

// A null value removes the key instead of storing a JSON null. Failures are thrown as WriteFailed,
// which run catches, so this belongs inside an operation's body.
void LocalRequestHandler::storeSetting(const std::string& key, const nlohmann::json& value) {
  if (value.is_null()) {
    if (!PermKV::remove(key)) throw WriteFailed{};
  } else if (!PermKV::set(key, value)) {
    throw WriteFailed{};
  }
}

// The handler's other files save these rows too; an optimised build inlines
// the uses here and would leave them nothing to link against.
template void LocalRequestHandler::save<PUser>(PUser&);
template void LocalRequestHandler::save<PItem>(PItem&);
template void LocalRequestHandler::save<PGuanka>(PGuanka&);

// --- argument checks ------------------------------------------------------------------

void LocalRequestHandler::checkItemId(long long itemid) {
  // Nine digits with major 101 (items) or 102 (collection cards).
  if (itemid < 101000000 || itemid > 102999999) {
    throw Refused{Request::ERR_BAD_ARGUMENT, fmt::format("参数错误: 物品{}", itemid)};
  }
}

// The lower bound depends on the meaning of the number: -kMaxCount for a change in either
// direction, 0 for a total or a price, 1 for a purchase. The upper bound is the same for these
// uses.
void LocalRequestHandler::checkCount(long long count, long long min) {
  if (count < min || count > kMaxCount) {
    throw Refused{Request::ERR_BAD_ARGUMENT, fmt::format("参数错误: 数量{}", count)};
  }
}

namespace {
// The order of the values has to match the condition "itemid = ? and puser_id = ?"; swapped, the
// query would look for the player's id among the items.
std::vector<persistent::SqlValue> itemAndPlayer(long long itemid, std::int64_t userId) {
  return persistent::binds(static_cast<std::int64_t>(itemid), userId);
}

// A whole number from a number or a decimal text; nullopt otherwise.
std::optional<long long> wholeNumber(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Up to 9.0e15 a double still holds whole numbers exactly, and the cast below stays well
    // inside long long. NaN and infinity are turned away before the cast, whose result would be
    // undefined for them.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15) return std::nullopt;
    // Fractions go down, not towards zero: 2.7 becomes 2 and -2.7 becomes -3.
    return static_cast<long long>(std::floor(d));
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // Eighteen characters, a minus sign included, fit into a long long, so stoll cannot run out of
    // range below.
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::size_t used = 0;
    try {
      long long n = std::stoll(s, &used);
      // Text after the digits is not accepted: for "12abc" stoll stops after 2 of 5 characters and
      // the result is nullopt. A text without a leading number makes stoll throw, which ends in
      // nullopt too.
      if (used == s.size()) return n;
    } catch (const std::exception&) {}
  }
  return std::nullopt;
}
}  // namespace

// Accepts the id as a number or as decimal text, so 101003001 and "101003001" give the same item.
// A missing value arrives as null and is refused by the first test, a number outside the item
// range by the second.
long long LocalRequestHandler::itemIdArg(const nlohmann::json& value) {
  std::optional<long long> id = wholeNumber(value);
  if (!id) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误: 物品"};
  checkItemId(*id);
  return *id;
}

long long LocalRequestHandler::countArg(const nlohmann::json& value, long long min) {
  std::optional<long long> n = wholeNumber(value);
  if (!n) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误: 数量"};
  checkCount(*n, min);
  return *n;
}

void LocalRequestHandler::checkSavedGame(const nlohmann::json& saved) {
  std::string why;
  // The detailed reason goes to the log; the caller's answer names just the saved game as the bad
  // argument.
  if (!savedGameShape::check(saved, &why)) {
    qv::log::error("LocalRequestHandler - saved game refused: " + why);
    throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误: 存档"};
  }
}

// --- shared row steps ---------------------------------------------------------------------

PUser LocalRequestHandler::currentUser() {
  std::optional<PUser> user = dbHelpers::getCurUser();
  // Having no current player is treated as a broken invariant and not as a refusal: run passes
  // this error on to its own caller after the rollback.
  if (!user) throw qv::AssertionError("LocalRequestHandler - no current player");
  return std::move(*user);
}

nlohmann::json LocalRequestHandler::body(long long id) {
  nlohmann::json b = nlohmann::json::object();
  b["id"] = id;
  return b;
}

// Without a player the gold is 0, so a purchase with a price above 0 is turned down as too dear
// while a free one passes this test.
long long LocalRequestHandler::goldOwned() { return CurUser ? CurUser->gold() : 0; }

std::shared_ptr<const GuankaiosConf> LocalRequestHandler::guankaConf(long long guankaItemId) {
  // The range is tested before the cast to int, as a larger id could turn into the id of some
  // other level. An id out of range and an id without a configuration end in the same refusal.
  auto conf = guankaItemId > 0 && guankaItemId < std::numeric_limits<int>::max()
                  ? ConfigManager::getInstance().getGuankaConfById(static_cast<int>(guankaItemId))
                  : nullptr;
  if (!conf) {
    qv::log::error("Guanka Conf not found!!!", guankaItemId);
    throw Refused{Request::ERR_UNKNOWN_GUANKA, "关卡不存在"};
  }
  return conf;
}

nlohmann::json LocalRequestHandler::guankaByItemid(long long guankaItemId,
                                                   const std::function<void(PGuanka&, const GuankaiosConf&)>& change) {
  // The configuration comes first, so an unknown level is refused before a row is read or created
  // for it.
  auto conf = guankaConf(guankaItemId);
  // One read for a level the player has played: the row of the current player.
  std::optional<PGuanka> found = PGuanka::findFirst("itemid = ? and puser_id = (select id from PUser where isCur = 1)",
                                                    persistent::binds(static_cast<std::int64_t>(conf->id())));
  // A found row was matched to the current player by the query, so its puser_id is that player's
  // id. The player row is read just for a level that has no row yet.
  const std::int64_t userId = found ? found->puser_id.value_or(-1) : *currentUser().id;
  return changeGuanka(std::move(found), userId, *conf, change);
}

// For callers that already hold the player: the row is looked up by that player's id instead of by
// the isCur mark.
nlohmann::json LocalRequestHandler::guankaByItemid(const PUser& user, long long guankaItemId,
                                                   const std::function<void(PGuanka&, const GuankaiosConf&)>& change) {
  auto conf = guankaConf(guankaItemId);
  return changeGuanka(PGuanka::findFirst("itemid = ? and puser_id = ?", itemAndPlayer(conf->id(), *user.id)), *user.id,
                      *conf, change);
}

nlohmann::json LocalRequestHandler::changeGuanka(std::optional<PGuanka> found, std::int64_t userId,
                                                 const GuankaiosConf& conf,
                                                 const std::function<void(PGuanka&, const GuankaiosConf&)>& change) {
  PGuanka row;
  if (found) {
    // Copied and not moved, because saveChanges below needs the row as it was read beside the
    // changed one.
    row = *found;
  } else {
    // A level without a row starts locked with its normal and skill bests at 0; the two Lg bests
    // start from kNoColdPalaceResult. The change below is applied on top, so it sees the same
    // filled fields for a new row as for an old one.
    row.itemid = conf.id();
    row.gamemode = conf.gamemode();
    row.unlocked = 0;
    row.godUnlocked = 0;
    row.hisBestScoreNm = 0;
    row.hisBestScoreLg = PGuanka::kNoColdPalaceResult;
    row.wkyBestScoreNm = 0;
    row.wkyBestScoreLg = PGuanka::kNoColdPalaceResult;
    row.wkyBestScoreSk = 0;
    row.puser_id = userId;
  }
  // An empty change is allowed; a level without a row then still gets one with the starting
  // values.
  if (change) change(row, conf);
  if (found) {
    if (!row.saveChanges(*found)) throw WriteFailed{};
  } else {
    save(row);
  }
  return row.toJson();
}

nlohmann::json LocalRequestHandler::guankaByGamemode(
    int gamemode, const std::function<void(PGuanka&, const GuankaiosConf&)>& change) {
  // Several levels could share a mode; the first one in the order of the configuration map is
  // taken. From there the work is the same as for a level given by its item id.
  for (const auto& [id, conf] : ConfigManager::getInstance().getAllGuankaConfs()) {
    if (conf->gamemode() == gamemode) return guankaByItemid(conf->id(), change);
  }
  qv::log::error("Guanka Conf not found!!!", gamemode);
  throw Refused{Request::ERR_UNKNOWN_GUANKA, "关卡不存在"};
}

// Adds an amount, which may be negative, to what the player owns. With 30 owned, an amount of -50
// gives -20 and is refused before the save, while -30 leaves a row with 0.
nlohmann::json LocalRequestHandler::accquireItem(long long itemid, long long amount) {
  checkItemId(itemid);
  checkCount(amount, -kMaxCount);
  const PUser user = currentUser();
  // The amount is added to a row in the default state; a row of the same item in another state,
  // such as a claimed card, is not matched here.
  std::optional<PItem> found = PItem::findFirst(
      "itemid = ? and state = ? and puser_id = ?",
      persistent::binds(static_cast<std::int64_t>(itemid), persistent::sqlText(kDefaultState), *user.id));
  PItem row;
  if (found) {
    row = std::move(*found);
    row.num = row.num.value_or(0) + amount;
  } else {
    row.itemid = itemid;
    row.num = amount;
    row.state = kDefaultState;
    row.puser_id = user.id;
  }
  // Counts never go negative: taking more than is owned is refused.
  if (*row.num < 0) throw Refused{Request::ERR_BAD_ARGUMENT, fmt::format("参数错误: 数量{}", amount)};
  // The first check limited the amount alone; this one limits the sum, since an allowed amount on
  // top of a large stock can still pass kMaxCount.
  checkCount(*row.num, 0);
  save(row);
  return withDelta(row.toJson(), amount);
}

// Sets the count instead of adding to it, and takes the player's row whatever its state. The delta
// in the answer is the new count itself: going from 3 to 5 reports 5.
nlohmann::json LocalRequestHandler::syncItem(long long itemid, long long count,
                                             const std::optional<std::string>& state) {
  checkItemId(itemid);
  checkCount(count, 0);
  const PUser user = currentUser();
  std::optional<PItem> found = PItem::findFirst("itemid = ? and puser_id = ?", itemAndPlayer(itemid, *user.id));
  PItem row;
  if (found) {
    row = std::move(*found);
    row.num = count;
    // Without a given state the row keeps the one it has, so unlocking a card again does not undo
    // its claimed state.
    if (state) row.state = *state;
  } else {
    row.itemid = itemid;
    row.num = count;
    row.state = state.value_or(kDefaultState);
    row.puser_id = user.id;
  }
  save(row);
  return withDelta(row.toJson(), count);
}

// --- registration and resume -------------------------------------------------------------------

void LocalRequestHandler::replaceCurUser(Change& change) {
  // Queued and not done at once, so a registration or resume that fails leaves the old player in
  // place. The old player is destroyed first, and the new one has finished onCreated before
  // CurUser points to it.
  change.onCommit.push_back([] {
    if (CurUser) CurUser->onDestroy();
    auto user = std::make_shared<User>();
    user->onCreated();
    CurUser = std::move(user);
  });
}

void LocalRequestHandler::fastRegister(Done done) {
  run("fastRegister", done, [this](Change& change) {
    auto starting = ConfigManager::getInstance().getUserConfById(1);
    // The starting items come from this table row; its absence is an error of the game's own data,
    // so it is raised as an assertion and not answered as a bad argument.
    if (!starting) throw qv::AssertionError("fastRegister - no player table row 1");

    // Exactly one current player: every other row is unmarked.
    PUser user;
    user.ktuser = "";
    // The mark has to be set before allGuankaRows below, which finds its player through isCur;
    // otherwise the new levels would be looked up for the previous player. The new player's id is
    // needed from here on as well.
    if (!dbHelpers::setCurUser(user)) throw WriteFailed{};
    user.usertype = "USERTYPE_V2";
    user.archiveTS = -1;
    save(user);
    qv::log::info("fastRegister - ", user.toJson());

    nlohmann::json answer = body(*user.id);
    answer["localuser"] = user.toJson();
    nlohmann::json items = nlohmann::json::array();
    // Items are saved one by one, but a bad entry later in the list still takes back the player
    // row and the items before it, as they share this transaction.
    for (const nlohmann::json& entry : starting->items()) {
      std::string why;
      const std::optional<services::StartingItem> start = services::startingItem(entry, why);
      if (!start) {
        // The whole registration is refused (and rolled back), as for any
        // value of the wrong type.
        qv::log::error("fastRegister - refused a starting item of the wrong type", why);
        throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误: 数据类型"};
      }
      PItem item;
      item.itemid = start->itemid;
      item.num = start->num;
      item.state = start->state.value_or(std::string(kDefaultState));
      item.puser_id = user.id;
      save(item);
      items.push_back(item.toJson());
    }
    answer["items"] = std::move(items);
    // The new player has no level rows yet, so this call creates them and returns them in one go.
    answer["guankas"] = allGuankaRows();
    replaceCurUser(change);
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::resumePlay(Done done) {
  run("resumePlay", done, [this](Change& change) {
    PUser user = currentUser();
    nlohmann::json localuser = user.toJson();
    // The older type is filled in for the answer alone; the stored row keeps its empty field.
    if (!user.usertype || user.usertype->empty()) localuser["usertype"] = "USERTYPE_V1";
    nlohmann::json answer = body(*user.id);
    answer["localuser"] = std::move(localuser);
    nlohmann::json items = nlohmann::json::array();
    for (const PItem& item : user.pitems()) items.push_back(item.toJson());
    answer["items"] = std::move(items);
    nlohmann::json guankas = nlohmann::json::array();
    for (const PGuanka& g : user.pguankas()) guankas.push_back(g.toJson());
    answer["guankas"] = std::move(guankas);
    // An absent text, an empty one and one that holds something other than an object all give an
    // empty object, so the two answer fields decoded here are maps in each of these cases.
    auto decodeMap = [](const std::optional<std::string>& text, const char* what) {
      if (!text || text->empty()) return nlohmann::json::object();
      nlohmann::json decoded = engine::json::parse(*text);
      if (!decoded.is_object()) {
        qv::log::error("resumePlay - stored text is not a JSON object", what);
        return nlohmann::json::object();
      }
      return decoded;
    };
    answer["checkinHistory"] = decodeMap(user.checkinHistory, "checkinHistory");
    answer["kvstore"] = decodeMap(user.kvstore, "kvstore");
    answer["ktuser"] = user.ktuser.value_or("");
    replaceCurUser(change);
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::addGuankas(Done done) {
  run("addGuankas", done, [](Change&) {
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    answer["guankas"] = allGuankaRows();
    return Request::success(std::move(answer));
  });
}

// Gives a row for every configured level of the current player and creates those that are missing,
// which is how levels added to the configuration reach an existing player. The tutorial's level is
// set to unlocked on each call; other levels keep what is stored.
nlohmann::json LocalRequestHandler::allGuankaRows() {
  nlohmann::json guankas = nlohmann::json::array();
  for (const auto& [id, conf] : ConfigManager::getInstance().getAllGuankaConfs()) {
    guankas.push_back(guankaByItemid(id, [](PGuanka& row, const GuankaiosConf& c) {
      if (c.gamemode() == kTutorialMode) row.unlocked = 1;
    }));
  }
  return guankas;
}

// --- items ----------------------------------------------------------------------------------------

LocalRequestHandler::Response LocalRequestHandler::eachItemEntry(
    const nlohmann::json& list, long long minCount,
    const std::function<nlohmann::json(long long itemid, long long num, const nlohmann::json& entry)>& apply) {
  if (!list.is_array()) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误"};
  const PUser user = currentUser();
  nlohmann::json items = nlohmann::json::array();
  // Entries are applied as the loop goes, so a bad entry throws after earlier ones were written,
  // and the rollback in run undoes them. An empty list succeeds with no items.
  for (const nlohmann::json& entry : list) {
    if (!entry.is_object()) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误"};
    // A missing key becomes null, which the argument checks refuse; no default id or count is put
    // in its place.
    const long long itemid = itemIdArg(entry.value("itemid", nlohmann::json()));
    const long long num = countArg(entry.value("num", nlohmann::json()), minCount);
    items.push_back(apply(itemid, num, entry));
  }
  return itemsAnswer(*user.id, std::move(items));
}

LocalRequestHandler::Response LocalRequestHandler::itemsAnswer(long long userId, nlohmann::json items) {
  nlohmann::json answer = body(userId);
  answer["items"] = std::move(items);
  return Request::success(std::move(answer));
}

void LocalRequestHandler::accquireItems(const nlohmann::json& list, Done done) {
  // Holding the list by reference is enough because run calls the body before it returns.
  run("accquireItems", done, [&list](Change&) {
    return eachItemEntry(list, -kMaxCount, [](long long itemid, long long num, const nlohmann::json&) {
      return accquireItem(itemid, num);
    });
  });
}

void LocalRequestHandler::syncItems(const nlohmann::json& list, Done done) {
  run("syncItems", done, [&list](Change&) {
    return eachItemEntry(list, 0, [](long long itemid, long long num, const nlohmann::json& entry) {
      std::optional<std::string> state;
      // A state that is not text is treated as not given, so the row keeps its own state or a new
      // row gets the default one.
      if (auto it = entry.find("state"); it != entry.end() && it->is_string()) state = it->get<std::string>();
      return syncItem(itemid, num, state);
    });
  });
}

void LocalRequestHandler::costItem(long long itemid, long long num, Done done) {
  run("costItem", done, [itemid, num](Change&) {
    checkItemId(itemid);
    checkCount(num, 0);
    const PUser user = currentUser();
    nlohmann::json items = nlohmann::json::array();
    std::optional<PItem> row = PItem::findFirst("itemid = ? and puser_id = ?", itemAndPlayer(itemid, *user.id));
    if (row) {
      // Taking more than is owned stops at 0 here instead of being refused as in accquireItem: 3
      // owned and 5 taken leaves 0. If the player has no row of the item, the operation succeeds
      // with an empty list.
      row->num = std::max<std::int64_t>(0LL, row->num.value_or(0) - num);
      save(*row);
      items.push_back(row->toJson());
    }
    return itemsAnswer(*user.id, std::move(items));
  });
}

void LocalRequestHandler::buy(long long itemid, long long num, Done done) {
  run("buy", done, [itemid, num](Change& change) {
    checkItemId(itemid);
    // A purchase of fewer than one item is refused.
    checkCount(num, 1);
    auto conf = busfunc::getItemConfByItemid(itemid);
    // A negative price would pay gold out to the buyer, as the total is subtracted below, so it is
    // refused along with an item that has no price.
    if (!conf || !conf->has("price") || conf->number("price") < 0) {
      throw Refused{Request::ERR_BAD_ARGUMENT, fmt::format("参数错误: 物品{}", itemid)};
    }
    const long long price = conf->number("price");
    // Dividing the limit tests price * num > kMaxCount without doing a multiplication that could
    // overflow. The test for a price above 0 keeps a free item from dividing by zero.
    if (price > 0 && num > kMaxCount / price) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误: 数量"};
    const long long total = price * num;
    if (total > goldOwned()) return Request::failure(Request::ERR_GOLD_SHORT, "元宝不足");
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    // If the stored gold turns out to be less than the total, the second call throws and the item
    // added by the first is rolled back with it.
    answer["items"] = nlohmann::json::array({accquireItem(itemid, num), accquireItem(kItemGold, -total)});
    // Waiting for the commit keeps refused or rolled-back purchases out of the analytics.
    change.onCommit.push_back([itemid, num, total] {
      analyticsLink().bonusDaoju(std::to_string(itemid), num, static_cast<double>(total), AnalyticsLink::BUY_DAOJU);
      analyticsLink().buyDaoju(itemid, num, total);
    });
    change.afterAnswer.push_back([itemid, num] {
      uifunc::dispatchEvent("EVT_ON_BUY_DAOJU", nlohmann::json{{"itemid", itemid}, {"num", num}});
    });
    return Request::success(std::move(answer));
  });
}

// Gold and the piece change together: a refusal or a failed write leaves both.
void LocalRequestHandler::buyHuanzhuangItem(long long itemid, Done done) {
  run("buyHuanzhuangItem", done, [itemid](Change&) {
    checkItemId(itemid);
    const long long slot = busfunc::getEquipSlotId(itemid);
    auto conf = busfunc::getItemConfByItemid(itemid);
    // Just these two equipment slots are sold this way; an item of another slot is refused even
    // when it has a price.
    if ((slot != 101015 && slot != 101016) || !conf || conf->number("price") < 0) {
      throw Refused{Request::ERR_BAD_ARGUMENT, fmt::format("参数错误: 物品{}", itemid)};
    }
    // A piece is owned once, so a second purchase is refused before gold is taken. syncItem below
    // then sets the count to 1 instead of adding to it.
    if (CurUser && CurUser->hasItem(itemid)) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误: 已拥有"};
    const long long price = conf->number("price");
    if (price > goldOwned()) return Request::failure(Request::ERR_GOLD_SHORT, "元宝不足");
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    nlohmann::json gold = accquireItem(kItemGold, -price);
    answer["items"] = nlohmann::json::array({syncItem(itemid, 1, std::nullopt), std::move(gold)});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::buyDaojus(const nlohmann::json& list, long long price, Done done) {
  run("buyDaojus", done, [&list, price](Change& change) {
    if (!list.is_array()) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误"};
    checkCount(price, 0);
    // The whole list is checked and copied here before the first row is written. The price is for
    // the pack as a whole and is taken once, whatever the number of entries.
    std::vector<std::pair<long long, long long>> entries;
    for (const nlohmann::json& entry : list) {
      if (!entry.is_object()) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误"};
      entries.emplace_back(itemIdArg(entry.value("itemid", nlohmann::json())),
                           countArg(entry.value("num", nlohmann::json()), 1));
    }
    if (price > goldOwned()) return Request::failure(Request::ERR_GOLD_SHORT, "元宝不足");
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    nlohmann::json items = nlohmann::json::array();
    // accquireItem reads the row anew on each turn, so an item listed twice adds up: entries of 2
    // and 3 raise the count by 5.
    for (const auto& [itemid, num] : entries) items.push_back(accquireItem(itemid, num));
    items.push_back(accquireItem(kItemGold, -price));
    answer["items"] = std::move(items);
    change.onCommit.push_back([entries, list, price] {
      for (const auto& [itemid, num] : entries) {
        // The pack's full price is reported with each of its items, not a share of it.
        analyticsLink().bonusDaoju(std::to_string(itemid), num, static_cast<double>(price),
                                   AnalyticsLink::BUY_DAOJUPACK);
      }
      analyticsLink().buyDaojuPack(list, price);
    });
    return Request::success(std::move(answer));
  });
}

// --- unlocks --------------------------------------------------------------------------------------------

void LocalRequestHandler::unlockGamemodeByGold(int gamemode, Done done) {
  run("unlockGamemodeByGold", done, [gamemode](Change& change) {
    auto conf = jxUtils::guankaConf(gamemode);
    if (!conf) {
      qv::log::error("Guanka Conf not found!!!", gamemode);
      throw Refused{Request::ERR_UNKNOWN_GUANKA, "关卡不存在"};
    }
    const long long price = conf->gold2unlock();
    // A price of -1 means the mode is not for sale.
    if (price < 0) return Request::failure(Request::ERR_NOT_FOR_SALE, "该关卡不可购买");
    if (price > goldOwned()) return Request::failure(Request::ERR_GOLD_SHORT, "元宝不足");
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    // The payment and the unlocked level are two rows of one transaction: if the level's row
    // cannot be saved, the gold comes back with the rollback.
    answer["items"] = nlohmann::json::array({accquireItem(kItemGold, -price)});
    answer["guankas"] = nlohmann::json::array(
        {guankaByGamemode(gamemode, [](PGuanka& row, const GuankaiosConf&) { row.unlocked = 1; })});
    const long long guankaItemId = conf->id();
    const std::string name = conf->ename();
    // The closure holds copies of the id, name and price, so it does not depend on the body's
    // local variables, which are gone when it runs. The switch is set here so that it marks
    // unlocks that were committed.
    change.onCommit.push_back([guankaItemId, name, price] {
      analyticsLink().recordGuankaUnlockMode(name, "byGold");
      analyticsLink().buyGuanka(guankaItemId, price);
      GlobalSwitch::set(fmt::format("kGuankaUnlockedByGold_{}", guankaItemId), true);
    });
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::unlockGamemode(int gamemode, bool flag, Done done) {
  run("unlockGamemode", done, [gamemode, flag](Change& change) {
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    answer["guankas"] =
        nlohmann::json::array({guankaByGamemode(gamemode, [flag, &change](PGuanka& row, const GuankaiosConf& conf) {
          // The unlock is recorded when the level really goes from locked to unlocked. Calling
          // again with true on an open level records nothing, and false locks the level without a
          // record.
          if (row.unlocked.value_or(0) == 0 && flag) {
            const std::string name = conf.ename();
            change.onCommit.push_back([name] { analyticsLink().recordGuankaUnlockMode(name, "byHand"); });
          }
          row.unlocked = flag ? 1 : 0;
        })});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::unlockGodness(int gamemode, bool flag, Done done) {
  run("unlockGodness", done, [gamemode, flag](Change&) {
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    // godUnlocked is a flag of its own: setting or clearing it leaves the level's unlocked flag as
    // it is.
    answer["guankas"] = nlohmann::json::array(
        {guankaByGamemode(gamemode, [flag](PGuanka& row, const GuankaiosConf&) { row.godUnlocked = flag ? 1 : 0; })});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::unlockGamemodeByGuankaId(long long guankaItemId, bool flag, Done done) {
  // Changes the same flag as unlockGamemode but finds the level by its item id, and queues no
  // analytics record.
  run("unlockGamemodeByGuankaId", done, [guankaItemId, flag](Change&) {
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    answer["guankas"] = nlohmann::json::array(
        {guankaByItemid(guankaItemId, [flag](PGuanka& row, const GuankaiosConf&) { row.unlocked = flag ? 1 : 0; })});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::unlockGodnessByGuankaId(long long guankaItemId, bool flag, Done done) {
  run("unlockGodnessByGuankaId", done, [guankaItemId, flag](Change&) {
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    answer["guankas"] = nlohmann::json::array(
        {guankaByItemid(guankaItemId, [flag](PGuanka& row, const GuankaiosConf&) { row.godUnlocked = flag ? 1 : 0; })});
    return Request::success(std::move(answer));
  });
}

// --- character cards ------------------------------------------------------------------------------------

void LocalRequestHandler::unlockCharIllustrated(long long cardItemId, Done done) {
  run("unlockCharIllustrated", done, [cardItemId](Change&) {
    // Whole-number division leaves the leading three digits: 102003001 gives 102 and passes,
    // 101003001 gives 101 and is refused although it is a valid item id.
    if (cardItemId / 1000000 != 102)
      throw Refused{Request::ERR_BAD_ARGUMENT, fmt::format("参数错误: 物品{}", cardItemId)};
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    // The count is set to 1, so unlocking the same card twice still leaves one card.
    nlohmann::json row = syncItem(cardItemId, 1, std::nullopt);
    row["delta"] = 1;
    answer["items"] = nlohmann::json::array({std::move(row)});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::claimIllustratedReward(long long cardItemId, Done done) {
  run("claimIllustratedReward", done, [cardItemId](Change& change) {
    // The leading digits are tested before the cast, which also guarantees that the id fits into
    // an int.
    auto card = cardItemId / 1000000 == 102
                    ? ConfigManager::getInstance().getIllustratedConfById(static_cast<int>(cardItemId))
                    : nullptr;
    if (!card) throw Refused{Request::ERR_BAD_ARGUMENT, fmt::format("参数错误: 物品{}", cardItemId)};
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    std::optional<PItem> found = PItem::findFirst("itemid = ? and puser_id = ?", itemAndPlayer(cardItemId, *user.id));
    PItem row;
    if (found) {
      row = std::move(*found);
    } else {
      row.itemid = cardItemId;
      row.puser_id = user.id;
    }
    // The claim is kept as the state of the card's own row, with a count of 1 even if the player
    // had no row for it. Saving it together with the reward means that neither is stored without
    // the other.
    row.state = kClaimedState;
    row.num = 1;
    save(row);
    nlohmann::json items = nlohmann::json::array({row.toJson()});
    // A card without a reward item, or with a reward count of 0, can still be claimed; the answer
    // then holds the card's row alone.
    if (card->rewardItemId() > 0 && card->num() > 0) items.push_back(accquireItem(card->rewardItemId(), card->num()));
    answer["items"] = std::move(items);
    change.afterAnswer.push_back([] { uifunc::dispatchEvent("EVT_CLAIM_ILLUSTRATION_REWARD"); });
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandler::clearLevelDataNM(int gamemode, Done done) {
  run("clearLevelDataNM", done, [gamemode](Change&) {
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    // The empty text is the same form storeSavedGame writes when it is given null. The best score
    // is a separate column and stays.
    answer["guankas"] = nlohmann::json::array(
        {guankaByGamemode(gamemode, [](PGuanka& row, const GuankaiosConf&) { row.savedNm = ""; })});
    return Request::success(std::move(answer));
  });
}

// Answers success with an empty object straight away; run is not used, so no transaction is
// opened.
void LocalRequestHandler::migrateData(Done done) {
  qv::log::warn("migrateData - do nothing");
  if (done) done(Request::success(nlohmann::json::object()));
}

void LocalRequestHandler::migrateKtplayData(Done done) {
  qv::log::warn("migrateKtplayData - do nothing");
  if (done) done(Request::success(nlohmann::json::object()));
}

// --- saved games -------------------------------------------------------------------------------------------

namespace {

long long bestOf(const nlohmann::json& saved) { return savedGameShape::score(saved, "bestscore"); }

// The weekly saves keep the beginTS of the game already stored, or stamp the
// first save with the server time.
nlohmann::json stampWeekly(const nlohmann::json& saved, const std::optional<std::string>& storedText) {
  // Works on a copy, whose beginTS is replaced in both branches: a value sent along with the new
  // save is not used. If the stored game began at 1000, later saves of it keep 1000 however late
  // they come.
  nlohmann::json game = saved;
  std::optional<nlohmann::json> stored =
      mGuanka::decodeSaved(storedText ? nlohmann::json(*storedText) : nlohmann::json());
  if (stored && stored->contains("beginTS") && (*stored)["beginTS"].is_number()) {
    game["beginTS"] = (*stored)["beginTS"];
  } else {
    game["beginTS"] = TimeService::getServerTime();
  }
  return game;
}

}  // namespace

LocalRequestHandler::Response LocalRequestHandler::storeSavedGame(long long guankaItemId, const nlohmann::json& saved,
                                                                  const SavedColumn& column) {
  // Null is a valid argument and means that the saved game is cleared, so the shape check is
  // skipped for it.
  if (!saved.is_null()) checkSavedGame(saved);
  // Filled inside the change below and used again for the answer, so the caller receives the
  // weekly beginTS that was actually stored.
  nlohmann::json stored;
  nlohmann::json row = guankaByItemid(guankaItemId, [&](PGuanka& level, const GuankaiosConf&) {
    // The column description carries pointers to members, which lets one body serve the three
    // kinds of save: they name the text and the best score to change in this row.
    std::optional<std::string>& text = level.*column.text;
    // The weekly stamp has to be taken before the next line overwrites the old text, since the
    // beginTS to keep is read from it.
    if (!saved.is_null()) stored = column.weekly ? stampWeekly(saved, text) : saved;
    text = stored.is_null() ? std::string() : stored.dump();
    std::optional<std::int64_t>& best = level.*column.best;
    // The best score does not go down: with 500 stored, a game whose best is 300 leaves 500.
    best = std::max<std::int64_t>(bestOf(saved), best.value_or(0));
  });
  // The answer carries the stored game as a record: the player's level
  // record takes it as it is instead of decoding the text again.
  if (!stored.is_null()) row[column.name] = std::move(stored);
  // The player's id is read from the level row just written, which spares this frequent operation
  // a separate read of the player.
  nlohmann::json answer = body(row.value("puser_id", std::int64_t{-1}));
  answer["guankas"] = nlohmann::json::array({std::move(row)});
  return Request::success(std::move(answer));
}

void LocalRequestHandler::saveGameDataNM(long long guankaItemId, const nlohmann::json& saved, Done done) {
  waitForDisk();
  run("saveGameDataNM", done, [guankaItemId, &saved](Change&) {
    // The last value turns the weekly stamp off, so this game is stored as it was given.
    return storeSavedGame(guankaItemId, saved, {"savedNm", &PGuanka::savedNm, &PGuanka::hisBestScoreNm, false});
  });
}

void LocalRequestHandler::saveGameDataWkNormal(long long guankaItemId, const nlohmann::json& saved, Done done) {
  waitForDisk();
  run("saveGameDataWkNormal", done, [guankaItemId, &saved](Change&) {
    // The weekly normal game has its own text and best score, apart from those of the weekly skill
    // game, so saving one leaves the other's progress alone.
    return storeSavedGame(guankaItemId, saved,
                          {"savedWkNormal", &PGuanka::savedWkNormal, &PGuanka::wkyBestScoreNm, true});
  });
}

void LocalRequestHandler::saveGameDataWkSkill(long long guankaItemId, const nlohmann::json& saved, Done done) {
  waitForDisk();
  run("saveGameDataWkSkill", done, [guankaItemId, &saved](Change&) {
    return storeSavedGame(guankaItemId, saved,
                          {"savedWkSkill", &PGuanka::savedWkSkill, &PGuanka::wkyBestScoreSk, true});
  });
}
