// The settings switches (write-back to the settings store and the audio
// facade) and the bottom menu's grid.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/QVView.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/utilities/AudioHelper.h"
#include "app/views/controls/nBottomMenu.h"
#include "app/views/controls/nSwitch.h"
#include "app/views/controls/uiBottomMenu.h"
#include "app/views/kit/qvui.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "support/LoggedTest.h"
#include "support/RecordingAudio.h"

namespace {

// The database layer of the settings store, in memory.
class PermDouble : public PermKVLayer {
 public:
  // A write always succeeds here. The public rows let a test read what reached the permanent
  // layer, separately from what GlobalSwitch answers.
  bool set(const std::string& key, const nlohmann::json& value) override {
    rows[key] = value;
    return true;
  }
  void remove(const std::string& key) override { rows.erase(key); }
  std::map<std::string, nlohmann::json> allKVs() override { return rows; }
  std::map<std::string, nlohmann::json> rows;
};

class SwitchesTest : public testsupport::LoggedTest {
 protected:
  // The stores are set before a test makes a switch, because a switch takes its state from them.
  // MemKV is shared by the whole process, so it is emptied first, or values of an earlier test
  // would look like stored settings.
  void SetUp() override {
    LoggedTest::SetUp();
    MemKV::shared().clear();
    GlobalSwitch::setMemKV(&MemKV::shared());
    GlobalSwitch::setPermKV(&perm);
    rec = testsupport::recordGameAudio();
    scene = runScene();
  }
  // perm dies with the fixture, so the store has to let go of its pointer here. The audio backend
  // and the layout creator are global too and would otherwise carry over into the next test.
  void TearDown() override {
    engine::audio::setBackend(nullptr);
    GlobalSwitch::setPermKV(nullptr);
    MemKV::shared().clear();
    qv::ui::setLayoutCreator(nullptr);
    LoggedTest::TearDown();
  }
  // rfind with start 0 can match at the front only, so this counts the recorded calls that begin
  // with prefix, whatever follows it.
  int calls(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : rec->calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  // Puts the switch on the scene and taps one of its positions.
  template <class S>
  S* place(const std::shared_ptr<S>& sw, float x = 360) {
    // The scene holds the switch from here on, which keeps the returned raw pointer valid after
    // the caller's temporary shared_ptr has gone. Two switches that are both tapped need different
    // x values.
    qv::ui::addTo(sw, scene, {0.5f, 0.5f}, {x, 640});
    return sw.get();
  }
  // The label's position is in the switch's own space while tap takes a world point, so it is
  // converted first.
  void tapPosition(nSwitch* sw, bool on) {
    engine::Node* lbl = on ? sw->lblOn() : sw->lblOff();
    tap(sw->convertToWorldSpace(lbl->getPosition()));
  }
  // Compares positions exactly, so it holds only when the ring sits on the label itself, not part
  // of the way there.
  static bool ringOn(const nSwitch* sw, bool on) {
    return sw->spMask()->getPosition() == (on ? sw->lblOn() : sw->lblOff())->getPosition();
  }

  PermDouble perm;
  engine::audio::RecordingBackend* rec = nullptr;
  engine::Scene* scene = nullptr;
};

TEST_F(SwitchesTest, MusicSwitchWritesTheSettingBackAndDrivesTheMusic) {
  // Music has to be started first, or switching back on would have no last track to play again.
  AudioHelper::playMusic("main.m4a");
  auto* sw = place(QVView::make<nMusicSwitch>());
  // Created on the default: shown on, written back to both layers.
  EXPECT_TRUE(ringOn(sw, true));
  EXPECT_TRUE(sw->spOn()->isVisible());
  EXPECT_FALSE(sw->spOff()->isVisible());
  EXPECT_EQ(perm.rows.at("music_is_on"), true);
  EXPECT_EQ(calls("playMusic"), 1);  // re-applying does not restart it

  tapPosition(sw, false);
  EXPECT_EQ(GlobalSwitch::get("music_is_on"), false);
  EXPECT_EQ(perm.rows.at("music_is_on"), false);
  EXPECT_FALSE(AudioHelper::musicon());
  EXPECT_TRUE(ringOn(sw, false));
  EXPECT_TRUE(sw->spOff()->isVisible());

  tapPosition(sw, true);
  EXPECT_EQ(perm.rows.at("music_is_on"), true);
  EXPECT_EQ(calls("playMusic"), 2);  // the last music plays again
  EXPECT_TRUE(ringOn(sw, true));

  // A stored "off" is what a new switch shows.
  tapPosition(sw, false);
  auto* again = place(QVView::make<nMusicSwitch>());
  EXPECT_TRUE(ringOn(again, false));
  EXPECT_FALSE(AudioHelper::musicon());
}

TEST_F(SwitchesTest, EffectSwitchFollowsItsOwnKey) {
  auto* sw = place(QVView::make<nEffectSwitch>());
  tapPosition(sw, false);
  EXPECT_EQ(perm.rows.at("effect_is_on"), false);
  EXPECT_FALSE(AudioHelper::effecton());
  EXPECT_TRUE(AudioHelper::musicon());
  EXPECT_EQ(perm.rows.count("music_is_on"), 0u);
}

TEST_F(SwitchesTest, AnUnsetSettingShowsOffAndStaysUnsetUntilTapped) {
  // Unlike the music switch, these two write no default back, so making them leaves the optionals
  // empty and the permanent layer without rows.
  auto* card = place(QVView::make<nNamecardSwitch>());
  auto* rank = place(QVView::make<nRankInGameSwitch>(), 500);
  EXPECT_FALSE(card->iconEnabled());
  EXPECT_TRUE(ringOn(card, false));
  EXPECT_TRUE(ringOn(rank, false));
  EXPECT_FALSE(mPlayerSettings::isNamecardShowedInGame().has_value());
  EXPECT_FALSE(mPlayerSettings::isRankShowedInGame().has_value());
  EXPECT_TRUE(perm.rows.empty());

  tapPosition(card, true);
  EXPECT_EQ(mPlayerSettings::isNamecardShowedInGame(), true);
  tapPosition(card, true);  // the position already set still writes
  // The ring already stands on off, yet the tap matters: it turns an unset value into a stored
  // false.
  tapPosition(rank, false);
  EXPECT_EQ(mPlayerSettings::isRankShowedInGame(), false);
  EXPECT_EQ(perm.rows.size(), 2u);
}

TEST_F(SwitchesTest, MenuCellsRunRightToLeftAndTopDown) {
  struct Case {
    int k;
    float x, y;
  };
  // The cases fit rows of five counted from 1, with x and y falling from 0.9 in steps of 0.2. For
  // k = 19, 18 places come before it: column 18 % 5 = 3 gives x = 0.9 - 0.6 = 0.3, and row 18 / 5
  // = 3 gives y = 0.3.
  for (const Case& c : std::vector<Case>{
           {1, 0.9f, 0.9f}, {5, 0.1f, 0.9f}, {6, 0.9f, 0.7f}, {3, 0.5f, 0.9f}, {19, 0.3f, 0.3f}, {20, 0.1f, 0.3f}}) {
    const engine::Vec2 at = nBottomMenu::cellOf(c.k);
    EXPECT_NEAR(at.x, c.x, 1e-5) << c.k;
    EXPECT_NEAR(at.y, c.y, 1e-5) << c.k;
  }
  EXPECT_EQ(nBottomMenu::caption(nBottomMenu::mtBack), "回宫");
  EXPECT_EQ(nBottomMenu::caption(nBottomMenu::mtRanksLg), "冷宫排行");
  EXPECT_EQ(nBottomMenu::caption(nBottomMenu::mtNull), "");
}

TEST_F(SwitchesTest, MenuOpensFromItsButtonAndAnEntryRunsThenCloses) {
  // The menu button's layout: a button tagged 100.
  qv::ui::setLayoutCreator([](const std::string& name) -> std::optional<qv::ui::CSLayout> {
    if (name != "lLevelMenu") return std::nullopt;
    auto root = engine::Node::create();
    root->setContentSize({100, 100});
    auto button = qv::ui::newButtonForSize({100, 100});
    button->setTag(100);
    qv::ui::addToCenter(button, root.get());
    return qv::ui::CSLayout{root, nullptr};
  });
  auto menu = QVView::make<nBottomMenu>();
  qv::ui::addTo(menu, scene, {0, 0}, {0, 0});
  std::vector<std::string> order;
  // With the menu itself on the scene, a count of 2 means the panel is still there while the
  // action runs. This fixes the order: action first, removal after.
  menu->addMenu(nBottomMenu::mtBack,
                [&] { order.push_back(scene->getChildrenCount() == 2 ? "back, panel open" : "back, panel gone"); });
  menu->addMenu(nBottomMenu::mtReplay, nullptr);
  menu->addMenu(nBottomMenu::mtNull, nullptr);
  tap({50, 50});
  // Stops here if the panel did not open, since back() below would then be the menu and not a
  // uiBottomMenu.
  ASSERT_EQ(scene->getChildrenCount(), 2u);
  auto* panel = dynamic_cast<uiBottomMenu*>(scene->getChildren().back().get());
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->getGlobalZOrder(), 20.f);
  engine::Node* area = panel->getPlaceArea();
  EXPECT_NE(area->getChildByName("menu_2"), nullptr);
  EXPECT_EQ(area->getChildByName("menu_3"), nullptr);  // the empty place
  EXPECT_NE(area->getChildByName("nMusicSwitch"), nullptr);
  EXPECT_EQ(area->findAllByName("divider").size(), 4u);

  bool dismissed = false;
  panel->setDismissCallback([&] { dismissed = true; });
  engine::Node* first = area->getChildByName("menu_1");
  tap(area->convertToWorldSpace(first->getPosition()));
  EXPECT_EQ(order, std::vector<std::string>{"back, panel open"});
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(scene->getChildrenCount(), 1u);

  // The dimmed background closes a new panel without running anything.
  auto open = menu->onDisplay();
  tap({360, 40});
  EXPECT_EQ(open->getParent(), nullptr);
  EXPECT_EQ(order.size(), 1u);
}

}  // namespace
