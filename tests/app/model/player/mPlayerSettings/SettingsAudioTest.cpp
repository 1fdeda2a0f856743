// Player settings on the settings store, and the audio facade on the
// recording backend.
#include <gtest/gtest.h>

#include <memory>

#include "app/db/GlobalSwitch.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/utilities/AudioHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "support/RecordingAudio.h"

namespace {

// Gives each test an empty settings store and a recording backend in place of real sound. Both are
// global, so TearDown detaches them again before the next test.
class SettingsAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemKV::shared().clear();
    GlobalSwitch::setMemKV(&MemKV::shared());
    rec_ = testsupport::recordGameAudio();
  }
  void TearDown() override {
    engine::audio::setBackend(nullptr);
    GlobalSwitch::setMemKV(nullptr);
    MemKV::shared().clear();
  }
  // Counts the recorded calls that start with the prefix. An entry also holds the file name and
  // options, as in "playMusic b.m4a loop", so whole strings would not match.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : rec_->calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  engine::audio::RecordingBackend* rec_ = nullptr;
};

TEST_F(SettingsAudioTest, SettingsDefaultsAndStoredForms) {
  EXPECT_EQ(mPlayerSettings::getMainSceneWhich(), "sMainEasy");
  EXPECT_TRUE(mPlayerSettings::isAchievementEnabled());
  EXPECT_TRUE(mPlayerSettings::isForumEnabled());
  EXPECT_TRUE(mPlayerSettings::isShowNamecardEnabledInGame());
  // With nothing stored this setting has no value, unlike the switches above, which default to
  // true. Callers have to handle the unset case.
  EXPECT_FALSE(mPlayerSettings::isRankShowedInGame().has_value());
  mPlayerSettings::setMainScene("sMainEasy2");
  // The scene name is stored inside an object, not as a bare string.
  EXPECT_EQ(GlobalSwitch::get("kMainSceneWhich"), (nlohmann::json{{"scene", "sMainEasy2"}}));
  EXPECT_EQ(mPlayerSettings::getMainSceneWhich(), "sMainEasy2");
  mPlayerSettings::enableAchievement(false);
  mPlayerSettings::showRankInGame(true);
  EXPECT_FALSE(mPlayerSettings::isAchievementEnabled());
  EXPECT_EQ(mPlayerSettings::isRankShowedInGame(), true);
}

TEST_F(SettingsAudioTest, MusicSwitchRemembersTheLastMusic) {
  AudioHelper::playMusic("a.m4a");
  EXPECT_EQ(count("playMusic"), 1);
  AudioHelper::enableMusic(true);  // already on: nothing
  EXPECT_EQ(count("playMusic"), 1);
  AudioHelper::enableMusic(false);
  EXPECT_FALSE(engine::audio::isMusicPlaying());
  AudioHelper::playMusic("b.m4a");  // off: remembered, not played
  EXPECT_EQ(count("playMusic"), 1);
  // Switching back on starts the remembered b.m4a, not the a.m4a that was playing when the music
  // was turned off.
  AudioHelper::enableMusic(true);
  EXPECT_EQ(count("playMusic"), 2);
  EXPECT_EQ(rec_->calls.back(), "playMusic b.m4a loop");
  AudioHelper::playMusicIfNoPlaying("c.m4a");  // playing: unchanged
  EXPECT_EQ(count("playMusic"), 2);
  EXPECT_EQ(AudioHelper::lastmusic(), "b.m4a");
}

TEST_F(SettingsAudioTest, EffectsFollowTheirSwitch) {
  AudioHelper::playEffect("x.m4a");
  AudioHelper::enableEffect(false);
  AudioHelper::playEffect("y.m4a");
  // Only x.m4a reached the backend; y.m4a came after the switch was off.
  EXPECT_EQ(count("playEffect"), 1);
}

}  // namespace
