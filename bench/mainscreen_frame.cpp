// One frame of the rich-style main screen (the whole palace map under its
// scroll view, every figure walking, the season's particles falling) drawn
// by the engine, against the same draw calls made with raw SDL_Renderer in
// the same run. The raw run replays, call for call, what the engine sent to
// SDL_Renderer for the same frames of the same screen: this program stands
// in for SDL's drawing entry points, records the frames' calls and forwards
// every call to SDL (the geometry, the rectangle fills such as the guide's
// veil, and the copies of composed pictures, with the state calls between
// them). Each side builds its own world from the same state, so
// the order the benchmarks run in does not matter. Bar: the engine's frame
// at most 1.15 times the raw one.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "mainscreen_world.h"

namespace {

struct Call {
  enum Kind { Geometry, Fill, Copy, Clip, TextureBlend, DrawBlend, DrawColor, Clear };
  explicit Call(Kind k) : kind(k) {}
  Kind kind;
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Rect rect{};
  bool hasRect = false;
  SDL_FRect area{};  // a fill's, or a copy's target
  bool hasSource = false;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
};

bool g_recording = false;
std::vector<Call> g_calls;

template <class F>
F real(const char* name) {
  static void* fn = nullptr;
  if (!fn) fn = dlsym(RTLD_NEXT, name);
  return reinterpret_cast<F>(fn);
}
using GeometryFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
using ClipFn = int (*)(SDL_Renderer*, const SDL_Rect*);
using TextureBlendFn = int (*)(SDL_Texture*, SDL_BlendMode);
using DrawBlendFn = int (*)(SDL_Renderer*, SDL_BlendMode);
using DrawColorFn = int (*)(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
using ClearFn = int (*)(SDL_Renderer*);
using FillFFn = int (*)(SDL_Renderer*, const SDL_FRect*);
using CopyFFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
using CopyFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);

GeometryFn realGeometry() {
  static auto f = real<GeometryFn>("SDL_RenderGeometry");
  return f;
}
ClipFn realClip() {
  static auto f = real<ClipFn>("SDL_RenderSetClipRect");
  return f;
}
TextureBlendFn realTextureBlend() {
  static auto f = real<TextureBlendFn>("SDL_SetTextureBlendMode");
  return f;
}
DrawBlendFn realDrawBlend() {
  static auto f = real<DrawBlendFn>("SDL_SetRenderDrawBlendMode");
  return f;
}
DrawColorFn realDrawColor() {
  static auto f = real<DrawColorFn>("SDL_SetRenderDrawColor");
  return f;
}
ClearFn realClear() {
  static auto f = real<ClearFn>("SDL_RenderClear");
  return f;
}
FillFFn realFillF() {
  static auto f = real<FillFFn>("SDL_RenderFillRectF");
  return f;
}
CopyFFn realCopyF() {
  static auto f = real<CopyFFn>("SDL_RenderCopyF");
  return f;
}
CopyFn realCopy() {
  static auto f = real<CopyFn>("SDL_RenderCopy");
  return f;
}

// A fill or copy to record: its target area (the whole frame for none).
void recordArea(Call::Kind kind, SDL_Texture* t, const SDL_Rect* src, SDL_FRect area) {
  Call c(kind);
  c.texture = t;
  c.hasSource = src != nullptr;
  if (src) c.rect = *src;
  c.area = area;
  g_calls.push_back(std::move(c));
}
SDL_FRect whole(SDL_Renderer* r) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

extern "C" {
int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  if (g_recording) {
    Call c(Call::Geometry);
    c.texture = t;
    c.vertices.assign(v, v + nv);
    if (idx) c.indices.assign(idx, idx + ni);
    g_calls.push_back(std::move(c));
  }
  return realGeometry()(r, t, v, nv, idx, ni);
}
int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
  if (g_recording) {
    Call c(Call::Clip);
    c.hasRect = rect != nullptr;
    if (rect) c.rect = *rect;
    g_calls.push_back(std::move(c));
  }
  return realClip()(r, rect);
}
int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
  if (g_recording) {
    Call c(Call::TextureBlend);
    c.texture = t;
    c.blend = mode;
    g_calls.push_back(std::move(c));
  }
  return realTextureBlend()(t, mode);
}
int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
  if (g_recording) {
    Call c(Call::DrawBlend);
    c.blend = mode;
    g_calls.push_back(std::move(c));
  }
  return realDrawBlend()(r, mode);
}
int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
  if (g_recording) {
    Call c(Call::DrawColor);
    c.r = red, c.g = green, c.b = blue, c.a = alpha;
    g_calls.push_back(std::move(c));
  }
  return realDrawColor()(r, red, green, blue, alpha);
}
int SDL_RenderClear(SDL_Renderer* r) {
  if (g_recording) g_calls.emplace_back(Call::Clear);
  return realClear()(r);
}
int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
  if (g_recording) recordArea(Call::Fill, nullptr, nullptr, rect ? *rect : whole(r));
  return realFillF()(r, rect);
}
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
  if (g_recording) recordArea(Call::Copy, t, src, dst ? *dst : whole(r));
  return realCopyF()(r, t, src, dst);
}
int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
  if (g_recording) {
    const SDL_FRect area = dst ? SDL_FRect{static_cast<float>(dst->x), static_cast<float>(dst->y),
                                           static_cast<float>(dst->w), static_cast<float>(dst->h)}
                               : whole(r);
    recordArea(Call::Copy, t, src, area);
  }
  return realCopy()(r, t, src, dst);
}
}

namespace {

// The map scrolls a little every frame, up and down its length.
void scrollStep(sMainBase* main, float& y, float& dir) {
  auto* sv = main->sv();
  const float lowest = sv->getContentSize().height - sv->getInnerContainerSize().height;
  y += dir * 4.f;
  if (y > 0 || y < lowest) dir = -dir;
  sv->setInnerContainerPosition({0, y});
}

// Both sides start from a world of their own, built the same way, and walk
// the same frames: the engine draws them as it goes, the raw side records
// the first kRecorded of them and replays them in turn.
constexpr int kRecorded = 120;

void BM_MainScreenFrame(benchmark::State& state) {
  bench::MainScreenWorld world("sMainEasy", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}, true);
  auto* d = engine::Director::getInstance();
  float y = world.main->sv()->getInnerContainerPosition().y, dir = 1;
  double calls = 0, frames = 0;
  for (auto _ : state) {
    scrollStep(world.main, y, dir);
    d->tick(1.f / 60.f);
    d->drawScene();
    calls += world.renderer->getDrawCallsLastFrame();
    ++frames;
  }
  state.counters["draw_calls"] = calls / std::max(frames, 1.0);
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MainScreenRawSdl(benchmark::State& state) {
  bench::MainScreenWorld world("sMainEasy", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}, true);
  auto* d = engine::Director::getInstance();
  float y = world.main->sv()->getInnerContainerPosition().y, dir = 1;
  std::vector<std::vector<Call>> frames(kRecorded);
  for (auto& frame : frames) {
    scrollStep(world.main, y, dir);
    d->tick(1.f / 60.f);
    g_calls.clear();
    g_recording = true;
    d->drawScene();
    g_recording = false;
    frame = std::move(g_calls);
  }
  SDL_Renderer* r = world.renderer->getSDLRenderer();
  std::size_t next = 0;
  double geometry = 0, replayed = 0;
  for (auto _ : state) {
    const std::vector<Call>& calls = frames[next];
    next = (next + 1) % frames.size();
    for (const Call& c : calls) {
      switch (c.kind) {
        case Call::Geometry:
          realGeometry()(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                         c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
          ++geometry;
          break;
        case Call::Fill:
          realFillF()(r, &c.area);
          ++geometry;
          break;
        case Call::Copy: realCopyF()(r, c.texture, c.hasSource ? &c.rect : nullptr, &c.area); break;
        case Call::Clip: realClip()(r, c.hasRect ? &c.rect : nullptr); break;
        case Call::TextureBlend: realTextureBlend()(c.texture, c.blend); break;
        case Call::DrawBlend: realDrawBlend()(r, c.blend); break;
        case Call::DrawColor: realDrawColor()(r, c.r, c.g, c.b, c.a); break;
        case Call::Clear: realClear()(r); break;
      }
    }
    ++replayed;
    benchmark::DoNotOptimize(r);
  }
  state.counters["draw_calls"] = geometry / std::max(replayed, 1.0);
}
BENCHMARK(BM_MainScreenRawSdl)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
