// The in-level dialogs drawn off screen over the game's own tables and art,
// saved as PNGs. With PALACE_SHOTS_DIR set the pictures are also written
// there, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/QVView.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiEndingInfo.h"
#include "app/views/layers/uiGameHelp.h"
#include "app/views/layers/uiGodKillerHelp.h"
#include "app/views/layers/uiKillGodTip.h"
#include "app/views/layers/uiLotteryOnReplay.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "support/DesignRenderer.h"
#include "support/RequestTestSupport.h"

namespace {

// Renders each dialog to a picture and checks only that a file of plausible size results; how it
// looks is left to a person. SetUp loads the tables, registers a player and turns the renderer on
// before the scene runs. A test then opens a dialog on that scene, drives it through its handlers,
// and calls shoot for each state worth seeing.
class LevelMenuScreensTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    usePackageTables({"guankaIOS", "illustrated", "jieju"});
    registerPlayer();
    // A fatal failure inside on() would only leave that function; the wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(renderer_.on());
    scene_ = runScene();
  }
  void TearDown() override {
    renderer_.off();
    RequestWorld::TearDown();
  }
  // The default of 60 frames lets one second of animation pass before drawing. A picture of 1000
  // bytes or less counts as failed.
  void shoot(const std::string& name, int frames = 60) {
    tick(1.f / 60, frames);
    director().drawScene();
    const std::string path = tmp_.file(name + ".png");
    ASSERT_TRUE(renderer_->saveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // The folder must already exist, since copy_file throws when it cannot write; pictures from an
    // earlier run are replaced.
    if (const char* dir = std::getenv("PALACE_SHOTS_DIR"))
      std::filesystem::copy_file(path, std::filesystem::path(dir) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // Centres the dialog on the scene but does not call show(), so a test that needs it calls it
  // itself.
  template <class T, class... A>
  std::shared_ptr<T> open(A&&... args) {
    auto d = QVView::make<T>(std::forward<A>(args)...);
    qv::ui::addToCenter(d, scene_);
    return d;
  }

  testsupport::DesignRenderer renderer_;
  engine::Scene* scene_ = nullptr;
};

TEST_F(LevelMenuScreensTest, TheLotteryBoxAndItsCard) {
  // A fixed seed makes the drawn card, and so its picture, repeatable.
  engine::random::seed(11);
  auto box = open<uiLotteryOnReplay>(0);
  box->show();
  tick(0.31f);
  box->loadKeys(0, {3, 5, 7});
  shoot("lottery_box");
  box->onLottery();
  tick(1.1f);
  ASSERT_NE(box->card(), nullptr);
  shoot("lottery_card");
}

TEST_F(LevelMenuScreensTest, TheEndingStory) {
  open<uiEndingInfo>(
      nlohmann::json{{"date", "某年冬至"}, {"story", "一夜大雪$碎玉轩的灯再没亮起$有人说她走了$有人说她成了神"}});
  shoot("ending_info");
}

TEST_F(LevelMenuScreensTest, TheGodKillersDialogsAndAShortHelp) {
  auto tip = open<uiKillGodTip>(55);
  shoot("kill_god_tip");
  // Each dialog is dismissed before the next opens, to keep it out of the following picture.
  tip->onCancel();
  auto help = open<uiGodKillerHelp>();
  shoot("god_killer_help");
  help->onQuit();
  uiGameHelp::create("godness")->show();
  shoot("game_help_godness");
}

}  // namespace
