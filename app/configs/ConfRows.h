/*
 * Gives the game-data tables thin typed classes over ConfRow. A class's kFields list decides which
 * JSON keys survive construction: the constructor hands the object and the list to the base, which
 * checks the id, throws BadRow if it is unusable, and copies the listed fields that hold a value.
 * Accessors then look a kept field up by name at the time of the call. An accessor whose name is
 * missing from the list gives its default without an error, so list and accessors must change
 * together.
 */
#pragma once

// The row classes of the game-data tables, one per table. Each keeps the
// fields it lists (in this order) and offers typed reads of them; a number
// that is absent reads as 0 (or -1 where -1 means none), a text as "".

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/configs/ConfRow.h"

// Expects the class to declare kFields, which the constructor passes to the base. It is explicit,
// so a JSON value does not silently turn into a row. The macro is undefined at the end of the
// header to keep the name away from includers.
#define PALACE_CONF_ROW_CTOR(Cls) \
  explicit Cls(const nlohmann::json& object) : ConfRow(object, kFields) {}

// Power-up item (101 001 xxx).
class DaojuiosConf : public ConfRow {
 public:
  // The array size must follow the list. Too small a size fails to compile, while too large a one
  // leaves empty names at the end, which would then be looked up in the object as the key "".
  static constexpr std::array<std::string_view, 9> kFields = {"id",     "name", "icon",       "ename",      "price",
                                                              "price3", "desc", "shortename", "instruction"};
  PALACE_CONF_ROW_CTOR(DaojuiosConf)
  std::string name() const { return text("name"); }
  // Text accessors return a fresh string, so a pointer from c_str() on the unnamed result is gone
  // at the end of the statement.
  std::string icon() const { return text("icon"); }
  std::string ename() const { return text("ename"); }
  // A missing price, a price stored as text and a stored 0 all read as 0; has("price") shows
  // whether the field was kept.
  int price() const { return integer("price"); }
  // Read on its own, with no fallback to price: a row with price 5 and no price3 gives 5 and 0.
  int price3() const { return integer("price3"); }
  std::string desc() const { return text("desc"); }
  std::string shortename() const { return text("shortename"); }
  std::string instruction() const { return text("instruction"); }
};

// Second copy of the power-up items; nothing reads it.
class DaojuandroidConf : public DaojuiosConf {
 public:
  using DaojuiosConf::DaojuiosConf;
};

// Consumable (gold), 101 003 xxx.
class ConsumableConf : public ConfRow {
 public:
  // A key outside this list, such as a price, is dropped on construction, so has("price") is false
  // here even if the table's object carries one.
  static constexpr std::array<std::string_view, 4> kFields = {"id", "name", "icon", "ename"};
  PALACE_CONF_ROW_CTOR(ConsumableConf)
  std::string name() const { return text("name"); }
  std::string icon() const { return text("icon"); }
  std::string ename() const { return text("ename"); }
};

// The level configuration row of one game mode, 101004000 + mode.
class GuankaiosConf : public ConfRow {
 public:
  // Lookups go by name, so the order of this list does not affect what the accessors return.
  static constexpr std::array<std::string_view, 31> kFields = {"id",
                                                               "prevMode",
                                                               "nextMode",
                                                               "nextModes",
                                                               "godnessScore",
                                                               "cnName",
                                                               "ename",
                                                               "music",
                                                               "gamemode",
                                                               "unlockscore",
                                                               "rankIdNm",
                                                               "rankIdWkNormal",
                                                               "rankIdWkSkill",
                                                               "rankIdLg",
                                                               "supportKillGod",
                                                               "gongdian",
                                                               "imgBig",
                                                               "intro",
                                                               "charUnlockedDesc",
                                                               "charLockedDesc",
                                                               "unlockIntro",
                                                               "gold2unlock",
                                                               "godimage",
                                                               "hasLenggong",
                                                               "hasWeekyNormal",
                                                               "hasWeekySkill",
                                                               "hasGodness",
                                                               "rankIdNmKT",
                                                               "rankIdLgKT",
                                                               "hasIllustration",
                                                               "lgOrder"};
  // Uses this class's own list. A derived class with another list goes through the protected
  // constructor below instead.
  PALACE_CONF_ROW_CTOR(GuankaiosConf)
  int prevMode() const { return integer("prevMode", -1); }
  // The default of -1 keeps a missing mode apart from a stored 0. A null or false in the table is
  // dropped on construction and so also gives -1.
  int nextMode() const { return integer("nextMode", -1); }
  // Builds a new vector on each call, so take it once into a variable before using begin() and
  // end(); iterators from two calls belong to different vectors. A single number instead of an
  // array gives an empty list.
  std::vector<int> nextModes() const { return integers("nextModes"); }
  int godnessScore() const { return integer("godnessScore"); }
  std::string cnName() const { return text("cnName"); }
  std::string ename() const { return text("ename"); }
  std::string music() const { return text("music"); }
  // Comes from the row's own field and is not derived from the id, so nothing here makes the two
  // agree.
  int gamemode() const { return integer("gamemode"); }
  int unlockscore() const { return integer("unlockscore"); }
  // An id must be stored as text in the table; one written as a number reads as "".
  std::string rankIdNm() const { return text("rankIdNm"); }
  std::string rankIdWkNormal() const { return text("rankIdWkNormal"); }
  std::string rankIdWkSkill() const { return text("rankIdWkSkill"); }
  std::string rankIdLg() const { return text("rankIdLg"); }
  // Set by the number 1 alone: a missing field, true, 2 or "1" reads as not set. The has... flags
  // below follow the same rule.
  bool supportKillGod() const { return flag("supportKillGod"); }
  std::string gongdian() const { return text("gongdian"); }
  std::string imgBig() const { return text("imgBig"); }
  std::string intro() const { return text("intro"); }
  std::string charUnlockedDesc() const { return text("charUnlockedDesc"); }
  std::string charLockedDesc() const { return text("charLockedDesc"); }
  std::string unlockIntro() const { return text("unlockIntro"); }
  // Here -1 means the row has no such field, while 0 is a stored value, so test for a negative
  // result before using it as an amount.
  int gold2unlock() const { return integer("gold2unlock", -1); }
  std::string godimage() const { return text("godimage"); }
  bool hasLenggong() const { return flag("hasLenggong"); }
  bool hasWeekyNormal() const { return flag("hasWeekyNormal"); }
  bool hasWeekySkill() const { return flag("hasWeekySkill"); }
  bool hasGodness() const { return flag("hasGodness"); }
  // Independent of rankIdNm: when this field is missing the result is "", not the other id.
  std::string rankIdNmKT() const { return text("rankIdNmKT"); }
  std::string rankIdLgKT() const { return text("rankIdLgKT"); }
  bool hasIllustration() const { return flag("hasIllustration"); }
  // Rows without the field share the value 0, so an ascending sort puts them ahead of rows
  // numbered from 1.
  int lgOrder() const { return integer("lgOrder"); }

 protected:
  // Lets a derived class supply its own field list. Static members are not virtual, so the public
  // constructor above would keep using the list of this class whatever the derived one declares.
  GuankaiosConf(const nlohmann::json& object, std::span<const std::string_view> fields) : ConfRow(object, fields) {}
};

// Second copy of the levels (without nextModes); nothing reads it.
class GuankaandroidConf : public GuankaiosConf {
 public:
  // Hides the list of the base class. The inherited nextModes() still compiles, but gives an empty
  // list here even if the object has that key, because the field is not kept.
  static constexpr std::array<std::string_view, 30> kFields = {"id",
                                                               "prevMode",
                                                               "nextMode",
                                                               "godnessScore",
                                                               "cnName",
                                                               "ename",
                                                               "music",
                                                               "gamemode",
                                                               "unlockscore",
                                                               "rankIdNm",
                                                               "rankIdWkNormal",
                                                               "rankIdWkSkill",
                                                               "rankIdLg",
                                                               "supportKillGod",
                                                               "gongdian",
                                                               "imgBig",
                                                               "intro",
                                                               "charUnlockedDesc",
                                                               "charLockedDesc",
                                                               "unlockIntro",
                                                               "gold2unlock",
                                                               "godimage",
                                                               "hasLenggong",
                                                               "hasWeekyNormal",
                                                               "hasWeekySkill",
                                                               "hasGodness",
                                                               "rankIdNmKT",
                                                               "rankIdLgKT",
                                                               "hasIllustration",
                                                               "lgOrder"};
  // kFields names the thirty-entry list of this class, which is why the constructor is written out
  // instead of inherited.
  explicit GuankaandroidConf(const nlohmann::json& object) : GuankaiosConf(object, kFields) {}
};

// God-mode item, 101 005 xxx; its id minus 1000 is its level's id.
class ShenmoConf : public ConfRow {
 public:
  // For example, id 101005003 minus 1000 is 101004003, the level row of mode 3. No method here
  // does this subtraction; it is left to the caller.
  static constexpr std::array<std::string_view, 3> kFields = {"id", "name", "ename"};
  PALACE_CONF_ROW_CTOR(ShenmoConf)
  std::string name() const { return text("name"); }
  std::string ename() const { return text("ename"); }
};

// Ending, 101 006 xxx.
class JiejuConf : public ConfRow {
 public:
  // The names index, key and date are plain data of the row; the row is still identified by id
  // alone.
  static constexpr std::array<std::string_view, 9> kFields = {"id",  "name", "gamemode", "index", "charname",
                                                              "key", "word", "date",     "story"};
  PALACE_CONF_ROW_CTOR(JiejuConf)
  std::string name() const { return text("name"); }
  int gamemode() const { return integer("gamemode"); }
  int index() const { return integer("index"); }
  std::string charname() const { return text("charname"); }
  // A number in this table, whereas ChengjiuConf and MoshenConf read a field of the same name as
  // text. A text stored here would read as 0.
  int key() const { return integer("key"); }
  std::string word() const { return text("word"); }
  // Returned exactly as the table spells it, without parsing or checking it as a date.
  std::string date() const { return text("date"); }
  std::string story() const { return text("story"); }
};

// Control item (goddess unlocks), 101 007 xxx.
class CtrlConf : public ConfRow {
 public:
  // Has the same three fields as ShenmoConf and VirtualConf, but being a separate type it cannot
  // be passed where a row of those tables is expected.
  static constexpr std::array<std::string_view, 3> kFields = {"id", "name", "ename"};
  PALACE_CONF_ROW_CTOR(CtrlConf)
  std::string name() const { return text("name"); }
  std::string ename() const { return text("ename"); }
};

// Virtual item (mode unlocks), 101 008 xxx.
class VirtualConf : public ConfRow {
 public:
  static constexpr std::array<std::string_view, 3> kFields = {"id", "name", "ename"};
  PALACE_CONF_ROW_CTOR(VirtualConf)
  std::string name() const { return text("name"); }
  std::string ename() const { return text("ename"); }
};

// Achievement, 101 009 xxx.
class ChengjiuConf : public ConfRow {
 public:
  // key and progressKey are separate fields, and neither stands in for the other when one is
  // missing.
  static constexpr std::array<std::string_view, 7> kFields = {"id",  "name",        "icon", "desc",
                                                              "key", "progressKey", "count"};
  PALACE_CONF_ROW_CTOR(ChengjiuConf)
  std::string name() const { return text("name"); }
  std::string icon() const { return text("icon"); }
  std::string desc() const { return text("desc"); }
  std::string key() const { return text("key"); }
  // The settings key of the progress counter, or the text "nil" for none.
  std::string progressKey() const { return text("progressKey"); }
  // Gives 0 when the field is missing, so check it before dividing a progress value by it.
  int count() const { return integer("count"); }
};

// Floor of the demon tower, 101 010 xxx.
class MoshenConf : public ConfRow {
 public:
  // The two order fields and the two level item ids are kept side by side; this class does not
  // choose between them.
  static constexpr std::array<std::string_view, 11> kFields = {
      "id",           "name",           "key",           "iOSOrder",      "androidOrder", "callback",
      "guankaItemId", "smGuankaItemId", "duibai_moshen", "duibai_gongju", "duilian"};
  PALACE_CONF_ROW_CTOR(MoshenConf)
  std::string name() const { return text("name"); }
  std::string key() const { return text("key"); }
  // The caller picks this or androidOrder to suit its platform; a missing one reads as 0 and does
  // not borrow the other.
  int iOSOrder() const { return integer("iOSOrder"); }
  int androidOrder() const { return integer("androidOrder"); }
  // Only a text from the table: nothing in this class resolves it to a function or checks that it
  // names one.
  std::string callback() const { return text("callback"); }
  // A result of 0 means that the row names no level item, so test it before a lookup by id.
  int guankaItemId() const { return integer("guankaItemId"); }
  int smGuankaItemId() const { return integer("smGuankaItemId"); }
  std::string duibai_moshen() const { return text("duibai_moshen"); }
  std::string duibai_gongju() const { return text("duibai_gongju"); }
  std::string duilian() const { return text("duilian"); }
};

// God-killer payouts of one mode, 101011000 + mode.
class GodkillerConf : public ConfRow {
 public:
  // Order matters in this list, because god(n) finds its field by position. god1 must stay at
  // index 2 with the rest following in sequence; a name inserted ahead of them would shift the
  // payouts without a compile error.
  static constexpr std::array<std::string_view, 27> kFields = {
      "id",    "gamemode", "god1",  "god2",  "god3",  "god4",  "god5",  "god6",  "god7",
      "god8",  "god9",     "god10", "god11", "god12", "god13", "god14", "god15", "god16",
      "god17", "god18",    "god19", "god20", "god21", "god22", "god23", "god24", "god25"};
  PALACE_CONF_ROW_CTOR(GodkillerConf)
  int gamemode() const { return integer("gamemode"); }
  // Gold paid for the n-th god tile removed (n from 1 to 25); 0 outside.
  int god(int n) const {
    // Checked before the cast to size_t, which would turn a negative n into a huge index. The
    // upper limit matches the list: n = 25 reaches index 26, the last of 27 entries.
    if (n < 1 || n > 25) return 0;
    // Skips id and gamemode: n = 1 reads kFields[2], which is "god1", and n = 7 reads kFields[8],
    // "god7". A field missing from the row also gives 0.
    return integer(kFields[static_cast<std::size_t>(n) + 1]);
  }
};

// Leaderboard, 101 012 xxx (nothing reads its fields).
class RankConf : public ConfRow {
 public:
  // isGlobal, gameHelpKey and clsRanksManager are kept without an accessor, and can be reached
  // through field() or data().
  static constexpr std::array<std::string_view, 6> kFields = {"id",          "title",           "isGlobal",
                                                              "gameHelpKey", "clsRanksManager", "ename"};
  PALACE_CONF_ROW_CTOR(RankConf)
  std::string title() const { return text("title"); }
  std::string ename() const { return text("ename"); }
};

// Leaderboard ids and icons of one mode, 101 013 xxx.
class RankdataConf : public ConfRow {
 public:
  // Several names also occur in GuankaiosConf, but these values come from this table's own rows
  // and nothing here compares the two.
  static constexpr std::array<std::string_view, 14> kFields = {
      "id",     "cnName", "gamemode", "rankIdNm",     "rankIdLg",    "rankIdPr", "rankIdWkNormal", "rankIdWkSkill",
      "iconPr", "iconNm", "iconLg",   "iconWkNormal", "iconWkSkill", "order"};
  PALACE_CONF_ROW_CTOR(RankdataConf)
  std::string cnName() const { return text("cnName"); }
  int gamemode() const { return integer("gamemode"); }
  std::string rankIdNm() const { return text("rankIdNm"); }
  std::string rankIdLg() const { return text("rankIdLg"); }
  std::string rankIdPr() const { return text("rankIdPr"); }
  std::string rankIdWkNormal() const { return text("rankIdWkNormal"); }
  std::string rankIdWkSkill() const { return text("rankIdWkSkill"); }
  // The icon texts are separate from the rankId texts, so a row may have one without the other;
  // each missing one reads as "".
  std::string iconPr() const { return text("iconPr"); }
  std::string iconNm() const { return text("iconNm"); }
  std::string iconLg() const { return text("iconLg"); }
  std::string iconWkNormal() const { return text("iconWkNormal"); }
  std::string iconWkSkill() const { return text("iconWkSkill"); }
  // Rows are not sorted by this value here; a caller that needs the order has to sort by it.
  int order() const { return integer("order"); }
};

// Check-in day reward, 101 014 xxx.
class CheckinrewardConf : public ConfRow {
 public:
  // The item given is named by itemid, while id identifies the reward row itself, so the two must
  // not be exchanged.
  static constexpr std::array<std::string_view, 4> kFields = {"id", "itemid", "num", "order"};
  PALACE_CONF_ROW_CTOR(CheckinrewardConf)
  int itemid() const { return integer("itemid"); }
  // A missing amount reads as 0, which grants nothing if it is used directly as a count.
  int num() const { return integer("num"); }
  int order() const { return integer("order"); }
};

// Clothes, 101 015 xxx.
class YifuConf : public ConfRow {
 public:
  // unlockItemId and price are independent fields; the row does not say here which one takes
  // precedence when both are present.
  static constexpr std::array<std::string_view, 8> kFields = {"id",     "name",  "desc",         "img",
                                                              "imgbig", "price", "unlockItemId", "unlockDesc"};
  PALACE_CONF_ROW_CTOR(YifuConf)
  std::string name() const { return text("name"); }
  std::string desc() const { return text("desc"); }
  std::string img() const { return text("img"); }
  std::string imgbig() const { return text("imgbig"); }
  // A missing price also reads as 0, so it should not be taken for a free item without checking
  // has("price").
  int price() const { return integer("price"); }
  // 0 stands for no unlock item, and must be ruled out before it is used as an id.
  int unlockItemId() const { return integer("unlockItemId"); }
  std::string unlockDesc() const { return text("unlockDesc"); }
};

// Hairstyle, 101 016 xxx.
class FaxingConf : public ConfRow {
 public:
  // The three image fields are read separately, and a missing imgfront or imgback is not replaced
  // by img.
  static constexpr std::array<std::string_view, 9> kFields = {
      "id", "name", "desc", "img", "imgfront", "imgback", "price", "unlockItemId", "unlockDesc"};
  PALACE_CONF_ROW_CTOR(FaxingConf)
  std::string name() const { return text("name"); }
  std::string desc() const { return text("desc"); }
  // Text here, unlike the field of the same name in BlackConf, which is read as a number.
  std::string img() const { return text("img"); }
  std::string imgfront() const { return text("imgfront"); }
  std::string imgback() const { return text("imgback"); }
  int price() const { return integer("price"); }
  int unlockItemId() const { return integer("unlockItemId"); }
  std::string unlockDesc() const { return text("unlockDesc"); }
};

// Check-in lot, 101 017 xxx.
class CheckinresConf : public ConfRow {
 public:
  // Both descriptions are optional to the constructor, which insists on the id alone.
  static constexpr std::array<std::string_view, 3> kFields = {"id", "shortdesc", "longdesc"};
  PALACE_CONF_ROW_CTOR(CheckinresConf)
  std::string shortdesc() const { return text("shortdesc"); }
  std::string longdesc() const { return text("longdesc"); }
};

// Completion reward of one mode's collection, 101 018 xxx.
class IllustratedrewardConf : public ConfRow {
 public:
  // The rewards are three flat pairs, itemid1 with num1 and so on, not an array. A row that fills
  // just the first pair is valid and gives 0 for both values of the others.
  static constexpr std::array<std::string_view, 8> kFields = {"id",      "gamemode", "itemid1", "num1",
                                                              "itemid2", "num2",     "itemid3", "num3"};
  PALACE_CONF_ROW_CTOR(IllustratedrewardConf)
  int gamemode() const { return integer("gamemode"); }
  // Check for 0 before granting, since an unused pair is not marked in any other way.
  int itemid1() const { return integer("itemid1"); }
  int num1() const { return integer("num1"); }
  int itemid2() const { return integer("itemid2"); }
  int num2() const { return integer("num2"); }
  int itemid3() const { return integer("itemid3"); }
  int num3() const { return integer("num3"); }
};

// Hidden (silhouette) collection card, 101 019 xxx.
class BlackConf : public ConfRow {
 public:
  static constexpr std::array<std::string_view, 6> kFields = {"id", "gamemode", "name", "desc", "longdesc", "img"};
  PALACE_CONF_ROW_CTOR(BlackConf)
  int gamemode() const { return integer("gamemode"); }
  std::string name() const { return text("name"); }
  std::string desc() const { return text("desc"); }
  std::string longdesc() const { return text("longdesc"); }
  // Read as a number, so a file name stored in this field would give 0.
  int img() const { return integer("img"); }
};

// Collection card, 102000000 + mode * 1000 + n.
class IllustratedConf : public ConfRow {
 public:
  // There is no gamemode field, as the id carries it: 102003007 minus 102000000 is 3007, which is
  // mode 3 and card 7.
  static constexpr std::array<std::string_view, 7> kFields = {"id",   "order", "rewardItemId", "num",
                                                              "name", "desc",  "longdesc"};
  PALACE_CONF_ROW_CTOR(IllustratedConf)
  int order() const { return integer("order"); }
  // Names the rewarded item, with num as its amount; both give 0 when the card's row lacks them.
  int rewardItemId() const { return integer("rewardItemId"); }
  int num() const { return integer("num"); }
  std::string name() const { return text("name"); }
  std::string desc() const { return text("desc"); }
  std::string longdesc() const { return text("longdesc"); }
};

// The new player's starting data (row 1).
class UserConf : public ConfRow {
 public:
  // The constructor keeps items in whatever JSON form it has. items() checks that it is an array
  // but not what its records contain, and the reference it returns for a stored array is valid
  // only as long as the row lives.
  static constexpr std::array<std::string_view, 2> kFields = {"id", "items"};
  PALACE_CONF_ROW_CTOR(UserConf)
  // The starting items: records with id, num and an optional state; an empty
  // array when absent.
  const nlohmann::json& items() const;
};

#undef PALACE_CONF_ROW_CTOR
