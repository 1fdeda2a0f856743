// What the local handler answers when what it is given, or what it reads,
// cannot be stored: a failure with a clear message, never an exception, and
// nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/db/GlobalSwitch.h"
#include "app/db/PGuanka.h"
#include "app/db/RefusedData.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"
#include "support/DataLayerTestSupport.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;
using requesttest::RequestWorld;

// These tests hand the local handler data that cannot be stored or loaded and check that it
// answers, logs and writes nothing wrong. An operation runs through failureOf, which folds its two
// callbacks into one json value, and fullSnapshot turns the stored tables into one value that can
// be compared before and after. The last test goes the other way: it puts bad text straight into
// the table and then resumes play.
class RequestFailuresTest : public RequestWorld {
 protected:
  json fullSnapshot() const {
    json s = snapshot();
    s["PKVStore"] = rows("PKVStore");
    return s;
  }
  // Runs one operation; gives the failure it answered (null on success).
  static json failureOf(const std::function<void(Request::Callback, Request::Callback)>& op) {
    json failed;
    bool answered = false;
    op([&](const Request::Response&) { answered = true; },
       [&](const Request::Response& r) {
         answered = true;
         failed = r;
       });
    // The answer has to come before op returns, since both callbacks hold references to these
    // locals. Without this check an operation that never answers would pass for a success, because
    // failed is still null.
    EXPECT_TRUE(answered);
    return failed;
  }
};

TEST_F(RequestFailuresTest, TextsThatAreNotUtf8AndScoresNoIntegerHoldsAreRefused) {
  registerPlayer();
  // The bytes 0xff and 0xfe occur nowhere in UTF-8, so this text is invalid from its first byte.
  const std::string bad = "\xff\xfe";
  // The scores are valid here, so the layout text is the only reason to refuse this game.
  const json game{{"bestscore", 10}, {"curscore", 1}, {"layout", json::array({bad})}};
  struct Case {
    const char* what;
    std::function<void(Request::Callback, Request::Callback)> op;
    const char* errmsg;
  };
  const std::vector<Case> cases = {
      {"setKV key", [&](auto ok, auto no) { Request::setKV(bad, 1, ok, no); }, "参数错误: 文本不是UTF-8"},
      {"setKV value", [&](auto ok, auto no) { Request::setKV("k", bad, ok, no); }, "参数错误: 文本不是UTF-8"},
      {"setKVs key",
       [&](auto ok, auto no) {
         Request::setKVs(json{{bad, 1}}, ok, no);
       },
       "参数错误: 文本不是UTF-8"},
      {"saved game text", [&](auto ok, auto no) { Request::saveGameDataNM(101004000, game, ok, no); },
       "参数错误: 文本不是UTF-8"},
      {"weekly saved game text", [&](auto ok, auto no) { Request::saveGameDataWkNormal(101004000, game, ok, no); },
       "参数错误: 文本不是UTF-8"},
      {"score of 1e300",
       [&](auto ok, auto no) {
         Request::saveGameDataNM(101004000, json{{"bestscore", 1e300}, {"curscore", 1}, {"layout", json::array()}}, ok,
                                 no);
       },
       "参数错误: 存档"},
      {"score of 1e19",
       [&](auto ok, auto no) {
         // 1e19 is above the largest signed 64-bit integer, about 9.22e18, but below the unsigned
         // limit of about 1.8e19. It catches a range check made against the wrong type.
         Request::saveGameDataWkSkill(101004000, json{{"bestscore", 1e19}, {"curscore", 1}, {"layout", json::array()}},
                                      ok, no);
       },
       "参数错误: 存档"},
  };
  // Taken after registration and only once: a refused case must change nothing, so the same state
  // is the baseline for every case.
  const json before = fullSnapshot();
  for (const Case& c : cases) {
    json failed;
    ASSERT_NO_THROW(failed = failureOf(c.op)) << c.what;
    // Must stop the test on null: indexing a null json with a key would turn it into an object
    // instead of failing.
    ASSERT_FALSE(failed.is_null()) << c.what;
    EXPECT_EQ(failed["error"]["errcode"], Request::ERR_BAD_ARGUMENT) << c.what;
    EXPECT_EQ(failed["error"]["errmsg"], c.errmsg) << c.what;
    EXPECT_EQ(fullSnapshot(), before) << c.what;
  }
  EXPECT_EQ(CurUser->getKV("k", 0), 0);
}

TEST_F(RequestFailuresTest, APlayerTableRowOfTheWrongTypesFailsRegistrationWithItsReason) {
  // The item id is text where the log is expected to report a wrong type. The table has to be
  // replaced before registration, which reads it.
  setTable("client_config/user.json",
           json::array({{{"id", 1}, {"items", json::array({{{"id", "gold"}, {"num", 1}}})}}}));
  datatest::LogCapture log;
  json failed;
  ASSERT_NO_THROW(failed = failureOf([](auto ok, auto no) { Request::register_or_login(ok, no); }));
  ASSERT_FALSE(failed.is_null());
  EXPECT_EQ(failed["error"]["errcode"], Request::ERR_BAD_ARGUMENT);
  EXPECT_TRUE(log.contains("fastRegister")) << log.text();
  EXPECT_TRUE(log.contains("wrong type")) << log.text();
  // Both places are checked: no player row may stay in the table, and CurUser must not point to a
  // half-made player.
  EXPECT_TRUE(rows("PUser").empty()) << "rolled back";
  EXPECT_FALSE(CurUser);
}

TEST_F(RequestFailuresTest, SettingsStoreRefusesAKeyThatIsNotUtf8) {
  const json before = fullSnapshot();
  // 0xc3 opens a two-byte sequence, but the key ends there. The next key starts well and goes
  // wrong at its last byte, so checking only the beginning would let it through.
  EXPECT_FALSE(GlobalSwitch::set("\xc3", 1));
  EXPECT_FALSE(GlobalSwitch::set("ok\xff", json::object()));
  EXPECT_TRUE(GlobalSwitch::get("\xc3").is_null());
  EXPECT_EQ(fullSnapshot(), before);
  EXPECT_TRUE(GlobalSwitch::set("ok", 1)) << "a good key still goes through";
}

}  // namespace

namespace {

// A stored game that does not load: the level starts anew (as before), but
// the failure is an error in the log and the refused text stays in the data
// folder, so the next save overwrites nothing that is not kept.
TEST_F(RequestFailuresTest, AStoredGameThatDoesNotLoadIsLoggedAndKeptAside) {
  registerPlayer();
  // Each text fails for a different reason: cut off in the middle, well-formed but nested 300
  // arrays deep, a score beyond any integer type, and valid JSON that is a list instead of an
  // object.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "{\"bestscore\":5,"},
      {"too deep", "{\"bestscore\":1,\"curscore\":1,\"layout\":" + std::string(300, '[') + std::string(300, ']') + "}"},
      {"score of 1e300", "{\"bestscore\":1e300,\"curscore\":1,\"layout\":[]}"},
      {"a list", "[1,2,3]"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    // Written with SQL because the save functions refuse such data. UPDATE adds no row, so the
    // level's row must already exist from registration.
    PGuanka::execute_sql("UPDATE PGuanka SET savedNm = ? WHERE itemid = 101004000", {persistent::sqlText(text)});
    datatest::LogCapture log;
    bool resumed = false;
    Request::resumePlay([&resumed](const Request::Response&) { resumed = true; });
    ASSERT_TRUE(resumed);
    auto level = CurUser->getGuankaByItemid(101004000);
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->savedNm) << "the level starts a new game";
    EXPECT_TRUE(log.contains("QV_E")) << log.text();
    EXPECT_TRUE(log.contains("kept aside")) << log.text();
    bool kept = false;
    // The test does not know the file name, so it compares the content of each file. Files from
    // earlier cases may be there too, hence one match is enough.
    for (const auto& entry : std::filesystem::directory_iterator(RefusedData::folder())) {
      std::ifstream in(entry.path(), std::ios::binary);
      // The extra parentheses keep this from being parsed as a function declaration.
      std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      kept = kept || body == text;
    }
    EXPECT_TRUE(kept) << "the refused text is in " << RefusedData::folder();
  }
}

}  // namespace
