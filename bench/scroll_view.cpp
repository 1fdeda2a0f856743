// Frame cost of the main screen's map (300 sprites and 40 labels) inside a
// clipping scroll view scrolled every frame, against the same nodes under a
// plain container moved every frame (the engine core's reference scene).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// The static initialiser writes the PNG on the first call and later calls return the same path, so
// the sprites of both benchmarks name one image file and drawing the picture costs nothing after
// the first.
std::string tile() {
  static std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() / "palace_bench_tile.png").string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 60, 255));
    IMG_SavePNG(s, p.c_str());
    SDL_FreeSurface(s);
    return p;
  }();
  return path;
}

// 300 sprites and 40 labels over an 800 x 3850 map.
void fillMap(Node& map) {
  for (int i = 0; i < 300; ++i) {
    auto s = Sprite::create(tile());
    // Ten columns 75 apart and thirty rows 125 apart: i = 299 lands at x = 40 + 9 * 75 = 715, y =
    // 30 + 29 * 125 = 3655, still inside the 800 x 3850 map.
    s->setPosition(static_cast<float>(40 + (i % 10) * 75), static_cast<float>(30 + (i / 10) * 125));
    map.addChild(s);
  }
  for (int i = 0; i < 40; ++i) {
    auto l = Label::createWithTTF("宫殿" + std::to_string(i), "", 24);
    l->setPosition(static_cast<float>(100 + (i % 4) * 150), static_cast<float>(60 + (i / 4) * 380));
    map.addChild(l);
  }
}

// The renderer and scene members are initialised before the constructor body hands them to the
// Director. The destructor body runs before the members are destroyed, so the Director has let go
// of the raw renderer pointer by the time the renderer is freed.
struct Setup {
  std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(720, 1280);
  ScenePtr scene = Scene::create();
  Setup() {
    auto* d = Director::getInstance();
    d->reset();
    d->setRenderer(renderer.get());
    d->runWithScene(scene);
    d->tick(0);
  }
  ~Setup() {
    Director::getInstance()->setRenderer(nullptr);
    Director::getInstance()->reset();
  }
};

void BM_ReferenceScene(benchmark::State& state) {
  Setup s;
  auto map = Node::create();
  map->setContentSize({800, 3850});
  fillMap(*map);
  s.scene->addChild(map);
  float y = 0;
  for (auto _ : state) {
    // Moves down one unit a frame from -1 to -2570, which is the frame height less the map height
    // (1280 - 3850), then jumps back to 0, so the position differs on every frame.
    y = y <= -2570 ? 0 : y - 1;
    map->setPosition(-40, y);
    Director::getInstance()->tick(1.f / 60);
    Director::getInstance()->drawScene();
  }
}
BENCHMARK(BM_ReferenceScene)->Unit(benchmark::kMicrosecond);

void BM_ScrollViewMap(benchmark::State& state) {
  Setup s;
  auto sv = ui::ScrollView::create();
  sv->setContentSize({720, 930});
  sv->setInnerContainerSize({800, 3850});
  sv->setClippingEnabled(true);
  sv->setScrollBarEnabled(false);
  fillMap(*sv->getInnerContainer());
  s.scene->addChild(sv);
  float y = sv->minContainerY();
  for (auto _ : state) {
    // Runs the other way from the reference scene: up one unit a frame from the lowest position
    // until y reaches 0, then back to minContainerY(), so no two successive frames share a
    // position.
    y = y >= 0 ? sv->minContainerY() : y + 1;
    sv->setInnerContainerPosition({-40, y});
    Director::getInstance()->tick(1.f / 60);
    Director::getInstance()->drawScene();
  }
}
BENCHMARK(BM_ScrollViewMap)->Unit(benchmark::kMicrosecond);

}  // namespace
