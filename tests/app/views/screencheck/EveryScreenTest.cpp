// Every screen of the game through the screen check: the game started for
// real on a fresh data folder, a player who has played (modes open, gold, a
// score, a card), then each registered scene entered by name and each dialog
// opened by the road the game takes to it, over the main screen. What a
// screen may still show is named in kExceptions below, with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/gameMain.h"
#include "app/model/screens/mWorship.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/views/controls/mainTopMenus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiCheckins.h"
#include "app/views/layers/uiGodKillerHelp.h"
#include "app/views/layers/uiLockedNm.h"
#include "app/views/layers/uiUnlockCharIllustrated.h"
#include "app/views/layers/uiUnlockMode.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "app/views/scenes/meta/sHuanzhuang.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "app/views/scenes/meta/sRankSummary.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/DesignRenderer.h"
#include "support/ScreenCheck.h"
#include "support/StartedGame.h"

namespace {

// A finding a screen may keep: the screen, the rule ("" any), the text it is
// about ("" any), and why.
struct Exception {
  const char* screen;
  const char* rule;
  const char* text;
  const char* reason;
};

const Exception kExceptions[] = {
    {"sGodness", "covered", "封神台", "the hall's name is a faint watermark meant to stand behind the figure"},
    {"sGongzhudian", "covered", "公主殿", "the hall's name is a faint watermark meant to stand behind the figure"},
};

struct Screen {
  std::string name;
  // Null: the scene is entered by name with the options. Else the dialog is
  // opened on the view of the scene `over` (entered with the options), by
  // the road the game takes.
  std::function<void(engine::Node* view)> open;
  nlohmann::json options = nlohmann::json::object();
  std::string over = "sMainEasy2";
  // The scene the game started on, as it stands (its first guide still
  // open): not entered again.
  bool asStarted = false;
};

// A road that starts on the main screen.
std::function<void(engine::Node*)> onMain(std::function<void(sMainBase&)> road) {
  return [road](engine::Node* view) {
    if (auto* main = dynamic_cast<sMainBase*>(view)) road(*main);
  };
}

class EveryScreen : public testsupport::StartedGame {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    Toast::reset();
    ASSERT_TRUE(gameMain::run()) << gameMain::lastError();
    settle(0.5f);
  }
  void TearDown() override {
    director().end();
    tick(0);
    StartedGame::TearDown();
  }

  // A player some way into the game: every mode open, gold to spend, a best
  // score, the first guides seen and a card of the first mode won.
  void played() {
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}) Request::unlockGamemode(mode, true);
    Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 5000}}}));
    Request::reportScoreNM(0, 2048);
    for (const char* key : {"xinxiu", "davuduzi", "huanghou", "huangzi", "moshen"})
      GlobalSwitch::set(std::string("MainGuide_") + key, true);
    // The halls' help was seen on the first visit.
    for (const mWorship::Hall* hall : {&mWorship::godness(), &mWorship::princess()})
      GlobalSwitch::set(std::string(kvq::kFirstTimeGameHelp) + hall->helpKey, true);
  }

  void settle(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) {
      engine::TextureCache::getInstance()->waitForPendingLoads();
      tick(0.05f);
    }
    tick(0);
  }
  // The running scene's view: the first QVView on it.
  engine::Node* screenView() {
    for (const auto& c : director().getRunningScene()->getChildren())
      if (dynamic_cast<QVView*>(c.get())) return c.get();
    return nullptr;
  }
  sMainBase* enterMain() {
    // The last screen's panels are not reopened: each screen stands alone.
    for (const char* panel : sMainPanels::kPanels) sMainPanels::close(panel);
    gameMain::enterScene("sMainEasy2");
    settle(1.5f);
    return dynamic_cast<sMainBase*>(screenView());
  }
  static std::vector<engine::Node*> layersOf(engine::Node* scene, engine::Node* main) {
    std::vector<engine::Node*> out;
    for (engine::Node* holder : {scene, main})
      if (holder)
        for (const auto& c : holder->getChildren()) out.push_back(c.get());
    return out;
  }

  // The findings of one screen that no exception names.
  std::vector<std::string> checkScreen(const Screen& screen, std::set<const Exception*>& used) {
    if (screen.asStarted)
      settle(2.f);
    else
      enterMain();
    engine::Node* focus = nullptr;
    if (screen.asStarted) {
    } else if (screen.open) {
      if (screen.over != "sMainEasy2") {
        gameMain::enterScene(screen.over, screen.options.is_object() ? screen.options : nlohmann::json::object());
        settle(3.f);
      }
      engine::Node* view = screenView();
      if (!view) return {screen.over + " did not open"};
      const auto before = layersOf(director().getRunningScene(), view);
      screen.open(view);
      settle(2.f);
      for (engine::Node* n : layersOf(director().getRunningScene(), screenView()))
        if (std::find(before.begin(), before.end(), n) == before.end() && n->getName() != "Toast") focus = n;
      if (!focus) return {"no dialog opened"};
    } else {
      nlohmann::json options = screen.options;
      if (options.contains("conf")) options["conf"] = jxUtils::guankaConf(options["conf"].get<int>())->data();
      if (!gameMain::enterScene(screen.name, options)) return {"not registered"};
      settle(3.f);
    }
    shoot(screen.name);
    screencheck::Options options;
    options.focus = focus;
    options.dialog = focus != nullptr;
    std::vector<std::string> left;
    for (const auto& f : screencheck::check(*director().getRunningScene(), options)) {
      const Exception* allowed = nullptr;
      for (const auto& e : kExceptions)
        if (!allowed && screen.name == e.screen && (!*e.rule || f.rule == e.rule) && (!*e.text || f.text == e.text))
          allowed = &e;
      if (allowed)
        used.insert(allowed);
      else
        left.push_back(screencheck::describe(f));
    }
    return left;
  }

  // With SCREENCHECK_SHOTS set (scripts/contact-sheet), a PNG of the screen
  // into that folder, numbered in the order the screens are visited.
  // The screen is drawn once before it is checked: some pictures take their
  // art only when first drawn.
  void shoot(const std::string& name) {
    testsupport::DesignRenderer renderer;
    renderer.on();
    director().drawScene();
    const char* dir = std::getenv("SCREENCHECK_SHOTS");
    char number[8];
    static int shots = 0;  // across the tests of the run
    std::snprintf(number, sizeof number, "%03d", shots++);
    if (dir && *dir) renderer->saveScreenshot(std::string(dir) + "/" + number + "-" + name + ".png");
    renderer.off();
  }

  void checkAll(const std::vector<Screen>& list);
};

std::function<void(engine::Node*)> over(std::function<engine::Node::Ptr()> make) {
  return [make](engine::Node*) {
    auto dialog = make();
    qv::ui::addToCenter(dialog, engine::Director::getInstance()->getRunningScene());
    dialog->setLocalZOrder(mainTopMenus::kDialogZ);
  };
}

std::vector<Screen> screens() {
  std::vector<Screen> s;
  for (const char* name : {"sMainEasy2", "sMainEasy", "sMain", "sShop", "sIllustratedMenu", "sEnding", "sEndingOld",
                           "sAchievements", "sHuanzhuang", "sGodness", "sGongzhudian", "sMoshenTower"})
    s.push_back({name, nullptr});
  s.push_back({"sRankSummary", nullptr, {{"gameType", kvq::GAMETYPE_NORMAL}}});
  s.push_back({"sIllustrated", nullptr, {{"mode", 0}}});
  const std::pair<const char*, int> games[] = {{"sGame", 0},
                                               {"sGame2", 2},
                                               {"sGame5", 5},
                                               {"sGame6", 6},
                                               {"sGameHuanghou", 7},
                                               {"sGame9", 9},
                                               {"sGame10", 10},
                                               {"sGameHedao10", 11},
                                               {"sGame12", 12},
                                               {"sGame13", 13},
                                               {"sGameNewbie", 14},
                                               {"sGameWkNormal", 0},
                                               {"sGameWkSkill", 0},
                                               {"sGameLG", 0},
                                               {"sGameLGHuanghou", 7},
                                               {"sGameLGHedao10", 11},
                                               {"sGame10WkNormal", 10},
                                               {"sGameHuanghouWkNormal", 7},
                                               {"sGameHedao10WkSkill", 11}};
  for (const auto& [name, mode] : games) s.push_back({name, nullptr, {{"conf", mode}}});

  s.push_back({"uiMenu", onMain(mainTopMenus::onDisplayMenu)});
  s.push_back({"uiSetting", onMain(mainTopMenus::onDisplayShezhi)});
  s.push_back({"uiAbout", onMain(mainTopMenus::onDisplayGuanyu)});
  s.push_back({"uiPrivacy", onMain(mainTopMenus::onShowPrivacy)});
  s.push_back({"uiChooseMainSceneStyle", onMain(mainTopMenus::onChooseMainSceneStyle)});
  s.push_back({"uiRankSelect", onMain(mainTopMenus::onDisplayRank)});
  s.push_back({"uiSelectLG", onMain([](sMainBase& m) { m.onDisplayLenggong(true); })});
  s.push_back({"uiSelectWkNormal", onMain([](sMainBase& m) { m.onDisplayGameWkNormal(true); })});
  s.push_back({"uiSelectWkSkill", onMain([](sMainBase& m) { m.onDisplayGameWkSkill(true); })});
  s.push_back({"uiCheckins", over([] { return uiCheckins::create(); })});
  s.push_back({"uiGodKillerHelp", over([] { return QVView::make<uiGodKillerHelp>(); })});
  s.push_back({"uiUnlockMode", [](engine::Node*) {
                 auto dialog = QVView::make<uiUnlockMode>(1);
                 qv::ui::addToCenter(dialog, engine::Director::getInstance()->getRunningScene());
                 dialog->setLocalZOrder(mainTopMenus::kDialogZ);
                 dialog->show();
               }});
  s.push_back(
      {"uiLockedNm", onMain([](sMainBase& m) {
         auto view = m.getApp()->createView("uiLockedNm", nlohmann::json{{"conf", jxUtils::guankaConf(5)->data()}});
         auto* locked = dynamic_cast<uiLockedNm*>(view.get());
         qv::ui::addToCenter(view, engine::Director::getInstance()->getRunningScene());
         view->setLocalZOrder(mainTopMenus::kDialogZ);
         if (locked) locked->show();
       })});
  s.push_back({"uiUnlockCharIllustrated", over([] { return uiUnlockCharIllustrated::create(0, 1); })});
  s.push_back(
      {"uiHuanzhuangShop", [](engine::Node* v) { dynamic_cast<sHuanzhuang&>(*v).onShop(); }, {}, "sHuanzhuang"});
  s.push_back({"uiMyAchievement",
               [](engine::Node* v) { dynamic_cast<sHuanzhuang&>(*v).onAchievementRecord(); },
               {},
               "sHuanzhuang"});
  s.push_back({"uiRankDetail",
               [](engine::Node* v) { dynamic_cast<sRankSummary&>(*v).onCellTouched(0); },
               {{"gameType", kvq::GAMETYPE_NORMAL}},
               "sRankSummary"});
  return s;
}

// Checks the screens and then that every exception of the screens checked
// still applies.
void EveryScreen::checkAll(const std::vector<Screen>& list) {
  std::set<const Exception*> used;
  std::set<std::string> seen;
  for (const auto& screen : list) {
    seen.insert(screen.name);
    const auto left = checkScreen(screen, used);
    std::string all;
    for (const auto& l : left) all += "\n  " + l;
    EXPECT_TRUE(left.empty()) << screen.name << ":" << all;
  }
  for (const auto& e : kExceptions) {
    if (!seen.count(e.screen)) continue;
    EXPECT_TRUE(used.count(&e)) << "the exception for " << e.screen << " " << e.rule << " \"" << e.text
                                << "\" no longer applies: take it out of the list";
  }
}

TEST_F(EveryScreen, ShowsNothingCoveredCutOffMissingOrBare) {
  played();
  checkAll(screens());
}

// A new player's first screen, its guide on the way to the first level.
TEST_F(EveryScreen, TheFirstScreenOfANewPlayerReadsWithItsGuide) {
  Screen first{"sMainEasy2", nullptr};
  first.asStarted = true;
  checkAll({first});
}

}  // namespace
