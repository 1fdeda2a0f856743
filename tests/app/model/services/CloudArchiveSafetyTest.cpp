// A downloaded archive as outside input and as one change: the merge commits
// every row it changes, the cloud map included, with its timestamp; deep and
// misshapen documents are refused before anything is written.
#include <gtest/gtest.h>

#include <string>

#include "ServicesWorld.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/services/LocalRequestHandlerV1Archive.h"
#include "app/net/Request.h"

namespace {

using nlohmann::json;
using servicestest::ServicesWorld;

class CloudArchiveSafetyTest : public ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    registerPlayer();
    logIn();
  }
  json download(const std::string& text) {
    json got;
    auto keep = [&got](const Request::Response& r) { got = r; };
    Request::downloadCloudArchive(keep, keep);
    advance(1.01);
    EXPECT_TRUE(answer(last("downloadCloudArchive").handle(0), text));
    advance(0.11);
    return got;
  }
  static json archive(json extra = json::object()) {
    json doc{{"version", "archive_v1"},   {"items", json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 321}}})},
             {"guankas", json::array()},  {"checkinHistory", json::object()},
             {"kvstore", json::object()}, {"cloudKV", {{"checkin7", {{"day", 3}}}, {"kTimerManager", 12}}}};
    doc.update(extra);
    return doc;
  }
  static std::string downloaded(const std::string& data, long long ts) {
    return json{{"data", data}, {"ts", ts}}.dump();
  }
  bool storedSetting(const std::string& key) const {
    for (const json& row : rows("PKVStore")) {
      if (row.value("key", "") == key) return true;
    }
    return false;
  }
};

// A process killed right after the merge committed must not find the new
// timestamp without the cloud map: downloading again would merge nothing, and
// the map would be gone for good. The first item event of the merged answer
// is the earliest instant at which the player sees the merge; the database
// must hold the whole of it by then.
TEST_F(CloudArchiveSafetyTest, CloudMapIsCommittedWithTheTimestamp) {
  bool looked = false;
  CurUser->addEventListener(kvq::EVT_ITEM_UPDATED, [&](const qv::QvEvent&) {
    if (looked) return;
    looked = true;
    EXPECT_EQ(rows("PUser").front()["archiveTS"], 7);
    EXPECT_TRUE(storedSetting("checkin7"));
    EXPECT_TRUE(storedSetting("kTimerManager"));
  });
  const json r = download(downloaded(archive().dump(), 7));
  ASSERT_TRUE(Request::isOk(r)) << r.dump();
  EXPECT_TRUE(looked);
  EXPECT_EQ(GlobalSwitch::get("checkin7"), (json{{"day", 3}}));
  EXPECT_EQ(GlobalSwitch::get("kTimerManager"), 12);
}

TEST_F(CloudArchiveSafetyTest, DeepOrMisshapenArchivesAreRefusedBeforeAnyWrite) {
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  const std::string deepSaved = std::string(200, '[') + std::string(200, ']');
  auto level = [](json fields) {
    json g{{"itemid", 101004002}, {"unlocked", 1}};
    g.update(fields);
    return archive({{"guankas", json::array({g})}}).dump();
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"deep document", "{\"version\":\"archive_v1\",\"kvstore\":{\"a\":" + deep + "}}"},
      {"deep saved game", level({{"savedNm", "{\"layout\":" + deepSaved + ",\"bestscore\":1,\"curscore\":1}"}})},
      {"saved game without scores", level({{"savedNm", json{{"layout", json::array()}}.dump()}})},
      {"saved game with a text score",
       level({{"savedNm", json{{"bestscore", "9"}, {"curscore", 1}, {"layout", json::array()}}.dump()}})},
      {"saved game with a huge score", level({{"savedNm", "{\"bestscore\":1e300,\"curscore\":1,\"layout\":[]}"}})},
      {"empty cloud key", archive({{"cloudKV", {{"", 1}}}}).dump()},
  };
  json before = snapshot();
  before["PKVStore"] = rows("PKVStore");
  for (const auto& [what, data] : cases) {
    datatest::LogCapture log;
    const json r = download(downloaded(data, 50));
    EXPECT_FALSE(Request::isOk(r)) << what;
    EXPECT_EQ(r["error"]["errcode"], cloudArchive::ERR_BAD_ARCHIVE) << what;
    json now = snapshot();
    now["PKVStore"] = rows("PKVStore");
    EXPECT_EQ(now, before) << what;
    EXPECT_TRUE(log.contains("archive refused")) << what;
  }
  EXPECT_TRUE(Request::isOk(download(downloaded(archive().dump(), 51))));
}

}  // namespace
