// Frame cost of a reference scene in the main screen's order drawn by the
// engine, against the same draw calls made with raw SDL_Renderer in the same
// run. The scene: a full-screen background image, then a scrolling container
// of 300 tiles cut from a 1024 x 1024 sheet with soft, transparent edges
// (tiles overlap, so the order counts) and 40 TrueType labels. The raw side
// issues what the engine issues for that scene: a clear, one textured quad
// per sprite and per label in the engine's drawing order, the same vertices,
// colours and blend modes, the engine's own label images. Before timing,
// both sides draw one frame at the same scroll and the frames are compared
// pixel by pixel ("pixels_differing", expected 0; a difference is an error).
// Both draw off screen with the software renderer; Arg(1) is the full
// 720 x 1280 frame, Arg(10) a tenth-size frame where filling pixels costs
// little and the per-node work shows.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

constexpr int kSprites = 300;
constexpr int kLabels = 40;
constexpr int kSheet = 1024;
constexpr int kTile = 96;        // a tile frame, drawn at its own size
constexpr int kTilePitch = 100;  // frames stand 4 pixels apart on the sheet
constexpr int kFrames = 100;     // 10 x 10 frames on the sheet

// A sheet of tile frames: discs of a colour each with a soft edge over
// transparent corners, as the game's tile sheets hold them.
TexturePtr makeSheet() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSheet, kSheet, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  const int pitch = s->pitch / 4;
  for (int f = 0; f < kFrames; ++f) {
    const int ox = (f % 10) * kTilePitch, oy = (f / 10) * kTilePitch;
    const std::uint32_t r = 40 + f * 2, g = 200 - f, b = 90 + f;
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) {
        const float dx = x - kTile / 2.f + 0.5f, dy = y - kTile / 2.f + 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float edge = std::clamp((kTile / 2.f - d) / 6.f, 0.f, 1.f);
        const auto a = static_cast<std::uint32_t>(edge * 255.f);
        px[(oy + y) * pitch + ox + x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    }
  }
  return Texture2D::createWithSurface(s, "bench-sheet");
}

// A full-screen background picture (a painted gradient), opaque.
TexturePtr makeBackground() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  const int pitch = s->pitch / 4;
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x)
      px[y * pitch + x] = 0xff000000u | (std::uint32_t(230 + x % 20) << 16) | (std::uint32_t(200 + y % 40) << 8) | 170u;
  return Texture2D::createWithSurface(s, "bench-background");
}

Rect frameRect(int i) {
  const int f = i % kFrames;
  return Rect(static_cast<float>((f % 10) * kTilePitch), static_cast<float>((f / 10) * kTilePitch), kTile, kTile);
}
Vec2 spritePosition(int i) { return {40.f + (i % 10) * 70.f, 40.f + (i / 10) * 60.f}; }
int spriteZ(int i) { return i % 3; }
Vec2 labelPosition(int i) { return {80.f + (i % 5) * 140.f, 70.f + (i / 5) * 220.f}; }
const Color4B kLabelColor{80, 40, 30, 255};

struct Reference {
  std::unique_ptr<Renderer> renderer;
  TexturePtr sheet, background;
  std::shared_ptr<Node> container;
  std::vector<std::shared_ptr<Label>> labels;

  explicit Reference(int divisor) {
    Director* d = Director::getInstance();
    d->reset();
    renderer = Renderer::createOffscreen(720 / divisor, 1280 / divisor);
    d->setFrameSize(720 / divisor, 1280 / divisor, ResolutionPolicy::FixedHeight);
    d->setRenderer(renderer.get());
    sheet = makeSheet();
    background = makeBackground();
    auto scene = Scene::create();
    auto bg = Sprite::createWithTexture(background);
    bg->setPosition(360, 640);
    scene->addChild(bg);
    container = Node::create();
    container->setContentSize({720, 3000});
    scene->addChild(container);
    for (int i = 0; i < kSprites; ++i) {
      auto sp = Sprite::createWithTexture(sheet, frameRect(i));
      sp->setPosition(spritePosition(i));
      container->addChild(sp, spriteZ(i));
    }
    for (int i = 0; i < kLabels; ++i) {
      auto l = Label::createWithTTF("第" + std::to_string(i + 1) + "关", "", 24);
      l->setTextColor(kLabelColor);
      l->setPosition(labelPosition(i));
      labels.push_back(l);
      container->addChild(l, 5);
    }
    d->runWithScene(scene);
    d->tick(0.f);
    d->drawScene();  // makes the label images
  }
  ~Reference() {
    labels.clear();
    container.reset();
    Director::getInstance()->reset();
    Director::getInstance()->setRenderer(nullptr);
  }

  void engineFrame(float scroll) {
    container->setPositionY(-scroll);
    Director* d = Director::getInstance();
    d->tick(1.f / 60.f);
    d->drawScene();
  }

  std::vector<std::uint32_t> pixels() {
    const int w = renderer->getPixelWidth(), h = renderer->getPixelHeight();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    SDL_RenderReadPixels(renderer->getSDLRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    return out;
  }
};

// What the raw side draws: the textures and, per quad, the texture region
// and its rectangle in design points (y up), in the engine's order.
class RawFrame {
 public:
  RawFrame(Reference& ref, int divisor)
      : r_(ref.renderer->getSDLRenderer()), scale_(1.f / static_cast<float>(divisor)) {
    const auto gen = ref.renderer->getGeneration();
    sheet_ = ref.sheet->getSDLTexture(r_, gen);
    background_ = ref.background->getSDLTexture(r_, gen);
    for (auto& l : ref.labels) {
      const TexturePtr& t = l->getTextTexture();
      const Size cs = l->getContentSize();
      const Vec2 o = l->getTextOrigin();
      const Vec2 at = l->getPosition();
      labels_.push_back(
          {t->getSDLTexture(r_, gen), t->getContentSize(), {at.x - cs.width / 2 + o.x, at.y - cs.height / 2 + o.y}});
    }
    for (int z = 0; z < 3; ++z)
      for (int i = 0; i < kSprites; ++i)
        if (spriteZ(i) == z) order_.push_back(i);
  }

  void draw(float scroll) {
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    quad(background_, 720, 1280, {0, 0, 720, 1280}, {0, 0}, {255, 255, 255, 255});
    for (int i : order_) {
      const Vec2 p = spritePosition(i);
      quad(sheet_, kSheet, kSheet, frameRect(i), {p.x - kTile / 2.f, p.y - kTile / 2.f - scroll}, {255, 255, 255, 255});
    }
    for (const Text& t : labels_) {
      quad(t.texture, t.size.width, t.size.height, {0, 0, t.size.width, t.size.height},
           {t.corner.x, t.corner.y - scroll}, {kLabelColor.r, kLabelColor.g, kLabelColor.b, kLabelColor.a});
    }
  }

 private:
  struct Text {
    SDL_Texture* texture;
    Size size;
    Vec2 corner;  // bottom-left, design points, unscrolled
  };

  // One textured quad as the engine's renderer makes it: the corners
  // bottom-left, bottom-right, top-left, top-right, y flipped to pixels.
  void quad(SDL_Texture* tex, float tw, float th, const Rect& src, Vec2 at, SDL_Color color) {
    const float left = src.getMinX() / tw, right = src.getMaxX() / tw;
    const float top = src.getMinY() / th, bottom = src.getMaxY() / th;
    const float x0 = at.x * scale_, x1 = (at.x + src.size.width) * scale_;
    const float yb = (1280.f - at.y) * scale_, yt = (1280.f - (at.y + src.size.height)) * scale_;
    SDL_Vertex v[4] = {{{x0, yb}, color, {left, bottom}},
                       {{x1, yb}, color, {right, bottom}},
                       {{x0, yt}, color, {left, top}},
                       {{x1, yt}, color, {right, top}}};
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
  }

  SDL_Renderer* r_;
  float scale_;
  SDL_Texture* sheet_ = nullptr;
  SDL_Texture* background_ = nullptr;
  std::vector<Text> labels_;
  std::vector<int> order_;
};

void BM_EngineFrame(benchmark::State& state) {
  Reference ref(static_cast<int>(state.range(0)));
  float y = 0;
  for (auto _ : state) {
    y = std::fmod(y + 3.f, 600.f);
    ref.engineFrame(y);  // the container scrolls
  }
  state.counters["draw_calls"] = ref.renderer->getDrawCallsLastFrame();
}
BENCHMARK(BM_EngineFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_RawSdlFrame(benchmark::State& state) {
  const int divisor = static_cast<int>(state.range(0));
  Reference ref(divisor);
  RawFrame raw(ref, divisor);

  // The two sides must draw the same frame.
  ref.engineFrame(123.f);
  const auto engineDrawn = ref.pixels();
  raw.draw(123.f);
  const auto rawDrawn = ref.pixels();
  long long differing = 0;
  for (std::size_t i = 0; i < engineDrawn.size(); ++i) differing += engineDrawn[i] != rawDrawn[i];
  state.counters["pixels_differing"] = static_cast<double>(differing);
  if (differing != 0) {
    state.SkipWithError("the raw frame differs from the engine's");
    return;
  }

  float y = 0;
  for (auto _ : state) {
    y = std::fmod(y + 3.f, 600.f);
    raw.draw(y);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RawSdlFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
