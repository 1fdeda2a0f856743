#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/net/RequestHandler.h"

class PUser;
class PGuanka;
class GuankaiosConf;

// The local request handler: carries out the Request operations on the local
// database and is the only writer of player rows. Every operation is all or
// nothing: its rows are written in one transaction, and a failure (a refused
// argument, a short purse, an unknown level, a write that SQLite refuses)
// leaves the database and CurUser as they were and answers failure with an
// error record. Every operation answers before it returns.
//
// This class holds registration and resume, level rows, items, purchases
// with gold, unlocks and the three saving operations. A saved game lives in
// the player's level row (PGuanka: savedNm for normal and princess games,
// savedWkNormal, savedWkSkill), as JSON text; its layout may be null, the
// layout a replay dropped. LocalRequestHandlerV1 adds the score reports,
// the weekly games, check-in and the key-value store.
class LocalRequestHandler : public RequestHandler {
 public:
  // Largest count, price or amount an operation accepts.
  static constexpr long long kMaxCount = 1000000000LL;

  void fastRegister(Done done) override;
  void resumePlay(Done done) override;
  void addGuankas(Done done) override;
  void accquireItems(const nlohmann::json& items, Done done) override;
  void syncItems(const nlohmann::json& items, Done done) override;
  void buy(long long itemid, long long num, Done done) override;
  void buyDaojus(const nlohmann::json& items, long long price, Done done) override;
  void costItem(long long itemid, long long num, Done done) override;
  void buyHuanzhuangItem(long long itemid, Done done) override;
  void unlockGamemodeByGold(int gamemode, Done done) override;
  void unlockGamemode(int gamemode, bool flag, Done done) override;
  void unlockGodness(int gamemode, bool flag, Done done) override;
  void unlockGamemodeByGuankaId(long long guankaItemId, bool flag, Done done) override;
  void unlockGodnessByGuankaId(long long guankaItemId, bool flag, Done done) override;
  void unlockCharIllustrated(long long cardItemId, Done done) override;
  void claimIllustratedReward(long long cardItemId, Done done) override;
  void clearLevelDataNM(int gamemode, Done done) override;
  void migrateData(Done done) override;
  void migrateKtplayData(Done done) override;

  void saveGameDataNM(long long guankaItemId, const nlohmann::json& saved, Done done) override;
  void saveGameDataWkNormal(long long guankaItemId, const nlohmann::json& saved, Done done) override;
  void saveGameDataWkSkill(long long guankaItemId, const nlohmann::json& saved, Done done) override;

 protected:
  // What one operation does besides its rows: actions that run once the rows
  // are committed (before the answer), and actions that run after the answer
  // has been merged and the caller's callback has run.
  struct Change {
    std::vector<std::function<void()>> onCommit;
    std::vector<std::function<void()>> afterAnswer;
  };
  using Body = std::function<nlohmann::json(Change&)>;

  // An operation refused before anything is kept: answered as failure.
  struct Refused {
    int errcode;
    std::string errmsg;
  };

  // Runs `body` in one transaction and answers with what it gives (a
  // response record). A Refused, a failed write or a refused query rolls the
  // transaction back and answers failure; a broken invariant rolls back and
  // goes on up.
  void run(const char* op, const Done& done, const Body& body);

  // --- shared row steps (throw Refused / a write failure) ---
  // The current player row; its absence is a broken invariant.
  static PUser currentUser();
  // The level row of the level item id (made with the defaults when missing),
  // changed by `change`, saved; gives its stored values. A stored row writes
  // only the columns that changed. The form with a player row uses that row
  // instead of reading the current player again.
  static nlohmann::json guankaByItemid(long long guankaItemId,
                                       const std::function<void(PGuanka&, const GuankaiosConf&)>& change = {});
  static nlohmann::json guankaByItemid(const PUser& user, long long guankaItemId,
                                       const std::function<void(PGuanka&, const GuankaiosConf&)>& change);
  // The configuration row of a level item id; refused when there is none.
  static std::shared_ptr<const GuankaiosConf> guankaConf(long long guankaItemId);
  // The level row `found` (or a new one of the player `userId` when none),
  // changed, saved and given as above.
  static nlohmann::json changeGuanka(std::optional<PGuanka> found, std::int64_t userId, const GuankaiosConf& conf,
                                     const std::function<void(PGuanka&, const GuankaiosConf&)>& change);
  // Where a game type keeps its saved game in the level row: the column's
  // name, the column, its best score, and whether it is a weekly game
  // (stamped with the beginTS of its week).
  struct SavedColumn {
    const char* name;
    std::optional<std::string> PGuanka::*text;
    std::optional<std::int64_t> PGuanka::*best;
    bool weekly;
  };
  // Stores a saved game (null drops it) in its column of the level row and
  // keeps the larger best; answers with the row, whose column holds the
  // stored game as a record.
  static Response storeSavedGame(long long guankaItemId, const nlohmann::json& saved, const SavedColumn& column);
  // The rows of every level of the game data (made where missing; the
  // tutorial's made unlocked), as guankaByItemid gives them.
  static nlohmann::json allGuankaRows();
  // Answers an operation on a list of items [{itemid, num, ...}]: `apply`
  // carries out one entry (its item id, its count of at least `minCount` and
  // the entry itself) and gives the item's row; the answer holds the rows
  // under "items". A list that is not one, or an entry that is not a record,
  // is refused.
  static Response eachItemEntry(
      const nlohmann::json& list, long long minCount,
      const std::function<nlohmann::json(long long itemid, long long num, const nlohmann::json& entry)>& apply);
  // The success answer of an item operation: the player and the item rows.
  static Response itemsAnswer(long long userId, nlohmann::json items);
  static nlohmann::json guankaByGamemode(int gamemode,
                                         const std::function<void(PGuanka&, const GuankaiosConf&)>& change = {});
  // Adds `amount` to the default-state row of the item; gives the row plus delta.
  static nlohmann::json accquireItem(long long itemid, long long amount);
  // Sets the item's count (and state when given); gives the row plus delta.
  static nlohmann::json syncItem(long long itemid, long long count, const std::optional<std::string>& state);
  template <class Row>
  static void save(Row& row);
  // Writes one pair of the settings table within the operation's transaction.
  static void storeSetting(const std::string& key, const nlohmann::json& value);

  // Argument checks.
  static long long itemIdArg(const nlohmann::json& value);
  static long long countArg(const nlohmann::json& value, long long min);
  static void checkItemId(long long itemid);
  static void checkCount(long long count, long long min);
  static void checkSavedGame(const nlohmann::json& saved);

  static nlohmann::json body(long long id);
  // CurUser's gold.
  static long long goldOwned();

 private:
  void replaceCurUser(Change& change);
};
