/*
 * Surrounds each test with a working player-data environment and takes it down again. SetUp serves
 * the game tables from memory, ties the clocks to fields of the fixture, opens the database and
 * its settings layer, and installs the local handler last. Tests then act through Request, move
 * time with setNow and advance, and read rows back from the database rather than from the player
 * object. The stores, links and clocks are shared by the whole process and some hold callbacks
 * into the fixture, so TearDown must detach them before the fixture goes.
 */
#include "support/RequestTestSupport.h"

#include <ctime>

#include "app/configs/ConfigManager.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PGuanka.h"
#include "app/db/PItem.h"
#include "app/db/PKVStore.h"
#include "app/db/PUser.h"
#include "app/db/PermKV.h"
#include "app/db/dbHelpers.h"
#include "app/db/dbManager.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/player/User.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/PublisherLink.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/cloudKV.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"

namespace requesttest {

namespace {
// The settings table store as the settings store's permanent layer.
class PermKVAdapter : public PermKVLayer {
 public:
  bool set(const std::string& key, const nlohmann::json& value) override { return PermKV::set(key, value); }
  void remove(const std::string& key) override { PermKV::remove(key); }
  std::map<std::string, nlohmann::json> allKVs() override {
    // PermKV hands out one JSON object, while the layer's interface wants a map, so the entries
    // are copied over one by one.
    std::map<std::string, nlohmann::json> out;
    nlohmann::json all = PermKV::allKVs();
    for (auto it = all.begin(); it != all.end(); ++it) out[it.key()] = it.value();
    return out;
  }
};
// GlobalSwitch is given a bare pointer to this, so it is static and outlasts every test.
PermKVAdapter permKV;
}  // namespace

// Depends on the process's time zone, which SetUp fixes. In Shanghai, 2026-12-16 12:00 is 04:00
// UTC and gives 1797393600000.
std::int64_t localMillis(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // Lets mktime work out whether daylight saving time applies.
  tm.tm_isdst = -1;
  // Widened before the multiplication, so the milliseconds cannot overflow a narrower time_t.
  return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

// The keys are the full paths under which the file reader in SetUp looks the tables up.
std::map<std::string, nlohmann::json> defaultTables() {
  using nlohmann::json;
  // Builds one row; the id follows from the mode, so mode 7 gets 101004007.
  auto level = [](int mode, json nextModes, int unlockscore, int gold2unlock, int hasGodness, const char* word) {
    json row = {{"id", 101004000 + mode},
                {"gamemode", mode},
                {"ename", word},
                {"cnName", std::string("名") + word},
                {"gongdian", std::string("宫") + word},
                {"nextModes", nextModes},
                {"unlockscore", unlockscore},
                {"gold2unlock", gold2unlock},
                {"hasGodness", hasGodness},
                {"hasLenggong", 1},
                {"hasWeekyNormal", 1},
                {"hasWeekySkill", 1},
                {"prevMode", -1},
                {"godimage", std::string("god_") + word},
                {"imgBig", std::string("big_") + word},
                {"intro", "intro"}};
    // Mode 14 lacks the rank keys altogether instead of holding empty ones; mode 2 gets, for
    // example, "lg_huafei_zongbang".
    if (mode != 14) {
      row["rankIdNm"] = std::string(word) + "_zongbang";
      row["rankIdLg"] = std::string("lg_") + word + "_zongbang";
      row["rankIdWkNormal"] = std::string("wk_") + word + "_zhoubang";
      row["rankIdWkSkill"] = std::string("wk_skill_") + word + "_zhoubang";
    }
    return row;
  };
  std::map<std::string, json> t;
  // Mode 14 leads to 0, and 0 to 2 and 3; the other rows name no next mode. Rows are not in mode
  // order.
  t["client_config/guankaIOS.json"] = json::array({
      level(14, json::array({0}), 0, -1, 0, "xinxiu"),
      level(0, json::array({2, 3}), 0, -1, 1, "davuduzi"),
      level(2, json::array(), 2000, 600, 1, "huafei"),
      level(3, json::array(), 1500, 800, 0, "meizhuang"),
      level(7, json::array(), 8000, -1, 1, "huanghou"),
      level(9, json::array(), 0, -1, 0, "huangzi"),
      level(12, json::array(), 0, 3000, 1, "moshen_davuduzi"),
      level(13, json::array(), 0, 3000, 1, "moshen_anlingrong"),
  });
  t["client_config/daojuIOS.json"] = json::array({
      {{"id", 101001001}, {"name", "鹤顶红"}, {"price", 30}, {"shortename", "hdh"}},
      {{"id", 101001002}, {"name", "回梦仙丹"}, {"price", 20}, {"shortename", "hm"}},
      {{"id", 101001003}, {"name", "乾坤挪移"}, {"price", 25}, {"shortename", "jh"}},
  });
  t["client_config/consumable.json"] = json::array({{{"id", 101003001}, {"name", "元宝"}}});
  // The item ids refer to rows of the consumable, daoju and yifu tables here, so change them
  // together.
  t["client_config/user.json"] = json::array({{{"id", 1},
                                               {"items", json::array({{{"id", 101003001}, {"num", 100}},
                                                                      {{"id", 101001001}, {"num", 2}},
                                                                      {{"id", 101015001}, {"num", 1}}})}}});
  t["client_config/yifu.json"] = json::array(
      {{{"id", 101015001}, {"name", "素衣"}, {"price", 0}}, {{"id", 101015002}, {"name", "华服"}, {"price", 100}}});
  t["client_config/faxing.json"] = json::array({{{"id", 101016001}, {"name", "发髻"}, {"price", 0}}});
  // `order` deliberately differs from row order (the first two rows have 2 and 1), so sorted and
  // unsorted reads can be told apart.
  t["client_config/illustrated.json"] = json::array({
      {{"id", 102000001}, {"order", 2}, {"rewardItemId", 101003001}, {"num", 50}, {"name", "卡一"}},
      {{"id", 102000002}, {"order", 1}, {"rewardItemId", 0}, {"num", 0}, {"name", "卡二"}},
      {{"id", 102000011}, {"order", 3}, {"rewardItemId", 101001002}, {"num", 1}, {"name", "神"}},
      {{"id", 102002001}, {"order", 1}, {"rewardItemId", 101003001}, {"num", 10}, {"name", "华一"}},
  });
  // `index` starts again at 1 for each gamemode.
  t["client_config/jieju.json"] = json::array({
      {{"id", 101006001}, {"gamemode", 0}, {"index", 1}, {"key", 9}, {"name", "结局一"}},
      {{"id", 101006002}, {"gamemode", 0}, {"index", 2}, {"key", 11}, {"name", "结局二"}},
      {{"id", 101006003}, {"gamemode", 2}, {"index", 1}, {"key", 9}, {"name", "结局三"}},
  });
  t["client_config/illustratedReward.json"] =
      json::array({{{"id", 101018000}, {"gamemode", 0}, {"itemid1", 101003001}, {"num1", 100}}});
  // The two rows of mode 0 have a mode 2 row between them, so a mode's rows are not adjacent.
  t["client_config/black.json"] = json::array({{{"id", 101019001}, {"gamemode", 0}, {"name", "影一"}, {"img", 1}},
                                               {{"id", 101019002}, {"gamemode", 2}, {"name", "影二"}, {"img", 1}},
                                               {{"id", 101019003}, {"gamemode", 0}, {"name", "影三"}, {"img", 2}}});
  return t;
}

void RequestWorld::SetUp() {
  testsupport::EngineTest::SetUp();
  // Set before any local time is computed, so that the dates mean the same moment on every
  // machine.
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  tables_ = defaultTables();
  // Looks into tables_ at each call, so tables replaced later are found; a path without a table
  // yields nothing rather than a file from disk.
  ConfigManager::getInstance().setFileReader([this](const std::string& path) -> std::optional<std::string> {
    auto it = tables_.find(path);
    if (it == tables_.end()) return std::nullopt;
    return it->second.dump();
  });
  engine::clock::setMonotonicSource([this] { return mono_; });
  TimeService::reset();
  // Follows the reset so that the server time stamped here stands.
  setNow(localMillis(2026, 12, 16));  // a Wednesday

  // A failure leaves SetUp at once, as the steps below need the database.
  ASSERT_TRUE(dbManager::init());
  // Both layers must be attached before loadFromDb reads the stored settings.
  GlobalSwitch::setMemKV(&MemKV::shared());
  GlobalSwitch::setPermKV(&permKV);
  GlobalSwitch::loadFromDb();
  cloudKV::getInstance().init();
  setPublisherLink(nullptr);
  setAnalyticsLink(nullptr);
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
}

void RequestWorld::TearDown() {
  // The scenes leave first, while the stores they write on their way out
  // are still there; then every store and link goes back to empty.
  engine::Director::getInstance()->reset();
  // The listeners capture the fixture, so none may outlive it.
  for (auto handle : listeners_) uifunc::removeListener(handle);
  Request::setHandler(nullptr);
  // Null when the test never registered a player.
  if (CurUser) CurUser->onDestroy();
  CurUser.reset();
  setPublisherLink(nullptr);
  setAnalyticsLink(nullptr);
  GlobalSwitch::clearMem();
  // Detached before the connections close, so no setting is written through a closed database.
  GlobalSwitch::setPermKV(nullptr);
  cloudKV::getInstance().init();
  persistent::closeAllConnections();
  // Empty functions replace the reader here and the clock sources below, which capture the fixture
  // and would otherwise dangle.
  ConfigManager::getInstance().setFileReader({});
  engine::clock::setMonotonicSource({});
  engine::clock::setWallMillisSource({});
  TimeService::reset();
  testsupport::EngineTest::TearDown();
}

void RequestWorld::setTable(const std::string& file, nlohmann::json rows) {
  // `file` is the full key, "client_config/..." included; an unknown one adds a table.
  tables_[file] = std::move(rows);
  // The new rows count only once the config manager asks the reader again, hence the reset.
  ConfigManager::getInstance().reset();
}

void RequestWorld::usePackageTables(std::initializer_list<const char*> tables) {
  for (const char* table : tables) {
    const std::string file = std::string("client_config/") + table + ".json";
    // "yifu" becomes client_config/yifu.json under the package folder; malformed JSON throws and
    // fails the test.
    setTable(file, nlohmann::json::parse(testsupport::readFile(std::string(PALACE_RES_DIR) + "/" + file)));
  }
  engine::FileUtils::getInstance()->setSearchPaths({std::string(PALACE_RES_DIR) + "/"});
}

void RequestWorld::registerPlayer() {
  bool ok = false;
  // `ok` is checked right after the call, which works only because the handler answers before
  // returning.
  Request::register_or_login([&ok](const Request::Response&) { ok = true; });
  ASSERT_TRUE(ok);
  ASSERT_TRUE(CurUser);
}

void RequestWorld::setNow(std::int64_t millis) {
  now_ = millis;
  // The source reads now_ on each call, so advance() need not install it again.
  engine::clock::setWallMillisSource([this] { return now_; });
  // As if the publisher had just sent this server time.
  TimeService::setServerTS(static_cast<double>(millis));
}

void RequestWorld::advance(double seconds) {
  // Cut to whole milliseconds: 1.5 s adds 1500, while 0.0015 s adds 1 here and the full 0.0015 to
  // mono_.
  now_ += static_cast<std::int64_t>(seconds * 1000);
  mono_ += seconds;
  // The clocks move first, so whatever this single tick runs already sees the new time.
  tick(static_cast<float>(seconds));
}

std::vector<nlohmann::json> RequestWorld::rows(const std::string& table) const {
  // The table name is spliced into the SQL, since names cannot be bound; the table needs an id
  // column, which keeps the order stable.
  return PUser::execute_sql("select * from " + table + " order by id");
}

nlohmann::json RequestWorld::guankaRow(int gamemode) const {
  auto found =
      PUser::execute_sql("select * from PGuanka where gamemode = ?", persistent::binds(std::int64_t{gamemode}));
  // Null JSON when the mode has no row.
  return found.empty() ? nlohmann::json() : found.front();
}

long long RequestWorld::dbCount(long long itemid) const {
  // The user is looked up through the database helpers, not CurUser; without one the count is 0.
  auto user = dbHelpers::getCurUser();
  if (!user) return 0;
  long long n = 0;
  for (const auto& row : PUser::execute_sql("select num from PItem where itemid = ? and puser_id = ?",
                                            persistent::binds(std::int64_t{itemid}, *user->id))) {
    // Adds up all matching rows, so rows of 2 and 3 give 5.
    n += row.value("num", 0LL);
  }
  return n;
}

nlohmann::json RequestWorld::snapshot() const {
  // Compare two of these with ==; changes to the settings store do not show.
  return {{"PUser", rows("PUser")}, {"PItem", rows("PItem")}, {"PGuanka", rows("PGuanka")}};
}

void RequestWorld::listen(const std::string& name) {
  // Records from this call on; listening twice to one name records each event twice. The handle is
  // kept for TearDown.
  listeners_.push_back(uifunc::addListener(name, [this, name](const qv::QvEvent& e) {
    seen.push_back({name, e.json()});
  }));
}

}  // namespace requesttest
