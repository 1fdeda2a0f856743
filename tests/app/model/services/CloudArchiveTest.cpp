// The cloud archive through the local handler against the SDK's Android
// answers: the document sent, the three skips of a plain upload, the
// changed mark and the in-flight switch, the timestamp cases and merge rules
// of a download, the no-archive code, and archives that are refused.
#include <gtest/gtest.h>

#include <list>

#include "ServicesWorld.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PUser.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/model/services/LocalRequestHandlerV1Archive.h"
#include "app/model/services/mItemOperations.h"
#include "app/net/PublisherLink.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"

namespace {

using nlohmann::json;
using servicestest::ServicesWorld;

// Plays both sides of the cloud archive exchange: a test makes a request, inspects the recorded
// SDK call and answers it by hand. upload() returns at once with a slot that is filled when the
// answer comes, so a test can act while the upload is in flight; download() runs the whole
// exchange before it returns. The cases turn on three pieces of state: the in-flight switch read
// here, the changed mark behind cloudArchive::isDirty(), and the archiveTS of the player, which
// decides whether a downloaded copy is merged.
bool uploading() { return GlobalSwitch::getMem(cloudArchive::kQuenloIsUploading, false) == json(true); }

// Every test starts registered and logged in, because a plain upload sends nothing for a player
// who is logged out.
class CloudArchiveTest : public ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    registerPlayer();
    logIn();
  }
  // One upload request; gives its response once answered.
  json* upload(bool force = false) {
    // The slot stays null until the request is answered. A skipped upload fills it without any SDK
    // call.
    responses.push_back(json());
    json* slot = &responses.back();
    // The same callback serves success and failure, so the tests tell them apart with
    // Request::isOk().
    auto keep = [slot](const Request::Response& r) { *slot = r; };
    if (force) {
      Request::uploadCloudArchiveForce(keep, keep);
    } else {
      Request::uploadCloudArchive(keep, keep);
    }
    return slot;
  }
  // Asks for a download and lets the SDK answer `text` after the wait.
  json download(const std::string& text, bool ok = true) {
    // Captured by reference, which works because the answer arrives inside this method, during one
    // of the advance() calls.
    json got;
    auto keep = [&got](const Request::Response& r) { got = r; };
    Request::downloadCloudArchive(keep, keep);
    // The SDK is called only after a wait of about one second; without this step last() would have
    // no new download call to find.
    advance(1.01);
    const servicestest::SdkCall call = last("downloadCloudArchive");
    // A download takes its success handle at 0 and its failure handle at 1. An upload carries the
    // document text at 0, so its handles are 1 and 2.
    EXPECT_TRUE(answer(call.handle(ok ? 0 : 1), text));
    advance(0.11);  // the Android road defers the answer
    return got;
  }
  static std::string downloaded(const json& archive, const json& ts) {
    // The archive is text inside the outer JSON, so it is parsed in a second step. That lets a
    // test send a sound envelope around a broken archive. The timestamp may be a number or text.
    return json{{"data", archive.dump()}, {"ts", ts}}.dump();
  }
  json archiveSent() const { return json::parse(last("uploadCloudArchive").text(0)); }
  json cloudArchive(json guankas, json items = json::array(), json extra = json::object()) const {
    json doc{{"version", "archive_v1"},   {"items", items},
             {"guankas", guankas},        {"checkinHistory", json::object()},
             {"kvstore", json::object()}, {"cloudKV", json::object()}};
    // Replaces whole top-level entries: an extra kvstore takes the place of the empty one and is
    // not merged into it.
    doc.update(extra);
    return doc;
  }
  // A list, because upload() hands out pointers to its elements and appending to a list never
  // moves them. A vector could reallocate and leave earlier slots dangling.
  std::list<json> responses;
};

TEST_F(CloudArchiveTest, UploadSendsTheWholeDocumentAndStoresTheCloudTimestamp) {
  // Level item ids are 101004000 plus the game mode, so this saves a game for mode 0.
  Request::saveGameDataNM(101004000, json{{"bestscore", 80}, {"curscore", 40}, {"layout", json::array({1, 2})}});
  Request::setKV("k", "v");
  cloudKV::getInstance().set("kHuanzhuangSlots", json{{"101015", 101015001}});
  json* r = upload();
  ASSERT_EQ(callsOf("uploadCloudArchive").size(), 1u);
  EXPECT_TRUE(uploading());

  const json doc = archiveSent();
  EXPECT_EQ(doc["version"], "archive_v1");
  EXPECT_EQ(doc["kvstore"], (json{{"k", "v"}}));
  EXPECT_EQ(doc["cloudKV"], (json{{"kHuanzhuangSlots", {{"101015", 101015001}}}}));
  EXPECT_TRUE(doc["checkinHistory"].is_object());
  // Stays null if the gold item is absent, so the comparison below fails instead of passing
  // unnoticed.
  json gold;
  for (const json& item : doc["items"]) {
    if (item["itemid"] == kvq::ITEMID_GOLD) gold = item;
  }
  EXPECT_EQ(gold, (json{{"itemid", kvq::ITEMID_GOLD}, {"num", 100}, {"state", "default"}}));
  // All eight levels are sent, the untouched ones included, and each must carry the full set of
  // numeric fields.
  ASSERT_EQ(doc["guankas"].size(), 8u);
  for (const json& g : doc["guankas"]) {
    for (const char* key : {"gamemode", "itemid", "unlocked", "godUnlocked", "hisBestScoreNm", "hisBestScoreLg",
                            "wkyBestScoreNm", "wkyBestScoreLg", "wkyBestScoreSk"}) {
      EXPECT_TRUE(g[key].is_number()) << key;
    }
    EXPECT_EQ(g["daojusWkSkill"], "{}");
    EXPECT_FALSE(g.contains("savedWkNormal"));
    // Only mode 0 has a saved game. Its best score of 80 must also appear as hisBestScoreNm,
    // although the test reports no score itself.
    if (g["gamemode"] == 0) {
      EXPECT_EQ(json::parse(g["savedNm"].get<std::string>())["curscore"], 40);
      EXPECT_EQ(g["hisBestScoreNm"], 80);
    } else {
      EXPECT_FALSE(g.contains("savedNm"));
    }
    // Nothing in this test unlocks a level, so mode 14 must be open from the start.
    if (g["gamemode"] == 14) {
      EXPECT_EQ(g["unlocked"], 1);
    }
  }

  // The SDK answers an upload with the cloud timestamp as text. It must end up as the same number
  // in the response, the database row and the player object.
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(1), "1700000123"));
  EXPECT_TRUE(Request::isOk(*r));
  EXPECT_EQ((*r)["body"]["localuser"]["archiveTS"], 1700000123);
  EXPECT_EQ(rows("PUser").front()["archiveTS"], 1700000123);
  EXPECT_EQ(CurUser->getArchiveTS(), 1700000123);
  EXPECT_FALSE(uploading());
  EXPECT_FALSE(cloudArchive::isDirty()) << "clean once the cloud holds this copy";
}

TEST_F(CloudArchiveTest, PlainUploadSkipsWhenCleanLoggedOutOrInFlight) {
  // In flight: the second request answers at once with an empty body and
  // sends nothing. Its answer is merged while the first is under way, so the
  // archive stays marked for the next upload.
  upload();
  json* second = upload();
  EXPECT_EQ(callsOf("uploadCloudArchive").size(), 1u);
  EXPECT_TRUE(Request::isOk(*second));
  EXPECT_EQ((*second)["body"], json::object());
  // The answer to the first upload clears the in-flight switch but not the mark, so the next plain
  // upload goes out.
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(1), "10"));
  EXPECT_TRUE(cloudArchive::isDirty());
  upload();
  ASSERT_EQ(callsOf("uploadCloudArchive").size(), 2u);
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(1), "11"));
  EXPECT_FALSE(cloudArchive::isDirty());

  // Clean: nothing changed since.
  json* clean = upload();
  EXPECT_EQ(callsOf("uploadCloudArchive").size(), 2u);
  EXPECT_TRUE(Request::isOk(*clean));
  EXPECT_TRUE(cloudArchive::isDirty()) << "the skipped request's own answer marks the archive for the next one";

  // Logged out: a new player object is not logged in.
  Request::register_or_login();
  // The archive is marked changed and no upload is in flight here, which leaves the missing login
  // as the only reason to skip.
  ASSERT_FALSE(CurUser->isLoggedIn());
  json* out = upload();
  EXPECT_EQ(callsOf("uploadCloudArchive").size(), 2u);
  EXPECT_TRUE(Request::isOk(*out));
  EXPECT_FALSE(uploading());

  // A forced upload skips none of the tests and leaves the switch alone.
  upload(true);
  EXPECT_EQ(callsOf("uploadCloudArchive").size(), 3u);
  // The forced request is still unanswered at this point, yet the switch is off, so it would not
  // hold back a plain upload.
  EXPECT_FALSE(uploading());
}

TEST_F(CloudArchiveTest, ChangeMergedDuringAnUploadStaysMarkedChanged) {
  upload();
  Request::setKV("during", 1);  // merged while the upload is under way
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(1), "20"));
  // There are two marks. The bridge drops its own on any successful upload, so that one alone
  // would lose the change made in between; the archive's mark has to survive.
  EXPECT_FALSE(quenlo::isUploadDirty()) << "the bridge clears its own mark";
  EXPECT_TRUE(cloudArchive::isDirty());

  upload();
  ASSERT_EQ(callsOf("uploadCloudArchive").size(), 2u) << "the change goes up with the next plain upload";
  EXPECT_EQ(archiveSent()["kvstore"]["during"], 1);
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(1), "21"));
  EXPECT_FALSE(cloudArchive::isDirty());
  // The second answer found no newer change, so the archive is clean and this request sends
  // nothing.
  upload();
  EXPECT_EQ(callsOf("uploadCloudArchive").size(), 2u);
}

TEST_F(CloudArchiveTest, FailedUploadClearsTheSwitchAndKeepsTheMark) {
  json* r = upload();
  // The SDK gives its error code as text; the response carries it as the number 500.
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(2), R"({"code":"500","msg":"网络不好"})"));
  EXPECT_FALSE(Request::isOk(*r));
  EXPECT_EQ((*r)["error"], (json{{"errcode", 500}, {"errmsg", "网络不好"}}));
  EXPECT_FALSE(uploading());
  EXPECT_TRUE(cloudArchive::isDirty());
  // -1 is the value before any sync, so a failed upload must leave it in place.
  EXPECT_EQ(rows("PUser").front()["archiveTS"], -1);

  // An answer that is no timestamp stores nothing and fails the same way.
  r = upload();
  // A second call proves both halves of the recovery: a switch left on or a lost mark would have
  // made this upload skip.
  ASSERT_EQ(callsOf("uploadCloudArchive").size(), 2u);
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(1), "later"));
  EXPECT_FALSE(Request::isOk(*r));
  EXPECT_FALSE(uploading());
  EXPECT_TRUE(cloudArchive::isDirty());
  upload();
  EXPECT_EQ(callsOf("uploadCloudArchive").size(), 3u);
}

TEST_F(CloudArchiveTest, SuccessfulUploadEmptiesTheItemQueue) {
  mItemOperations::addAccquireItemOperation(101001001, 2);
  // Makes sure there is something to empty; otherwise the final check would pass without proving
  // anything.
  ASSERT_EQ(mItemOperations::getAllItemOperations().size(), 1u);
  upload(true);
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(1), "30"));
  EXPECT_TRUE(mItemOperations::getAllItemOperations().empty());
}

TEST_F(CloudArchiveTest, NewerCloudCopyIsMergedByTheRulesAndAnnounced) {
  listen(kvq::EVT_DOWNLOAD_SYNC_DONE);
  listen(kvq::EVT_REFRESH_SMAIN);
  listen(kvq::EVT_REPORTSCORE_GLOBAL);
  // Sets up local data that differs from the cloud copy in both directions: mode 2 is ahead with
  // 500 points against 300, mode 3 is behind with 600 against 800, and one item exists only here.
  Request::unlockGamemode(2, true);
  Request::reportScoreNM(2, 500);
  Request::saveGameDataNM(101004002, json{{"bestscore", 500}, {"curscore", 5}, {"layout", json::array()}});
  Request::saveGameDataNM(101004003, json{{"bestscore", 1}, {"curscore", 1}, {"layout", json::array()}});
  Request::reportScoreWkSkill(3, 600);
  Request::accquireItems(json::array({{{"itemid", 101001002}, {"num", 4}}}));
  // -1 is below the cloud's timestamp 5, so the download counts as newer and is merged.
  ASSERT_EQ(CurUser->getArchiveTS(), -1);

  // Its best score of 300 is lower than the local 500, which shows that the saved game follows the
  // cloud copy while the score field keeps the maximum.
  const json cloudSaved{{"bestscore", 300}, {"curscore", 7}, {"layout", json::array({0})}};
  json doc = cloudArchive(
      json::array({{{"gamemode", 2},
                    {"itemid", 101004002},
                    {"unlocked", 0},
                    {"godUnlocked", 1},
                    {"hisBestScoreNm", 300},
                    {"hisBestScoreLg", 40},
                    {"savedNm", cloudSaved.dump()}},
                   {{"gamemode", 3}, {"itemid", 101004003}, {"wkyBestScoreSk", 800}, {"hisBestScoreLg", 9999}}}),
      json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 777}, {"state", "default"}}}),
      {{"kvstore", {{"cloud", true}}}, {"checkinHistory", {{"20261201", true}}}});
  json r = download(downloaded(doc, 5));
  ASSERT_TRUE(Request::isOk(r)) << r.dump();
  EXPECT_EQ(r["body"]["cloudKV"], json::object());

  const json g2 = guankaRow(2), g3 = guankaRow(3);
  EXPECT_EQ(g2["unlocked"], 1) << "an unlock is never lost";
  EXPECT_EQ(g2["godUnlocked"], 1);
  // Best scores take the larger side field by field: 500 against 300 stays 500, while the cloud's
  // 40 replaces the lower local score.
  EXPECT_EQ(g2["hisBestScoreNm"], 500);
  EXPECT_EQ(g2["hisBestScoreLg"], 40);
  EXPECT_EQ(json::parse(g2["savedNm"].get<std::string>()), cloudSaved);
  EXPECT_EQ(g3["wkyBestScoreSk"], 800);
  // The local saved game for mode 3 is dropped, not kept, when a newer cloud copy has none.
  EXPECT_EQ(g3.value("savedNm", ""), "") << "the cloud has no saved game there";
  // Item counts are replaced, not added or maximised: the starting 100 gold becomes 777.
  EXPECT_EQ(dbCount(kvq::ITEMID_GOLD), 777);
  EXPECT_EQ(dbCount(101001002), 4) << "an item the cloud lacks keeps its count";
  EXPECT_EQ(rows("PUser").front()["archiveTS"], 5);
  EXPECT_EQ(CurUser->getKV("cloud"), true);
  EXPECT_EQ(CurUser->gold(), 777);

  // 0.1 s later: the sync-done event, the re-reports, then the main screen.
  EXPECT_FALSE(CurUser->hasDownloadedArchive());
  // Drops the events fired by the merge itself, so the front of the list is the first delayed one.
  seen.clear();
  advance(0.11);
  EXPECT_TRUE(CurUser->hasDownloadedArchive());
  // Guards the front, back and index accesses below, which need a filled list.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front().name, kvq::EVT_DOWNLOAD_SYNC_DONE);
  EXPECT_EQ(seen.back().name, kvq::EVT_REFRESH_SMAIN);
  EXPECT_EQ(seen[1].name, kvq::EVT_REPORTSCORE_GLOBAL) << "scores reported again in between";

  // A second login finds the timestamps equal: nothing merged.
  const json before = snapshot();
  CurUser->setHasDownloadedArchive(false);
  // Changes the gold in the cloud copy while the timestamp stays 5, so a wrongly repeated merge
  // would show up as 1 gold in the snapshot.
  doc["items"] = json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 1}}});
  r = download(downloaded(doc, 5));
  EXPECT_TRUE(Request::isOk(r));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(CurUser->hasDownloadedArchive());

  // An older cloud copy waits for the next upload.
  CurUser->setHasDownloadedArchive(false);
  // The timestamp comes as text here and must still compare as the number 4, below the stored 5.
  r = download(downloaded(doc, "4"));
  EXPECT_TRUE(Request::isOk(r));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(CurUser->hasDownloadedArchive());
  // Item operations must be on again after the merge and after both downloads that changed
  // nothing.
  EXPECT_TRUE(mItemOperations::getEnabled());
}

TEST_F(CloudArchiveTest, EmptyRecordsStandForEmptyListsAndNoArchiveCountsAsDownloaded) {
  // Both lists arrive as empty records, and the kvstore, cloudKV and checkinHistory entries are
  // absent altogether; neither may cause a refusal.
  json doc{{"version", "archive_v1"}, {"items", json::object()}, {"guankas", json::object()}};
  json r = download(downloaded(doc, 9));
  EXPECT_TRUE(Request::isOk(r)) << r.dump();
  EXPECT_EQ(rows("PUser").front()["archiveTS"], 9);
  // Lets the delayed events of this download run out before another player object takes over.
  advance(0.2);

  Request::register_or_login();
  logIn();
  // The SDK reports this code on its failure handle, but having no archive is a normal state for a
  // new player: the request succeeds and no toast is shown.
  r = download(R"({"code":"102001","msg":"无存档"})", false);
  EXPECT_TRUE(Request::isOk(r));
  EXPECT_TRUE(CurUser->hasDownloadedArchive());
  EXPECT_TRUE(toasts.empty());

  Request::register_or_login();
  // Any other code remains a failure: the response carries the error, a toast shows its message,
  // and the download still counts as outstanding.
  r = download(R"({"code":"42","msg":"服务器忙"})", false);
  EXPECT_EQ(r["error"], (json{{"errcode", 42}, {"errmsg", "服务器忙"}}));
  EXPECT_EQ(toasts, std::vector<std::string>{"下载存档失败：服务器忙"});
  EXPECT_FALSE(CurUser->hasDownloadedArchive());
}

TEST_F(CloudArchiveTest, RefusedArchivesWriteNothing) {
  // Gives the snapshot an item count that a partial write could disturb.
  Request::accquireItems(json::array({{{"itemid", 101001002}, {"num", 4}}}));
  const json good = cloudArchive(json::array({{{"itemid", 101004002}, {"unlocked", 1}}}),
                                 json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 5}}}));
  // Copies the good document and replaces one entry, so each case has a single defect and its
  // refusal can only come from that.
  auto with = [&good](const char* key, json value) {
    json doc = good;
    doc[key] = std::move(value);
    return json{{"data", doc.dump()}, {"ts", 50}}.dump();
  };
  // Cuts the inner text off in mid-document while the envelope around it remains valid JSON.
  const std::string truncated = good.dump().substr(0, 40);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", json{{"data", truncated}, {"ts", 50}}.dump()},
      {"not JSON", json{{"data", "<archive/>"}, {"ts", 50}}.dump()},
      {"a list", json{{"data", "[1,2]"}, {"ts", 50}}.dump()},
      {"another version", with("version", "archive_v0")},
      {"a later version", with("version", "archive_v2")},
      {"no version", with("version", nullptr)},
      {"negative count", with("items", json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", -5}}}))},
      {"fractional count", with("items", json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 1.5}}}))},
      {"unknown item id", with("items", json::array({{{"itemid", 999000001}, {"num", 5}}}))},
      {"item id as a word", with("items", json::array({{{"itemid", "gold"}, {"num", 5}}}))},
      {"unknown level", with("guankas", json::array({{{"itemid", 101004099}, {"unlocked", 1}}}))},
      {"flag of the wrong type", with("guankas", json::array({{{"itemid", 101004002}, {"unlocked", "yes"}}}))},
      {"saved game not a record", with("guankas", json::array({{{"itemid", 101004002}, {"savedNm", "[1"}}}))},
      {"items not a list", with("items", "all")},
      {"kvstore not a record", with("kvstore", json::array({1}))},
      {"timestamp not a number", json{{"data", good.dump()}, {"ts", "soon"}}.dump()},
      {"negative timestamp", json{{"data", good.dump()}, {"ts", -3}}.dump()},
      {"no timestamp", json{{"data", good.dump()}}.dump()},
  };
  // Taken once, before the loop, so a write that slipped through in one case would also fail the
  // cases after it.
  const json before = snapshot();
  for (const auto& [what, text] : cases) {
    // A new capture for each case, so the log line of an earlier refusal cannot satisfy the check.
    datatest::LogCapture log;
    json r = download(text);
    EXPECT_FALSE(Request::isOk(r)) << what;
    EXPECT_EQ(r["error"]["errcode"], cloudArchive::ERR_BAD_ARCHIVE) << what;
    EXPECT_EQ(snapshot(), before) << what;
    EXPECT_TRUE(log.contains("archive refused")) << what;
    EXPECT_FALSE(CurUser->hasDownloadedArchive()) << what;
    // A refusal must also switch item operations back on, or later item changes would go
    // unrecorded.
    EXPECT_TRUE(mItemOperations::getEnabled()) << what;
  }
  // The good one still merges afterwards.
  EXPECT_TRUE(Request::isOk(download(with("kvstore", json::object()))));
  EXPECT_EQ(dbCount(kvq::ITEMID_GOLD), 5);
}

TEST_F(CloudArchiveTest, MergedTimedItemsAreNotAddedOnTopOfTheSameLocalOnes) {
  mTimedDaojuManager& timed = mTimedDaojuManager::getInstance();
  timed.init();
  timed.gain(101001002, 3);
  const json batches = timed.serialize();
  // The batch key is read from the first entry below, so there must be exactly one batch.
  ASSERT_EQ(batches.size(), 1u);
  json extra = batches;
  extra[batches.begin().key()]["101001001"] = 2;  // a gain this device has not seen
  json r =
      download(downloaded(cloudArchive(json::array(), json::array(), {{"cloudKV", {{"kTimedDaojus", extra}}}}), 7));
  ASSERT_TRUE(Request::isOk(r)) << r.dump();
  // The cloud copy repeats the same batch, so the count stays 3; adding the two copies would give
  // 6.
  EXPECT_EQ(timed.count(101001002), 3);
  EXPECT_EQ(timed.count(101001001), 2);
  EXPECT_EQ(cloudKV::getInstance().get("kTimedDaojus"), timed.serialize());
}

TEST_F(CloudArchiveTest, ForcedUploadWhileLoggedOutStillCallsTheSdk) {
  Request::register_or_login();
  ASSERT_FALSE(CurUser->isLoggedIn());
  json* r = upload(true);
  ASSERT_EQ(callsOf("uploadCloudArchive").size(), 1u);
  ASSERT_TRUE(answer(last("uploadCloudArchive").handle(1), "77"));
  EXPECT_TRUE(Request::isOk(*r));
  // The timestamp reaches the player object even though nobody is logged in.
  EXPECT_EQ(CurUser->getArchiveTS(), 77);
}

}  // namespace
