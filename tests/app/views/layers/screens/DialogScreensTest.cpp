// Each level dialog drawn off screen over the game's own tables, saved as a
// PNG. With PALACE_SHOTS_DIR set the pictures are also written there, to be
// looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/InfoManager.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/TimedCache.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiBeforePlayNm.h"
#include "app/views/layers/uiBuyDaojuInLevel.h"
#include "app/views/layers/uiGameOverNm.h"
#include "app/views/layers/uiGameOverNormal.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "support/DesignRenderer.h"
#include "support/RequestTestSupport.h"

namespace {

// Shared frame of the dialog pictures: each test puts one dialog on scene_ and calls shoot. A test
// passes when a PNG of more than 1000 bytes comes out; the look of the dialog is not compared with
// anything.
class DialogScreensTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    usePackageTables({"guankaIOS", "daojuIOS", "illustrated"});
    registerPlayer();
    mTimedDaojuManager::getInstance().init();
    InfoManager::getInstance().init();
    TimedCache::getInstance().cleanAll();
    // A fatal assertion inside on() would only leave on() itself. The wrapper ends SetUp as well,
    // so no scene is started without a renderer.
    ASSERT_NO_FATAL_FAILURE(renderer_.on());
    scene_ = runScene();
  }
  void TearDown() override {
    TimedCache::getInstance().cleanAll();
    renderer_.off();
    RequestWorld::TearDown();
  }
  // Runs the scene a second, draws it and saves the picture.
  void shoot(const std::string& name) {
    tick(1.f / 60, 60);
    director().drawScene();
    const std::string path = tmp_.file(name + ".png");
    ASSERT_TRUE(renderer_->saveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    if (const char* dir = std::getenv("PALACE_SHOTS_DIR")) {
      // Without overwrite_existing, copy_file throws when the picture of an earlier run is still
      // there. The target directory itself must exist already.
      std::filesystem::copy_file(path, std::filesystem::path(dir) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  testsupport::DesignRenderer renderer_;
  engine::Scene* scene_ = nullptr;
};

TEST_F(DialogScreensTest, GameOverOfANormalGame) {
  // The saved scores 2048 and 1536 and the cached previous score 1924 all differ, so each can be
  // told apart in the picture.
  Request::saveGameDataNM(101004000, {{"bestscore", 2048},
                                      {"curscore", 1536},
                                      {"layout", nlohmann::json::array()},
                                      {"maxtile", nlohmann::json::object()}});
  auto row = jxUtils::guankaConf(0);
  ASSERT_TRUE(row);
  // Both cache keys are built from the row's rankIdNm, which is why the row is asserted before it
  // is used. The entries must be in place before the dialog is made.
  TimedCache::getInstance().set("myrank_" + row->rankIdNm(), 12LL, 60);
  TimedCache::getInstance().set("prev_score_" + row->rankIdNm(), 1924LL, 60);
  scene_->addChild(QVView::make<uiGameOverNm>(0, kvq::GAMETYPE_NORMAL));
  shoot("uiGameOverNm");
}

TEST_F(DialogScreensTest, GameOverOfAWeeklySkillGame) {
  scene_->addChild(QVView::make<uiGameOverNormal>(nullptr, kvq::GAMETYPE_WEEKY_SKILL));
  shoot("uiGameOverNormal");
}

TEST_F(DialogScreensTest, PurchaseInALevel) {
  scene_->addChild(QVView::make<uiBuyDaojuInLevel>(kvq::ITEMID_HDH));
  shoot("uiBuyDaojuInLevel");
}

TEST_F(DialogScreensTest, PreGameOfMode0) {
  auto row = jxUtils::guankaConf(0);
  ASSERT_TRUE(row);
  // Unlike the dialogs above, this one is built from an options object, centred by the test and
  // opened by an explicit show().
  auto d = uiBeforePlayNm::create({{"scenename", "sGame"}, {"conf", row->data()}, {"isInGuide", true}});
  qv::ui::addToCenter(d, scene_);
  d->show();
  shoot("uiBeforePlayNm");
}

TEST_F(DialogScreensTest, DeleteItemInUse) {
  auto button = QVView::make<uiDaojuHDH>(nullptr, 3);
  qv::ui::addTo(button, scene_, kvq::AP_CC, {360, 200});
  tick(0.f);
  // The click comes before the picture, so what gets drawn is the item in use and not the idle
  // button.
  button->onClick();
  shoot("uiDaojuHDH_inUse");
}

}  // namespace
