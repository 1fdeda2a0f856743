/*
 * Runs the scene from ui::createGalleryScene for 150 ticks of 1/60 s, about 2.5 s, then draws one
 * frame and checks its draw-call count, the saved screenshot's size and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/fixtures/RenderFixture.h"
#include "engine/ui/Gallery.h"

using namespace engine;

namespace {
class GalleryTest : public RenderTest {};
}  // namespace

TEST_F(GalleryTest, BuildsRunsAndSavesAScreenshot) {
  director().replaceScene(ui::createGalleryScene());
  tick(1.f / 60, 150);
  draw();
  EXPECT_GT(renderer_->getDrawCallsLastFrame(), 100);
  std::string shot = tmp_.file("gallery.png");
  ASSERT_TRUE(renderer_->saveScreenshot(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  // Nothing the gallery uses is missing.
  for (const auto& line : logLines()) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}
