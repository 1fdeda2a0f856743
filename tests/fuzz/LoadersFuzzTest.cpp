// Every loader of outside or stored data fed a few thousand mutated copies
// of a good input (PALACE_FUZZ_INPUTS for another count), from a fixed seed: saved games, game-data tables, the
// player table's starting items, cloud archives, input scripts, sprite sheets and particle files. A loader may
// refuse an input; it must not crash, hang or trip a sanitizer, and what it
// accepts must read back without undefined behaviour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Mutator.h"
#include "app/configs/ConfigManager.h"
#include "app/model/player/mGuanka.h"
#include "app/model/services/LocalRequestHandlerV1Archive.h"
#include "app/model/services/serviceValues.h"
#include "engine/InputScript.h"
#include "engine/JsonReader.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

// Inputs per loader: 3000 in CI; PALACE_FUZZ_INPUTS sets another count for a
// longer run (a whole number from 1 to 1000000; anything else keeps 3000).
int inputCount() {
  const char* text = std::getenv("PALACE_FUZZ_INPUTS");
  if (text == nullptr) return 3000;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // strtol leaves end at the first character it cannot use: end == text means no number at all,
  // and a character left at end means trailing text, as in 3000x. A value too large for long comes
  // back as its limit, which the range check rejects, so the cast to int cannot overflow.
  return end != text && *end == '\0' && n >= 1 && n <= 1000000 ? static_cast<int>(n) : 3000;
}

// Read once during static initialisation, so changing the environment variable later in the
// process has no effect.
const int kInputs = inputCount();

// The two rows carry different fields: only the first has nextModes and gold2unlock, only the
// second has prevMode and nextMode. Reading the same fields from both therefore meets absent ones
// even before a mutation.
const char* kGuankaTable =
    R"([{"id":101004000,"gamemode":0,"cnName":"甲","ename":"a","unlockscore":100,"nextModes":[1,2],"gold2unlock":-1,
         "hasLenggong":1,"rankIdNm":"r0","lgOrder":1},
        {"id":101004002,"gamemode":2,"cnName":"乙","ename":"b","unlockscore":200,"prevMode":0,"nextMode":-1}])";

// Feeds ConfigManager from memory instead of from files. The manager is a singleton, so a reader
// installed by one test stays in place until it is replaced; SetUp installs the level table and
// TearDown takes the reader away again.
class LoadersFuzzTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setReader(kGuankaTable);
  }
  void TearDown() override {
    ConfigManager::getInstance().setFileReader({});
    EngineTest::TearDown();
  }
  // The level table comes from `guankas`; every other table is missing.
  static void setReader(std::string guankas) {
    // The text is captured by value because the manager calls the reader after this function has
    // returned, when the parameter no longer exists.
    ConfigManager::getInstance().setFileReader([guankas](const std::string& path) -> std::optional<std::string> {
      if (path == "client_config/guankaIOS.json") return guankas;
      return std::nullopt;
    });
  }
};

TEST_F(LoadersFuzzTest, SavedGames) {
  const std::string good =
      json{{"bestscore", 512},
           {"curscore", 64},
           {"maxtile", {{"t", 7}}},
           {"beginTS", 1766000000000LL},
           {"layout", json::array({{{"t", 1}, {"x", 1}, {"y", 2}}, {{"t", 3}, {"x", 4}, {"y", 4}}, nullptr})}}
          .dump();
  fuzz::Mutator m(1901);
  int accepted = 0;
  // One seeded mutator serves the whole loop, so input i depends on the calls before it. To see a
  // failing input again, run the loop up to it.
  for (int i = 0; i < kInputs; ++i) {
    // The mutated text is wrapped as a JSON string value and not parsed here, so decodeSaved
    // itself meets the broken JSON.
    const std::optional<json> saved = mGuanka::decodeSaved(json(m.mutate(good)), "fuzz");
    if (!saved) continue;
    ++accepted;
    // The dump that follows walks the whole accepted value. Its replace handler substitutes
    // invalid UTF-8, where the default strict handler would throw.
    EXPECT_TRUE(saved->is_object());
    (void)saved->dump(-1, ' ', false, json::error_handler_t::replace);
  }
  // Without this the case would pass even if every input were refused and the checks in the loop
  // never ran.
  EXPECT_GT(accepted, 0);
}

TEST_F(LoadersFuzzTest, GameDataTables) {
  fuzz::Mutator m(1902);
  ConfigManager& cm = ConfigManager::getInstance();
  for (int i = 0; i < kInputs; ++i) {
    setReader(m.mutate(kGuankaTable));
    // A table that yields no rows is a valid outcome, so no accepted count is kept here.
    for (const auto& [id, row] : cm.getAllGuankaiosConfs()) {
      // Each field is read as a number, an integer and a flag whatever it holds, since a mutation
      // can change its type or remove it. The results are dropped: only surviving the conversion
      // matters.
      for (const char* f : {"gamemode", "unlockscore", "gold2unlock", "prevMode", "nextMode", "lgOrder"}) {
        (void)row->number(f);
        (void)row->integer(f);
        (void)row->flag(f);
      }
      (void)row->integers("nextModes");
      (void)row->text("cnName");
    }
    // The unmutated table has no id -5. Looking up an absent id must give null, also when the
    // table could not be read.
    EXPECT_EQ(cm.getGuankaiosConfById(-5), nullptr);
  }
}

TEST_F(LoadersFuzzTest, StartingItemsOfThePlayerTable) {
  // The entries come in three shapes: id with num, all three fields, and an id alone, so a missing
  // num or state is covered from the start.
  const std::string good =
      R"([{"id":1,"items":[{"id":101003001,"num":200},{"id":101001001,"num":2,"state":"default"},{"id":101015001}]}])";
  fuzz::Mutator m(1904);
  ConfigManager& cm = ConfigManager::getInstance();
  int accepted = 0;
  for (int i = 0; i < kInputs; ++i) {
    const std::string text = m.mutate(good);
    // Replaces the reader from SetUp, so in this case the level table is missing and only the
    // player table can be read.
    cm.setFileReader([text](const std::string& path) -> std::optional<std::string> {
      if (path == "client_config/user.json") return text;
      return std::nullopt;
    });
    const auto row = cm.getUserConfById(1);
    if (!row) continue;
    for (const json& entry : row->items()) {
      // Fresh for each entry, so a reason left by an earlier refusal cannot satisfy the check
      // below.
      std::string why;
      const std::optional<services::StartingItem> item = services::startingItem(entry, why);
      if (!item) {
        EXPECT_FALSE(why.empty());
        continue;
      }
      ++accepted;
      EXPECT_TRUE(services::isItemIdInScheme(item->itemid));
      // The range of 0 to 1000000000 holds for every accepted item, including one whose entry
      // gives no num.
      EXPECT_GE(item->num, 0);
      EXPECT_LE(item->num, 1000000000LL);
    }
  }
  EXPECT_GT(accepted, 0);
  // Numbers an integer cannot hold are refused, never converted.
  for (const char* bad : {R"({"id":1e308})", R"({"id":-1e19})", R"({"id":101003001,"num":1e308})",
                          R"({"id":101003001,"num":-1e19})", R"({"id":101003001,"num":18446744073709551615})"}) {
    std::string why;
    // 1e308 and -1e19 lie outside a signed 64-bit integer, and converting such a double is
    // undefined behaviour. 18446744073709551615 is 2^64 - 1, which fits only an unsigned integer;
    // a cast to a signed one would turn it into -1.
    EXPECT_FALSE(services::startingItem(json::parse(bad), why)) << bad;
  }
}

TEST_F(LoadersFuzzTest, CloudArchives) {
  // Goes into the archive as dumped text under savedNm, so a mutation can break this inner JSON
  // while the document around it still parses.
  const json saved{{"bestscore", 30}, {"curscore", 3}, {"layout", json::array({1, 2})}};
  const std::string good = json{{"version", "archive_v1"},
                                {"items", json::array({{{"itemid", 101003001}, {"num", 50}, {"state", "default"}}})},
                                {"guankas", json::array({{{"itemid", 101004002},
                                                          {"unlocked", 1},
                                                          {"hisBestScoreNm", 900},
                                                          {"hisBestScoreLg", 40},
                                                          {"savedNm", saved.dump()},
                                                          {"daojusWkSkill", "{\"101001001\":2}"}}})},
                                {"checkinHistory", {{"2026-12-1", true}}},
                                {"kvstore", {{"k", "v"}}},
                                {"cloudKV", {{"checkin7", {{"day", 2}}}}}}
                               .dump();
  fuzz::Mutator m(1903);
  int accepted = 0;
  for (int i = 0; i < kInputs; ++i) {
    const std::string text = m.mutate(good);
    (void)cloudArchive::timestampOf(engine::json::parse(text));
    const json doc = engine::json::parse(text);
    // A failed parse shows up as a discarded value, not as an exception. timestampOf is called
    // before this check, so it must cope with a discarded document.
    if (doc.is_discarded()) continue;
    cloudArchive::Checked checked = cloudArchive::checkArchive(doc);
    if (!checked.archive) continue;
    ++accepted;
    // What is accepted is written as JSON text when merged.
    EXPECT_NO_THROW((void)checked.archive->dump());
  }
  EXPECT_GT(accepted, 0);
}

TEST_F(LoadersFuzzTest, InputScripts) {
  const std::string good =
      "# a game\n0.5 tap 360 640\n1 drag 100 200 300 400 0.2\n1.5 key back\n2 down 1 2\n2.1 up 1 2\n";
  fuzz::Mutator m(1904);
  for (int i = 0; i < kInputs; ++i) {
    std::string error;
    std::optional<engine::InputScript> script = engine::InputScript::parse(m.mutate(good), &error);
    // 1e9 is far beyond the good script's last event at 2.1, so its events are handed out as well
    // as parsed.
    if (script) (void)script->takeDue(1e9);
  }
}

TEST_F(LoadersFuzzTest, SpriteSheets) {
  const std::string good = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict>
<key>b.png</key><dict><key>frame</key><string>{{4,0},{4,4}}</string><key>offset</key><string>{1,-1}</string>
<key>rotated</key><true/><key>sourceSize</key><string>{6,6}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>s.png</string></dict>
</dict></plist>)";
  // Loaded once and shared by all inputs. Both unmutated frames fit its 8 by 8 pixels, at (0,0)
  // and (4,0) with 4 by 4 each; a mutated frame may reach outside.
  engine::TexturePtr texture = engine::TextureCache::getInstance()->addImage(writePng("s.png", 8, 8, {255, 0, 0, 255}));
  ASSERT_TRUE(texture);
  const std::string path = tmp_.path() + "/sheet.plist";
  fuzz::Mutator m(1905);
  auto* cache = engine::SpriteFrameCache::getInstance();
  for (int i = 0; i < kInputs; ++i) {
    // A new file each time: truncating one makes the file system flush it.
    std::filesystem::remove(path);
    // The stream is a temporary, closed at the end of this statement, so the text is written out
    // before the loader opens the path. Binary mode keeps the mutated bytes unchanged.
    std::ofstream(path, std::ios::binary) << m.mutate(good);
    (void)cache->addSpriteFramesWithFile(path, texture);
    // The cache is shared, so it is emptied to keep one input's frames from reaching the next.
    cache->removeSpriteFrames();
  }
}

TEST_F(LoadersFuzzTest, ParticleFiles) {
  const std::string good = R"(<plist version="1.0"><dict>
<key>maxParticles</key><integer>40</integer><key>duration</key><real>0.5</real>
<key>particleLifespan</key><real>1.0</real><key>particleLifespanVariance</key><real>0.2</real>
<key>emissionRate</key><real>80</real><key>emitterType</key><integer>0</integer>
<key>angle</key><real>90</real><key>speed</key><real>100</real><key>gravityy</key><real>-50</real>
<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>4</real>
<key>startColorRed</key><real>1</real><key>finishColorAlpha</key><real>0</real>
<key>maxRadius</key><real>30</real><key>rotatePerSecond</key><real>90</real>
<key>blendFuncSource</key><integer>770</integer><key>textureFileName</key><string>dot.png</string>
</dict></plist>)";
  fuzz::Mutator m(1906);
  int accepted = 0;
  for (int i = 0; i < kInputs; ++i) {
    std::optional<engine::ParticleConfig> config = engine::ParticleConfig::parse(m.mutate(good), "fuzz.plist");
    if (!config) continue;
    ++accepted;
    // Carries mutated values such as the lifespan and particle limit beyond parsing into the
    // simulation.
    engine::ParticleEmitter emitter(*config);
    // The steps add up to 0.3 s, inside the unmutated duration of 0.5 s. At 80 particles a second
    // that is about 24, below the limit of 40.
    for (int step = 0; step < 3; ++step) emitter.update(0.1f);
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
