// The settings dialog on screen: the switches of a fresh install, stored
// values of the wrong type read as their defaults, a tap stores and applies
// at once, and any tap outside the switches closes it.
#include <gtest/gtest.h>

#include "MainSettingsWorld.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/utilities/AudioHelper.h"
#include "app/views/controls/nSwitch.h"
#include "app/views/layers/uiSetting.h"
#include "engine/Label.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "support/RecordingAudio.h"

namespace {

// Drives the real settings dialog by taps and checks three places that must agree: the stored
// switches, the audio and player settings in force, and the mask drawn on each switch. The fixture
// puts a recording backend under the game's audio, so starting or stopping a sound becomes an
// entry in a list that tests count. Tests first store values, then open the dialog, since it is
// the state at opening that they check, and afterwards tap and read back.
class SettingDialogTest : public mainsettings::MainSettingsWorld {
 protected:
  void SetUp() override {
    MainSettingsWorld::SetUp();
    rec = testsupport::recordGameAudio();
  }
  void TearDown() override {
    // The scene is taken down while the recorder is still installed, so audio calls made on the
    // way out still have a backend.
    MainSettingsWorld::TearDown();
    engine::audio::setBackend(nullptr);
  }
  // The scene keeps the dialog alive once the local pointer is gone. The returned raw pointer must
  // not be used after the dialog has closed.
  uiSetting* openDialog() {
    auto dialog = uiSetting::create();
    dialog->setOnDismissCallback([this] { ++dismissed; });
    open(dialog);
    dialog->show();
    return dialog.get();
  }
  // Gives null both when the child is absent and when it is not an nSwitch; the name card test
  // relies on the first.
  nSwitch* sw(const uiSetting* d, const std::string& name) const {
    return dynamic_cast<nSwitch*>(d->panelArea()->getChildByName(name));
  }
  // Compares positions exactly, so a mask anywhere but on the "on" label reads as off.
  static bool showsOn(const nSwitch* s) { return s->spMask()->getPosition() == s->lblOn()->getPosition(); }
  // Taps the label of the wanted state instead of toggling, so asking for the current state again
  // is a real second tap.
  void tapPosition(nSwitch* s, bool on) { tapNode(on ? s->lblOn() : s->lblOff()); }
  // Counts entries that begin with the prefix, since rfind from position 0 can only match at the
  // start. The count runs from SetUp, so tests allow for earlier calls.
  int calls(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : rec->calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  engine::audio::RecordingBackend* rec = nullptr;
  int dismissed = 0;
};

TEST_F(SettingDialogTest, StoredStatesAndWrongTypesShowAsTheirDefaults) {
  struct Case {
    const char* name;
    nlohmann::json stored;  // null: unset
    bool shownOn;
  };
  // Wrong types are chosen to contradict their default: 0 for the effects must still show on, and
  // 1 for the rank must still show off, so a loose conversion to bool would fail.
  const std::vector<Case> table = {
      {"nMusicSwitch", nullptr, true},     {"nEffectSwitch", nullptr, true}, {"nRankInGameSwitch", nullptr, false},
      {"nNamecardSwitch", nullptr, false}, {"nMusicSwitch", false, false},   {"nRankInGameSwitch", true, true},
      {"nMusicSwitch", "off", true},       {"nEffectSwitch", 0, true},       {"nRankInGameSwitch", 1, false},
      {"nNamecardSwitch", "yes", false},
  };
  const std::map<std::string, std::string> keys = {{"nMusicSwitch", "music_is_on"},
                                                   {"nEffectSwitch", "effect_is_on"},
                                                   {"nRankInGameSwitch", "kShowRankInGame"},
                                                   {"nNamecardSwitch", "kShowNamecardInGame"}};
  for (const Case& c : table) {
    // Clears all four switches first, so that a value stored by an earlier row cannot affect this
    // one.
    for (const auto& [name, key] : keys) GlobalSwitch::set(key);
    GlobalSwitch::set(keys.at(c.name), c.stored);
    auto* d = openDialog();
    nSwitch* s = sw(d, c.name);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(showsOn(s), c.shownOn) << c.name << " " << c.stored.dump();
    d->onQuit();
    tick(0.f);
  }
}

TEST_F(SettingDialogTest, OpeningAndClosingUntouchedChangesNoReadingAndNoSound) {
  struct Reading {
    bool music, effect;
    // optional keeps an absent answer apart from false, so a change from one to the other counts
    // as a difference.
    std::optional<bool> rank, card;
    bool operator==(const Reading&) const = default;
  };
  // Reads with the defaults applied, so what is compared is the effective setting: storing true
  // for an effect switch that was unset would not count as a change.
  auto read = [] {
    return Reading{GlobalSwitch::getBool("music_is_on", true), GlobalSwitch::getBool("effect_is_on", true),
                   mPlayerSettings::isRankShowedInGame(), mPlayerSettings::isNamecardShowedInGame()};
  };
  for (bool musicOn : {true, false}) {
    GlobalSwitch::set("music_is_on", musicOn);
    // The stored switch and the running audio are set alike, so any difference found later comes
    // from the dialog.
    AudioHelper::enableMusic(musicOn);
    mPlayerSettings::showRankInGame(true);
    AudioHelper::playMusic("music/main.m4a");
    const Reading before = read();
    // Taken after playMusic, so only calls made while the dialog opens and closes can change it.
    const std::size_t calls = rec->calls.size();
    openDialog();
    tap({20, 20});
    EXPECT_EQ(find("uiSetting"), nullptr);
    EXPECT_TRUE(read() == before) << musicOn;
    EXPECT_EQ(rec->calls.size(), calls) << "no music started or stopped";
    EXPECT_EQ(AudioHelper::musicon(), musicOn);
  }
}

TEST_F(SettingDialogTest, TitleAndColumnsWithAndWithoutTheNameCardPermission) {
  auto* d = openDialog();
  auto* title = dynamic_cast<engine::Label*>(d->panelArea()->getChildByName("lblTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "设置");
  for (const char* name : {"nMusicSwitch", "nEffectSwitch", "nRankInGameSwitch", "nNamecardSwitch"})
    EXPECT_NE(sw(d, name), nullptr) << name;
  EXPECT_EQ(d->panelArea()->findAllByName("divider").size(), 4u);
  d->onQuit();
  tick(0.f);

  // Must come before the second dialog is opened. Without the permission both the switch and its
  // label are left out, while the rank switch stays.
  mPlayerSettings::enableShowNamecardInGame(false);
  d = openDialog();
  EXPECT_EQ(sw(d, "nNamecardSwitch"), nullptr);
  EXPECT_EQ(d->panelArea()->getChildByName("lbl_nNamecardSwitch"), nullptr);
  EXPECT_NE(sw(d, "nRankInGameSwitch"), nullptr);
}

TEST_F(SettingDialogTest, ATapStoresAndAppliesAtOnce) {
  AudioHelper::playMusic("music/main.m4a");
  auto* d = openDialog();
  // The one call is the test's own playMusic above.
  EXPECT_EQ(calls("playMusic"), 1) << "opening changes nothing";
  EXPECT_TRUE(AudioHelper::musicon());
  EXPECT_TRUE(AudioHelper::effecton());

  tapPosition(sw(d, "nMusicSwitch"), false);
  EXPECT_EQ(GlobalSwitch::get("music_is_on"), false);
  EXPECT_FALSE(AudioHelper::musicon());
  EXPECT_GE(calls("stopMusic"), 1);
  tapPosition(sw(d, "nMusicSwitch"), true);
  // The first call came from the test, the second from switching the music back on.
  EXPECT_EQ(calls("playMusic"), 2) << "the main music again from its start";

  tapPosition(sw(d, "nEffectSwitch"), false);
  EXPECT_FALSE(AudioHelper::effecton());
  // Counted after the switch tap, so a sound made by the tap itself could not disturb the
  // comparison.
  const int effects = calls("playEffect");
  AudioHelper::playEffect("music/click.m4a");
  EXPECT_EQ(calls("playEffect"), effects);
  EXPECT_TRUE(AudioHelper::musicon());

  tapPosition(sw(d, "nRankInGameSwitch"), true);
  EXPECT_EQ(mPlayerSettings::isRankShowedInGame(), true);
  tapPosition(sw(d, "nRankInGameSwitch"), true);  // on again: stored again, nothing else
  EXPECT_EQ(mPlayerSettings::isRankShowedInGame(), true);
  tapPosition(sw(d, "nNamecardSwitch"), true);
  EXPECT_EQ(mPlayerSettings::isNamecardShowedInGame(), true);
  EXPECT_EQ(dismissed, 0) << "switch taps never close the dialog";
  EXPECT_NE(find("uiSetting"), nullptr);
}

TEST_F(SettingDialogTest, AnyTapOutsideTheSwitchesClosesAfterTheDismissCallback) {
  // Taps a corner, the middle of the 720 by 1280 screen and a point near its bottom edge; the
  // middle one shows that the area between the switches closes the dialog too.
  const std::vector<engine::Vec2> outside = {{20, 20}, {360, 640}, {360, 100}};
  for (engine::Vec2 p : outside) {
    bool openDuringCallback = false;
    auto dialog = uiSetting::create();
    // Looking the dialog up inside the callback proves the order: it must still be on the scene
    // then, and be gone once the tap returns.
    dialog->setOnDismissCallback([&] { openDuringCallback = find("uiSetting") != nullptr; });
    open(dialog);
    tap(p);
    EXPECT_TRUE(openDuringCallback) << p.x << "," << p.y;
    EXPECT_EQ(find("uiSetting"), nullptr) << p.x << "," << p.y;
  }
  // Without a callback it is simply removed.
  open(uiSetting::create());
  tap({20, 20});
  EXPECT_EQ(find("uiSetting"), nullptr);
}

}  // namespace
