// Frame cost of a reference scene in the main screen's order (a scrolling
// container holding about 300 sprites and 40 labels over a background) drawn
// by the engine, against the same draw calls made with raw SDL_Renderer in
// the same run. Both draw off screen with the software renderer; Arg(1) is
// the full 720 x 1280 frame, Arg(10) a tenth-size frame where filling pixels
// costs little and the per-node work shows.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

constexpr int kSprites = 300;
constexpr int kLabels = 40;

TexturePtr makeSheet() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int i = 0; i < 16; ++i) {
    SDL_Rect r{(i % 4) * 64, (i / 4) * 64, 64, 64};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 40 + i * 12, 200 - i * 8, 90 + i * 5, 255));
  }
  return Texture2D::createWithSurface(s, "bench-sheet");
}

struct Reference {
  std::unique_ptr<Renderer> renderer;
  TexturePtr sheet;
  std::shared_ptr<Node> container;
  std::vector<std::shared_ptr<Label>> labels;

  explicit Reference(int divisor) {
    Director* d = Director::getInstance();
    d->reset();
    renderer = Renderer::createOffscreen(720 / divisor, 1280 / divisor);
    d->setFrameSize(720 / divisor, 1280 / divisor, ResolutionPolicy::FixedHeight);
    d->setRenderer(renderer.get());
    sheet = makeSheet();
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({240, 230, 210, 255}));
    container = Node::create();
    container->setContentSize({720, 3000});
    scene->addChild(container);
    for (int i = 0; i < kSprites; ++i) {
      int cell = i % 16;
      auto sp = Sprite::createWithTexture(sheet, Rect((cell % 4) * 64.f, (cell / 4) * 64.f, 64, 64));
      sp->setPosition(40.f + (i % 10) * 70.f, 40.f + (i / 10) * 60.f);
      container->addChild(sp, i % 3);
    }
    for (int i = 0; i < kLabels; ++i) {
      auto l = Label::createWithTTF("第" + std::to_string(i + 1) + "关", "", 24);
      l->setTextColor({80, 40, 30, 255});
      l->setPosition(80.f + (i % 5) * 140.f, 70.f + (i / 5) * 220.f);
      labels.push_back(l);
      container->addChild(l, 5);
    }
    d->runWithScene(scene);
    d->tick(0.f);
  }
  ~Reference() {
    labels.clear();
    container.reset();
    Director::getInstance()->reset();
    Director::getInstance()->setRenderer(nullptr);
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Reference ref(static_cast<int>(state.range(0)));
  Director* d = Director::getInstance();
  float y = 0;
  for (auto _ : state) {
    y = std::fmod(y + 3.f, 600.f);
    ref.container->setPositionY(-y);  // the container scrolls
    d->tick(1.f / 60.f);
    d->drawScene();
  }
  state.counters["draw_calls"] = ref.renderer->getDrawCallsLastFrame();
}
BENCHMARK(BM_EngineFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The same frame with SDL calls only: clear, background, 300 textured quads,
// 40 label textures (the engine's own label images, so the pixels match).
void BM_RawSdlFrame(benchmark::State& state) {
  const int divisor = static_cast<int>(state.range(0));
  Reference ref(divisor);
  SDL_Renderer* r = ref.renderer->getSDLRenderer();
  SDL_Texture* sheet = ref.sheet->getSDLTexture(r, ref.renderer->getGeneration());
  // Label textures as the engine drew them (one draw per label).
  Director::getInstance()->drawScene();
  std::vector<std::pair<SDL_Texture*, SDL_FRect>> labelTex;
  for (auto& l : ref.labels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(l->getContentSize().width),
                                                    static_cast<int>(l->getContentSize().height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    labelTex.push_back({t, {}});
  }
  const float scale = 1.f / static_cast<float>(divisor);
  const float winH = 1280.f;
  float y = 0;
  SDL_Vertex v[4];
  const int idx[6] = {0, 1, 2, 2, 1, 3};
  for (auto _ : state) {
    y = std::fmod(y + 3.f, 600.f);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 240, 230, 210, 255);
    SDL_RenderFillRect(r, nullptr);
    for (int i = 0; i < kSprites; ++i) {
      int cell = i % 16;
      float cx = 40.f + (i % 10) * 70.f, cy = 40.f + (i / 10) * 60.f - y;
      float u0 = (cell % 4) * 0.25f, v0 = (cell / 4) * 0.25f;
      float x0 = (cx - 32) * scale, x1 = (cx + 32) * scale;
      float yb = (winH - (cy - 32)) * scale, yt = (winH - (cy + 32)) * scale;
      v[0] = {{x0, yb}, {255, 255, 255, 255}, {u0, v0 + 0.25f}};
      v[1] = {{x1, yb}, {255, 255, 255, 255}, {u0 + 0.25f, v0 + 0.25f}};
      v[2] = {{x0, yt}, {255, 255, 255, 255}, {u0, v0}};
      v[3] = {{x1, yt}, {255, 255, 255, 255}, {u0 + 0.25f, v0}};
      SDL_RenderGeometry(r, sheet, v, 4, idx, 6);
    }
    for (int i = 0; i < kLabels; ++i) {
      const Size s = ref.labels[i]->getContentSize();
      float cx = 80.f + (i % 5) * 140.f, cy = 70.f + (i / 5) * 220.f - y;
      SDL_FRect dst{(cx - s.width / 2) * scale, (winH - (cy + s.height / 2)) * scale, s.width * scale,
                    s.height * scale};
      SDL_RenderCopyF(r, labelTex[i].first, nullptr, &dst);
    }
    benchmark::DoNotOptimize(r);
  }
  for (auto& t : labelTex) SDL_DestroyTexture(t.first);
}
BENCHMARK(BM_RawSdlFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
