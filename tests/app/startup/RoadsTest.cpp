// The player's roads to screens, walked on the game as its own start-up
// builds it (no test world): each tap reaches the screen the road leads to.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppBase.h"
#include "app/gameMain.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mNpcLines.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiBeforePlayNm.h"
#include "app/views/layers/uiGameHelp.h"
#include "app/views/layers/uiLevelMenu.h"
#include "app/views/layers/uiLockedNm.h"
#include "app/views/layers/uiRankDetail.h"
#include "app/views/layers/uiUnlockBlackIllustrated.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "app/views/plugins/pluginGodKiller.h"
#include "app/views/plugins/pluginMainSceneGuide.h"
#include "app/views/scenes/meta/sMoshenTower.h"
#include "app/views/scenes/play/sGame12.h"
#include "app/views/scenes/play/sGame2.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/RichText.h"
#include "support/StartedGame.h"

namespace {

class Roads : public testsupport::StartedGame {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    ASSERT_TRUE(gameMain::run()) << gameMain::lastError();
    tick(0);
    app_ = std::make_unique<AppBase>();
  }
  void TearDown() override {
    // The game scenes save on their way out, while the player is there.
    leaveScene();
    app_.reset();
    StartedGame::TearDown();
  }
  std::unique_ptr<AppBase> app_;
  // Enters the scene by name through the application object (past the
  // loading layer, whose pictures load on their own thread), then lets its
  // entry play; the scene's view.
  QVView* enter(const std::string& name, nlohmann::json options = nlohmann::json::object()) {
    auto view = app_->enterSceneWithOptionsDirectly(name, options);
    tick(0);
    tick(0.5f, 4);
    return view.get();
  }
  static nlohmann::json level(int mode) {
    auto row = jxUtils::guankaConf(mode);
    return row ? nlohmann::json{{"conf", row->data()}} : nlohmann::json::object();
  }
  // The texts of every label under the running scene, in tree order.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
      if (auto* l = dynamic_cast<const engine::Label*>(n)) out.push_back(l->getString());
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    if (auto* scene = director().getRunningScene()) walk(scene);
    return out;
  }
  bool shows(const std::string& text) {
    for (const auto& t : texts())
      if (t == text) return true;
    return false;
  }
  // The first node of class T under the running scene, or null.
  template <class T>
  T* first() {
    T* found = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
      if (!found) found = dynamic_cast<T*>(n);
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    if (auto* scene = director().getRunningScene()) walk(scene);
    return found;
  }
  // A named node of the running scene that is drawn (it and its parents
  // visible).
  engine::Node* shown(const std::string& name) const {
    engine::Node* node = find(name);
    for (engine::Node* n = node; n; n = n->getParent())
      if (!n->isVisible()) return nullptr;
    return node;
  }
};

TEST_F(Roads, AClosedFloorOfTheDemonTowerOpensTheLockedLevelDialog) {
  auto* tower = dynamic_cast<sMoshenTower*>(enter("sMoshenTower"));
  ASSERT_NE(tower, nullptr);
  ASSERT_FALSE(tower->floorViews().empty());
  tap(tower->floorViews()[0]->findDescendantByName("btnFloor"));
  EXPECT_NE(shown("uiLockedNm"), nullptr) << "the closed floor opened no locked-level dialog";
}

TEST_F(Roads, TheHallsShowTheirHelpOnTheFirstVisitAndThePrincessHallFromItsButton) {
  for (const char* hall : {"sGodness", "sGongzhudian"}) {
    ASSERT_NE(enter(hall), nullptr) << hall;
    auto* help = dynamic_cast<uiGameHelp*>(shown(uiGameHelp::kName));
    ASSERT_NE(help, nullptr) << hall << ": no help on the first visit";
    help->onQuit();
    tick(0.5f, 2);
    ASSERT_EQ(find(uiGameHelp::kName), nullptr) << hall;
  }
  tap(find("btnHelp"));
  EXPECT_NE(shown(uiGameHelp::kName), nullptr) << "the princess hall's help button opened nothing";
}

TEST_F(Roads, ModeTwosFirstGuideEndsWithTheCardOfTheBoardsBlackTile) {
  auto* scene = dynamic_cast<sGame2*>(enter("sGame2", level(2)));
  ASSERT_NE(scene, nullptr);
  engine::Node* guide = find(sGame2::kGuideLayerName);
  ASSERT_NE(guide, nullptr) << "the first game of mode 2 shows its guide";
  for (int i = 0; i < 200 && !find("guideHand"); ++i) tick(0.1f);
  ASSERT_NE(find("guideHand"), nullptr) << "the guide's text never finished";
  tap(guide->getChildByName("guideCatcher"));
  EXPECT_EQ(find(sGame2::kGuideLayerName), nullptr);
  EXPECT_NE(dynamic_cast<uiUnlockBlackIllustrated*>(shown(sGame2::kBlackCardName)), nullptr)
      << "the guide ended without the black tile's card";
}

TEST_F(Roads, ThePrincessGodUnlockShowsTheGodsCard) {
  for (int mode : {12, 13}) {
    auto* scene = dynamic_cast<sGame12*>(enter(mode == 12 ? "sGame12" : "sGame13", level(mode)));
    ASSERT_NE(scene, nullptr) << mode;
    ASSERT_NE(scene->game, nullptr) << mode;
    scene->maxTile = scene->game->gameconf_->makeTile(0, 0, 1);
    scene->_testIfUnlockGodMode();
    tick(0.5f, 2);
    EXPECT_TRUE(scene->guanka()->godUnlocked) << mode;
    auto* card = dynamic_cast<uiUnlockGodIllustrated*>(shown(sGame12::kGodCardName));
    ASSERT_NE(card, nullptr) << mode << ": the god unlocked without its card";
    EXPECT_EQ(card->cardId(), jxUtils::illustratedCharItemId(mode, 1)) << mode;
  }
}

TEST_F(Roads, TheLevelMenusLeaderboardStandsAboveTheMenu) {
  ASSERT_NE(enter("sGame", level(0)), nullptr);
  tap(find("btnSettings"));
  auto* menu = dynamic_cast<uiLevelMenu*>(shown("uiLevelMenu"));
  ASSERT_NE(menu, nullptr) << "the menu button opened no level menu";
  tick(0.5f, 2);
  tap(menu->findDescendantByName("btnRank"));
  auto* detail = shown("uiRankDetail");
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(find("uiLevelMenu"), nullptr) << "the level menu stays under it";
  ASSERT_EQ(detail->getParent(), menu->getParent());
  EXPECT_GT(detail->getLocalZOrder(), menu->getLocalZOrder()) << "the leaderboard opened under the level menu";
}

// Once the newcomer's guide is over (while it runs only its building takes a
// tap), a figure held as a finger holds it says a line of its palace; the
// frame's button under it stays shut.
TEST_F(Roads, AWalkingFigureOnTheMapSaysALineOfItsPalace) {
  for (const char* style : {"sMainEasy2", "sMainEasy"}) {
    QVView* main = std::string(style) == "sMainEasy2" ? nullptr : enter(style);
    if (!main)
      for (const auto& c : director().getRunningScene()->getChildren())
        if (auto* v = dynamic_cast<QVView*>(c.get())) main = v;
    ASSERT_NE(main, nullptr) << style;
    if (find(pluginMainSceneGuide::kOverlayName)) main->call<void>("finishCurrentGuide");
    tick(0.5f, 2);
    engine::Node* npc = find("btnNpc");
    ASSERT_NE(npc, nullptr) << style;
    const std::string frame = npc->getParent()->getName();
    const auto* lines = mNpcLines::linesOf(frame);
    ASSERT_NE(lines, nullptr) << frame;
    const engine::Size size = npc->getContentSize();
    const engine::Vec2 at = npc->convertToWorldSpace({size.width / 2, size.height / 2});
    Toast::reset();
    director().getEventDispatcher().handleTouchBegan(7, at);
    tick(1.f / 60, 3);
    director().getEventDispatcher().handleTouchEnded(7, at);
    tick(1.f / 60, 3);
    bool said = false;
    for (const auto& line : *lines) said = said || shows(line);
    EXPECT_TRUE(said) << style << ": the figure of " << frame << " said nothing";
    EXPECT_EQ(first<uiBeforePlayNm>(), nullptr) << style << ": the building opened instead";
  }
}

// On a fresh board no god stands yet. (A card the opening board collected
// is claimed or closed first: while it shows it takes every tap.)
TEST_F(Roads, TheGodKillerOnABoardWithoutGodsSaysThereIsNone) {
  const struct {
    const char* scene;
    int mode;
  } cases[] = {{"sGame", 0},    {"sGame2", 2},        {"sGame5", 5},       {"sGame6", 6},
               {"sGame10", 10}, {"sGameHuanghou", 7}, {"sGameHedao10", 11}};
  for (const auto& c : cases) {
    ASSERT_NE(enter(c.scene, level(c.mode)), nullptr) << c.scene;
    // Mode 2's first-game guide lies over the board until it is tapped away.
    if (auto* guide = find(sGame2::kGuideLayerName)) guide->removeFromParent();
    for (int i = 0; i < 10; ++i) {
      auto* card = first<uiUnlockNormalIllustrated>();
      if (!card) break;
      card->removeFromParent();
      tick(0.5f, 2);
    }
    engine::Node* button = shown("btnGodKiller");
    ASSERT_NE(button, nullptr) << c.scene;
    Toast::reset();
    tap(button);
    EXPECT_TRUE(shows(pluginGodKiller::kNoGodToast)) << c.scene;
  }
}

}  // namespace
