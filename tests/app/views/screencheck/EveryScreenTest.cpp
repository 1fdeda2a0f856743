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
#include "app/config.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/gameMain.h"
#include "app/libs/persistent/Connection.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/player/mAchievements.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/mainTopMenus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiCheckins.h"
#include "app/views/layers/uiGodKillerHelp.h"
#include "app/views/layers/uiLockedNm.h"
#include "app/views/layers/uiUnlockCharIllustrated.h"
#include "app/views/layers/uiUnlockMode.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "app/views/scenes/BaseScene.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "support/DesignRenderer.h"
#include "support/EngineFixture.h"
#include "support/ScreenCheck.h"

namespace {

// A finding a screen may keep: the screen, the rule ("" any), the text it is
// about ("" any), and why.
struct Exception {
  const char* screen;
  const char* rule;
  const char* text;
  const char* reason;
};

constexpr const char* kGameScenes = "being mended with the game scenes";

const Exception kExceptions[] = {
    {"sMainEasy2", "off-panel", "买买买", "to be mended"},
    {"sMainEasy", "off-panel", "买买买", "to be mended"},
    {"sMain", "off-panel", "买买买", "to be mended"},
    {"sShop", "covered", "小卖部", "the title stands under the gold roof ornament; to be mended"},
    {"sShop", "overlap", "已有：", "to be mended"},
    {"sIllustratedMenu", "covered", "图鉴", "the title stands under the gold roof ornament; to be mended"},
    {"sEnding", "covered", "异闻", "the title stands under the gold roof ornament; to be mended"},
    {"sEnding", "off-screen", "异闻", "the title is raised past the top of the screen; to be mended"},
    {"sEndingOld", "covered", "结局", "the title stands under the gold roof ornament; to be mended"},
    {"sMoshenTower", "off-panel", "建设中", "to be mended"},
    {"sRankSummary", "covered", "刷新排行榜失败，请重试", "to be mended"},
    {"sRankSummary", "covered", "总榜", "the title stands under the gold roof ornament; to be mended"},
    {"sIllustrated", "covered", "甄若棠", "the title stands under the gold roof ornament; to be mended"},
    {"sGame5", "covered", "回梦仙丹x1", kGameScenes},
    {"uiSetting", "covered", "关", "to be mended"},
    {"uiSetting", "covered", "开", "to be mended"},
    {"uiRankSelect", "covered", "排行榜", "the title stands under the gold roof ornament; to be mended"},
    {"uiSelectLG", "covered", "冷宫", "the title stands under the gold roof ornament; to be mended"},
    {"uiSelectLG", "off-panel", "冷宫", "the title is raised past the top of the screen; to be mended"},
    {"uiSelectLG", "off-screen", "冷宫", "the title is raised past the top of the screen; to be mended"},
    {"uiSelectWkNormal", "covered", "周赛", "the title stands under the gold roof ornament; to be mended"},
    {"uiSelectWkNormal", "off-screen", "周赛", "the title is raised past the top of the screen; to be mended"},
    {"uiSelectWkSkill", "covered", "技巧赛", "the title stands under the gold roof ornament; to be mended"},
    {"uiSelectWkSkill", "off-screen", "技巧赛", "the title is raised past the top of the screen; to be mended"},
    {"uiUnlockMode", "off-panel", "当前进度会自动保存哦", "to be mended"},
    {"uiLockedNm", "off-panel", "启祥宫", "to be mended"},
    {"uiLockedNm", "off-panel", "曹小默", "to be mended"},
    {"uiUnlockCharIllustrated", "missing-picture", "", "the card's portrait, bird and flower are not drawn yet"},
    {"uiSelectWkNormal", "off-panel", "", "the card names hang above their cards; to be mended"},
    {"uiSelectWkSkill", "off-panel", "", "the card names hang above their cards; to be mended"},
};

struct Screen {
  std::string name;
  // Enters the scene by name, or opens the dialog on the main screen.
  std::function<void(sMainBase* main)> open;
  nlohmann::json options = nlohmann::json::object();
};

class EveryScreen : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    level_ = config::QVLOG_LEVEL;
    config::QVLOG_LEVEL = 4;
    engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
    engine::audio::setBackend(std::make_unique<engine::audio::RecordingBackend>());
    ConfigManager::getInstance().reset();
    Toast::reset();
    ASSERT_TRUE(gameMain::run()) << gameMain::lastError();
    settle(0.5f);
    played();
  }
  void TearDown() override {
    director().end();
    tick(0);
    persistent::closeAllConnections();
    Request::setHandler(nullptr);
    CurUser.reset();
    if (GlobalSwitch::memKV()) GlobalSwitch::clearMem();
    GlobalSwitch::setPermKV(nullptr);
    GlobalSwitch::setMemKV(nullptr);
    quenlo::resetForTests();
    mAchievements::reset();
    BaseScene::setPageViewReporter({});
    qv::log::close();
    config::QVLOG_LEVEL = level_;
    ConfigManager::getInstance().reset();
    engine::audio::setBackend(nullptr);
    EngineTest::TearDown();
  }

  // A player some way into the game: every mode open, gold to spend, a best
  // score, the first guides seen and a card of the first mode won.
  void played() {
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}) Request::unlockGamemode(mode, true);
    Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 5000}}}));
    Request::reportScoreNM(0, 2048);
    for (const char* key : {"xinxiu", "davuduzi", "huanghou", "huangzi", "moshen"})
      GlobalSwitch::set(std::string("MainGuide_") + key, true);
  }

  void settle(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) {
      engine::TextureCache::getInstance()->waitForPendingLoads();
      tick(0.05f);
    }
    tick(0);
  }
  sMainBase* mainView() {
    for (const auto& c : director().getRunningScene()->getChildren())
      if (auto* main = dynamic_cast<sMainBase*>(c.get())) return main;
    return nullptr;
  }
  sMainBase* enterMain() {
    // The last screen's panels are not reopened: each screen stands alone.
    for (const char* panel : sMainPanels::kPanels) sMainPanels::close(panel);
    gameMain::enterScene("sMainEasy2");
    settle(1.5f);
    return mainView();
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
    sMainBase* main = enterMain();
    engine::Node* focus = nullptr;
    if (screen.open) {
      if (!main) return {"the main screen did not open"};
      const auto before = layersOf(director().getRunningScene(), main);
      screen.open(main);
      settle(2.f);
      for (engine::Node* n : layersOf(director().getRunningScene(), mainView()))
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
        if (screen.name == e.screen && (!*e.rule || f.rule == e.rule) && (!*e.text || f.text == e.text)) allowed = &e;
      if (allowed)
        used.insert(allowed);
      else
        left.push_back(screencheck::describe(f));
    }
    return left;
  }

  // With SCREENCHECK_SHOTS set (scripts/contact-sheet), a PNG of the screen
  // into that folder, numbered in the order the screens are visited.
  void shoot(const std::string& name) {
    const char* dir = std::getenv("SCREENCHECK_SHOTS");
    if (!dir || !*dir) return;
    testsupport::DesignRenderer renderer;
    renderer.on();
    director().drawScene();
    char number[8];
    std::snprintf(number, sizeof number, "%03d", shots_++);
    renderer->saveScreenshot(std::string(dir) + "/" + number + "-" + name + ".png");
    renderer.off();
  }

  int level_ = 0;
  int shots_ = 0;
};

std::function<void(sMainBase*)> over(std::function<engine::Node::Ptr()> make) {
  return [make](sMainBase*) {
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

  s.push_back({"uiMenu", [](sMainBase* m) { mainTopMenus::onDisplayMenu(*m); }});
  s.push_back({"uiSetting", [](sMainBase* m) { mainTopMenus::onDisplayShezhi(*m); }});
  s.push_back({"uiAbout", [](sMainBase* m) { mainTopMenus::onDisplayGuanyu(*m); }});
  s.push_back({"uiPrivacy", [](sMainBase* m) { mainTopMenus::onShowPrivacy(*m); }});
  s.push_back({"uiChooseMainSceneStyle", [](sMainBase* m) { mainTopMenus::onChooseMainSceneStyle(*m); }});
  s.push_back({"uiRankSelect", [](sMainBase* m) { mainTopMenus::onDisplayRank(*m); }});
  s.push_back({"uiSelectLG", [](sMainBase* m) { m->onDisplayLenggong(true); }});
  s.push_back({"uiSelectWkNormal", [](sMainBase* m) { m->onDisplayGameWkNormal(true); }});
  s.push_back({"uiSelectWkSkill", [](sMainBase* m) { m->onDisplayGameWkSkill(true); }});
  s.push_back({"uiCheckins", over([] { return uiCheckins::create(); })});
  s.push_back({"uiGodKillerHelp", over([] { return QVView::make<uiGodKillerHelp>(); })});
  s.push_back({"uiUnlockMode", [](sMainBase*) {
                 auto dialog = QVView::make<uiUnlockMode>(1);
                 qv::ui::addToCenter(dialog, engine::Director::getInstance()->getRunningScene());
                 dialog->setLocalZOrder(mainTopMenus::kDialogZ);
                 dialog->show();
               }});
  s.push_back(
      {"uiLockedNm", [](sMainBase* m) {
         auto view = m->getApp()->createView("uiLockedNm", nlohmann::json{{"conf", jxUtils::guankaConf(5)->data()}});
         auto* locked = dynamic_cast<uiLockedNm*>(view.get());
         qv::ui::addToCenter(view, engine::Director::getInstance()->getRunningScene());
         view->setLocalZOrder(mainTopMenus::kDialogZ);
         if (locked) locked->show();
       }});
  s.push_back({"uiUnlockCharIllustrated", over([] { return uiUnlockCharIllustrated::create(0, 1); })});
  return s;
}

TEST_F(EveryScreen, ShowsNothingCoveredCutOffMissingOrBare) {
  std::set<const Exception*> used;
  for (const auto& screen : screens()) {
    const auto left = checkScreen(screen, used);
    std::string all;
    for (const auto& l : left) all += "\n  " + l;
    EXPECT_TRUE(left.empty()) << screen.name << ":" << all;
  }
  for (const auto& e : kExceptions)
    EXPECT_TRUE(used.count(&e)) << "the exception for " << e.screen << " " << e.rule << " \"" << e.text
                                << "\" no longer applies: take it out of the list";
}

}  // namespace
