/*
 * Loads pictures as ARGB8888 surfaces or textures, taking decoded pixels from the pixel cache
 * where possible. Both file routes read the whole source first, because the cache is queried with
 * a stamp made from its bytes. On a miss fromFile decodes and stores the result, while
 * textureFromCache just returns nullptr. Atomic counters shared by all threads record the decodes
 * and cache reads.
 */
#include "engine/ImageLoad.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/PixelCache.h"

namespace engine::imageload {

namespace {

const std::thread::id kMainThread = std::this_thread::get_id();

std::atomic<long> g_decodes{0};
std::atomic<long> g_mainThreadDecodes{0};
std::atomic<long> g_cacheReads{0};

}  // namespace

bool onMainThread() { return std::this_thread::get_id() == kMainThread; }

// The input is freed even when the conversion fails, so the caller may use only the returned
// pointer.
SDL_Surface* toEngineFormat(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

bool allOpaque(const void* pixels, int width, int height, int pitch) {
  if (!pixels || width <= 0 || height <= 0) return false;
  const auto* row = static_cast<const std::uint8_t*>(pixels);
  for (int y = 0; y < height; ++y, row += pitch) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(row);
    // ANDing a row keeps the alpha byte at FF only if every pixel has FF: 0xFF102030 and
    // 0x80FFFFFF give 0x80102030, so the row is not opaque.
    std::uint32_t all = 0xFF000000u;
    for (int x = 0; x < width; ++x) all &= px[x];
    if ((all & 0xFF000000u) != 0xFF000000u) return false;
  }
  return true;
}

SDL_Surface* fromBytes(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  // The loaders are set up once, before two threads can decode at a time.
  static std::once_flag loaders;
  std::call_once(loaders, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
  // Counted before decoding, so failed attempts are included.
  ++g_decodes;
  if (onMainThread()) ++g_mainThreadDecodes;
  // The 1 makes SDL_image close rw on success and failure alike.
  return toEngineFormat(IMG_Load_RW(rw, 1));
}

namespace {

bool readAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

FromFile fromFile(const std::string& path, bool readCached) {
  FromFile out;
  std::vector<std::uint8_t> bytes;
  out.read = readAll(path, bytes);
  // An empty file ends with read true and no surface.
  if (!out.read || bytes.empty()) return out;
  const pixelcache::Stamp stamp = pixelcache::stampOf(bytes.data(), bytes.size());
  if (!readCached && pixelcache::holds(path, stamp)) {
    out.cached = true;
    return out;
  }
  if (SDL_Surface* cached = pixelcache::read(path, stamp)) {
    ++g_cacheReads;
    out.surface = cached;
    out.cached = true;
    return out;
  }
  out.surface = fromBytes(bytes.data(), bytes.size());
  // Only a successful decode is stored, and cached stays false for it.
  if (out.surface) pixelcache::write(path, stamp, out.surface);
  return out;
}

// When nullptr comes back from the early checks, *opaque is left untouched.
SDL_Texture* textureFromCache(const std::string& path, SDL_Renderer* renderer, bool* opaque) {
  // No cache file: nothing to read the source for.
  if (!renderer || !pixelcache::mayHold(path)) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!readAll(path, bytes) || bytes.empty()) return nullptr;
  SDL_Texture* t = pixelcache::readTexture(path, pixelcache::stampOf(bytes.data(), bytes.size()), renderer, opaque);
  if (t) ++g_cacheReads;
  return t;
}

// The three values are loaded one after another, so they may not belong to the same instant while
// other threads decode.
Counts counts() { return {g_decodes.load(), g_mainThreadDecodes.load(), g_cacheReads.load()}; }

}  // namespace engine::imageload
