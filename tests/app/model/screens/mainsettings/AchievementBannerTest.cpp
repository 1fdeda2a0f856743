// What the achievement banner shows for a key, and what it logs when it
// shows nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/model/screens/mAchievementBanner.h"
#include "support/GameLog.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Drives mAchievementBanner::contentFor with five keys against a three-row achievement table and
// compares both the returned content and the log. SetUp puts the table in place and then opens the
// log in the world's directory, which the fixture holds for the whole test. The rows cover an icon
// with a text key, an empty icon, and a key stored as a number.
class AchievementBannerTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    setTable("client_config/chengjiu.json",
             json::array({{{"id", 1}, {"name", "初入宫门"}, {"icon", "nm_play_9"}, {"key", "nm_play_9"}},
                          {{"id", 2}, {"name", "无图"}, {"icon", ""}, {"key", "no_icon"}},
                          {{"id", 3}, {"name", "数字"}, {"icon", "hm_used_1"}, {"key", 42}}}));
    log = std::make_unique<testsupport::GameLog>(tmp_.path());
  }
  // Reverse of SetUp: the log was made on tmp_'s path, so it is let go before the world is torn
  // down.
  void TearDown() override {
    log.reset();
    RequestWorld::TearDown();
  }
  std::unique_ptr<testsupport::GameLog> log;
};

TEST_F(AchievementBannerTest, ContentAndLogsByKey) {
  struct Case {
    std::string key;
    std::optional<std::string> image;  // none: no banner
    std::string name;
    int notFound;  // "Achievement Config not found!" lines
    int warned;    // "Achievement key [key] not found" lines
  };
  // "42" must find the row whose key is the JSON number 42. "no_icon" has a row, so just the
  // warning comes; "nobody" and the empty key match no row and give both lines.
  for (const Case& c : std::vector<Case>{{"nm_play_9", "chengjiu/nm_play_9", "初入宫门", 0, 0},
                                         {"42", "chengjiu/hm_used_1", "数字", 0, 0},
                                         {"no_icon", std::nullopt, "", 0, 1},
                                         {"nobody", std::nullopt, "", 1, 1},
                                         {"", std::nullopt, "", 1, 1}}) {
    // One log serves all five cases, so each case compares the growth of the counts, not the
    // counts.
    const int before = log->count("Achievement Config not found!");
    const std::string warning = "Achievement key [" + c.key + "] not found";
    const int warnedBefore = log->count(warning);
    const auto content = mAchievementBanner::contentFor(c.key);
    // Fatal on purpose: past this point a present content implies a present c.image, which the
    // loop dereferences.
    ASSERT_EQ(content.has_value(), c.image.has_value()) << c.key;
    if (content) {
      EXPECT_EQ(content->image, *c.image);
      EXPECT_EQ(content->name, c.name);
    }
    EXPECT_EQ(log->count("Achievement Config not found!") - before, c.notFound) << c.key;
    EXPECT_EQ(log->count(warning) - warnedBefore, c.warned) << c.key;
  }
}

}  // namespace
