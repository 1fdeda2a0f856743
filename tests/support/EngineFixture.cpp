/*
 * Gives each engine test an empty engine and drives it by hand. The engine's objects are shared by
 * the whole process, so the same clearing runs before and after each test. Between the two,
 * scenes, touches and time move only through director ticks that the test asks for, and log lines
 * collect in log_ for later questions.
 */
#include "support/EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "app/views/kit/qvui.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/FontCache.h"
#include "engine/Platform.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace testsupport {

namespace {
// Pending texture loads are finished and delivered before the textures are removed; otherwise a
// late one could fill the cache again in the next test.
void clearEngine() {
  engine::Director::getInstance()->reset();
  engine::TextureCache::getInstance()->waitForPendingLoads();
  engine::TextureCache::getInstance()->processAsyncResults();
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  // The sheets a screen registered for reloading would bring their frames
  // back in a later test.
  qvFrameAutoReloader::getInstance()->clear();
  engine::TextureCache::getInstance()->removeAllTextures();
  engine::FileUtils::getInstance()->reset();
  engine::FontCache::getInstance()->clear();
  engine::platform::reset();
}
}  // namespace

void EngineTest::SetUp() {
  // Set before the clearing, so that its messages are recorded too.
  engine::log::setSink([this](engine::log::Level level, const std::string& text) {
    const char* tag = level == engine::log::Level::Info      ? "info"
                      : level == engine::log::Level::Warning ? "warning"
                                                             : "error";
    log_.push_back(std::string(tag) + ": " + text);
  });
  clearEngine();
  // Must follow clearEngine(), which resets FileUtils.
  engine::FileUtils::getInstance()->setWritablePath(tmp_.path());
}

void EngineTest::TearDown() {
  clearEngine();
  // The sink holds this fixture's address, so it has to go before the fixture does, but after the
  // last clearing.
  engine::log::setSink({});
}

// The raw pointer is taken before the move empties scene; it does not keep the scene alive. The
// tick of zero seconds runs a frame without passing time.
engine::Scene* EngineTest::runScene(engine::ScenePtr scene) {
  if (!scene) scene = engine::Scene::create();
  engine::Scene* raw = scene.get();
  director().runWithScene(std::move(scene));
  director().tick(0.f);
  return raw;
}

void EngineTest::tick(float dt, int n) {
  for (int i = 0; i < n; ++i) director().tick(dt);
}

void EngineTest::leaveScene() {
  runScene(engine::Scene::create());
  tick(0.f);
}

void EngineTest::tap(const engine::Node* node) {
  ASSERT_NE(node, nullptr);
  const engine::Size s = node->getContentSize();
  // The centre goes through the node's own transform, so a 100 x 40 node is tapped at its local
  // {50, 20} wherever its parents put it.
  tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

void EngineTest::tapAt(engine::Vec2 at) {
  auto& d = director().getEventDispatcher();
  // Both calls carry the same touch id, which makes them one touch.
  d.handleTouchBegan(7, at);
  d.handleTouchEnded(7, at);
  tick(0.f);
}

engine::Node* EngineTest::find(const std::string& name) const {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  return scene ? scene->findDescendantByName(name) : nullptr;
}

std::string EngineTest::writePng(const std::string& name, int w, int h, engine::Color4B c) {
  std::string path = tmp_.file(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// Each line starts with its level, so "error: " finds any error.
bool EngineTest::logMentions(const std::string& part) const {
  for (const auto& l : log_) {
    if (l.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace testsupport
