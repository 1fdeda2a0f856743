/*
 * Puts a recording layer between the program and SDL: the extern "C" definitions at the end take
 * the program's calls, append a Call to g_calls while g_recording is set, then pass the same
 * arguments to SDL's own function and return its result. The SDL functions come from dlsym,
 * through one accessor for each entry point. A caller brackets the drawing with start() and
 * stop(), keeps the returned vector and hands it to replay(), which goes straight to the SDL
 * pointers. The flag and the list are plain globals without a lock, so recording and drawing
 * belong on one thread.
 */
#pragma once
// Records the SDL_Renderer calls this program makes while recording is on
// and replays them with SDL alone: the geometry, the rectangle fills (such
// as a veil), the copies of composed pictures, and the state calls between
// them (clip, blend modes, draw colour, clear). It stands in for those SDL
// entry points (each call is handed on to SDL), so include it in exactly
// one file of a program (each benchmark program is one file).
#include <SDL.h>
#include <dlfcn.h>

#include <utility>
#include <vector>

namespace benchsupport::sdlcalls {
// One flat record for all kinds: kind decides which fields mean something, and the rest keep their
// defaults. Vertices and indices are copied, but the texture is a borrowed pointer, so it has to
// outlive every replay of the record.
struct Call {
  enum Kind { Geometry, Fill, Copy, Clip, TextureBlend, DrawBlend, DrawColor, Clear };
  explicit Call(Kind k) : kind(k) {}
  Kind kind;
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  // Shared by two kinds: the clip rectangle when hasRect is set, or a copy's source when hasSource
  // is set.
  SDL_Rect rect{};
  bool hasRect = false;
  SDL_FRect area{};  // a fill's, or a copy's target
  bool hasSource = false;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
};

inline bool g_recording = false;
inline std::vector<Call> g_calls;

// RTLD_NEXT looks for the name after the object that holds this code, which skips the definitions
// below; a default lookup could find those again and recurse without end.
template <class F>
F real(const char* name) {
  // This cache is one per type F, not one per name. It works because the nine pointer types below
  // all differ; a new entry point with the signature of an existing one would get the address
  // looked up first.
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

inline GeometryFn realGeometry() {
  static auto f = real<GeometryFn>("SDL_RenderGeometry");
  return f;
}
inline ClipFn realClip() {
  static auto f = real<ClipFn>("SDL_RenderSetClipRect");
  return f;
}
inline TextureBlendFn realTextureBlend() {
  static auto f = real<TextureBlendFn>("SDL_SetTextureBlendMode");
  return f;
}
inline DrawBlendFn realDrawBlend() {
  static auto f = real<DrawBlendFn>("SDL_SetRenderDrawBlendMode");
  return f;
}
inline DrawColorFn realDrawColor() {
  static auto f = real<DrawColorFn>("SDL_SetRenderDrawColor");
  return f;
}
inline ClearFn realClear() {
  static auto f = real<ClearFn>("SDL_RenderClear");
  return f;
}
inline FillFFn realFillF() {
  static auto f = real<FillFFn>("SDL_RenderFillRectF");
  return f;
}
inline CopyFFn realCopyF() {
  static auto f = real<CopyFFn>("SDL_RenderCopyF");
  return f;
}
inline CopyFn realCopy() {
  static auto f = real<CopyFn>("SDL_RenderCopy");
  return f;
}

// A fill or copy to record: its target area (the whole frame for none).
inline void recordArea(Call::Kind kind, SDL_Texture* t, const SDL_Rect* src, SDL_FRect area) {
  // The source goes into rect under hasSource, not hasRect, which replay() reads for clips alone.
  Call c(kind);
  c.texture = t;
  c.hasSource = src != nullptr;
  if (src) c.rect = *src;
  c.area = area;
  g_calls.push_back(std::move(c));
}
inline SDL_FRect whole(SDL_Renderer* r) {
  int w = 0, h = 0;
  // The size is read at the time of recording, so a fill without a rectangle in an 800 x 600
  // output is stored as {0, 0, 800, 600} and replays with that size even on a renderer of another
  // size.
  SDL_GetRendererOutputSize(r, &w, &h);
  return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

// Starts recording (what was recorded before goes).
inline void start() {
  g_calls.clear();
  g_recording = true;
}
// Stops recording and hands over the calls.
inline std::vector<Call> stop() {
  g_recording = false;
  // The exchange leaves g_calls empty, so the records have a single owner and a second stop()
  // returns an empty list.
  return std::exchange(g_calls, {});
}
// Makes the calls again with SDL alone; the draw calls made (geometry and
// fills).
inline int replay(SDL_Renderer* r, const std::vector<Call>& calls) {
  // Runs in recorded order, since each draw depends on the clip, colour and blend calls before it.
  // State set before start() is not in the list, so the renderer and textures must already be in
  // the state the first draw expects. Going through the real pointers also keeps a replay from
  // being recorded itself.
  int draws = 0;
  for (const Call& c : calls) {
    switch (c.kind) {
      case Call::Geometry:
        // An empty index list goes back as null, which makes SDL take the vertices in order, three
        // to a triangle.
        realGeometry()(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                       c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
        ++draws;
        break;
      case Call::Fill:
        realFillF()(r, &c.area);
        ++draws;
        break;
      // Copies are left out of the count: a list of two geometry calls, one fill and one copy
      // returns 3.
      case Call::Copy: realCopyF()(r, c.texture, c.hasSource ? &c.rect : nullptr, &c.area); break;
      // A null rectangle is meaningful here: it turns clipping off, so it must not be replayed as
      // an empty rectangle.
      case Call::Clip: realClip()(r, c.hasRect ? &c.rect : nullptr); break;
      // The blend mode belongs to the texture, not the renderer, so it stays changed after the
      // replay.
      case Call::TextureBlend: realTextureBlend()(c.texture, c.blend); break;
      case Call::DrawBlend: realDrawBlend()(r, c.blend); break;
      case Call::DrawColor: realDrawColor()(r, c.r, c.g, c.b, c.a); break;
      case Call::Clear: realClear()(r); break;
    }
  }
  return draws;
}

}  // namespace benchsupport::sdlcalls

extern "C" {
int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  if (benchsupport::sdlcalls::g_recording) {
    benchsupport::sdlcalls::Call c(benchsupport::sdlcalls::Call::Geometry);
    c.texture = t;
    // Deep copies, because the caller may reuse or free its arrays as soon as the call returns.
    c.vertices.assign(v, v + nv);
    if (idx) c.indices.assign(idx, idx + ni);
    benchsupport::sdlcalls::g_calls.push_back(std::move(c));
  }
  return benchsupport::sdlcalls::realGeometry()(r, t, v, nv, idx, ni);
}
int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
  if (benchsupport::sdlcalls::g_recording) {
    benchsupport::sdlcalls::Call c(benchsupport::sdlcalls::Call::Clip);
    // A call that switches clipping off is recorded too; without it, later draws would replay
    // under the old clip.
    c.hasRect = rect != nullptr;
    if (rect) c.rect = *rect;
    benchsupport::sdlcalls::g_calls.push_back(std::move(c));
  }
  return benchsupport::sdlcalls::realClip()(r, rect);
}
// Has no renderer argument, so a change to any texture is recorded, whichever renderer it belongs
// to.
int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
  if (benchsupport::sdlcalls::g_recording) {
    benchsupport::sdlcalls::Call c(benchsupport::sdlcalls::Call::TextureBlend);
    c.texture = t;
    c.blend = mode;
    benchsupport::sdlcalls::g_calls.push_back(std::move(c));
  }
  return benchsupport::sdlcalls::realTextureBlend()(t, mode);
}
int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
  if (benchsupport::sdlcalls::g_recording) {
    benchsupport::sdlcalls::Call c(benchsupport::sdlcalls::Call::DrawBlend);
    c.blend = mode;
    benchsupport::sdlcalls::g_calls.push_back(std::move(c));
  }
  return benchsupport::sdlcalls::realDrawBlend()(r, mode);
}
int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
  if (benchsupport::sdlcalls::g_recording) {
    benchsupport::sdlcalls::Call c(benchsupport::sdlcalls::Call::DrawColor);
    c.r = red, c.g = green, c.b = blue, c.a = alpha;
    benchsupport::sdlcalls::g_calls.push_back(std::move(c));
  }
  return benchsupport::sdlcalls::realDrawColor()(r, red, green, blue, alpha);
}
int SDL_RenderClear(SDL_Renderer* r) {
  if (benchsupport::sdlcalls::g_recording)
    benchsupport::sdlcalls::g_calls.emplace_back(benchsupport::sdlcalls::Call::Clear);
  return benchsupport::sdlcalls::realClear()(r);
}
// A null rectangle is resolved to the full output before storing, so replay() can pass an area for
// every fill.
int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
  if (benchsupport::sdlcalls::g_recording)
    benchsupport::sdlcalls::recordArea(benchsupport::sdlcalls::Call::Fill, nullptr, nullptr,
                                       rect ? *rect : benchsupport::sdlcalls::whole(r));
  return benchsupport::sdlcalls::realFillF()(r, rect);
}
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
  if (benchsupport::sdlcalls::g_recording)
    benchsupport::sdlcalls::recordArea(benchsupport::sdlcalls::Call::Copy, t, src,
                                       dst ? *dst : benchsupport::sdlcalls::whole(r));
  return benchsupport::sdlcalls::realCopyF()(r, t, src, dst);
}
int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
  if (benchsupport::sdlcalls::g_recording) {
    // Whole-number targets become floats so that both copy functions share one record kind and
    // replay through SDL_RenderCopyF; {10, 20, 30, 40} is stored as {10.0, 20.0, 30.0, 40.0}.
    const SDL_FRect area = dst ? SDL_FRect{static_cast<float>(dst->x), static_cast<float>(dst->y),
                                           static_cast<float>(dst->w), static_cast<float>(dst->h)}
                               : benchsupport::sdlcalls::whole(r);
    benchsupport::sdlcalls::recordArea(benchsupport::sdlcalls::Call::Copy, t, src, area);
  }
  // The live call still goes to the whole-number function with the caller's own rectangles; only
  // the record is converted.
  return benchsupport::sdlcalls::realCopy()(r, t, src, dst);
}
}
