#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Reading pictures into surfaces of the engine's texture format (32-bit
// ARGB): from a file through the pixel cache, or from PNG or JPEG bytes.
// Safe on any thread. Every decode of PNG or JPEG bytes is counted, with the
// thread it ran on, so a benchmark can tell whether a frame waited on one.
namespace imageload {

struct FromFile {
  SDL_Surface* surface = nullptr;  // the caller frees it; nullptr: unreadable or broken
  bool read = false;               // false: the file could not be read
  bool cached = false;             // the cache holds the pixels (not read when not asked for)
};

// The picture at a full path: the cached pixels when they match the file,
// else the file decoded (and the cache refreshed). With readCached false a
// cached picture is only found (cached, no surface): textureFromCache then
// brings it onto the renderer.
FromFile fromFile(const std::string& path, bool readCached = true);
// The cached pixels of the picture at a full path streamed into a new
// texture of the renderer (no whole copy in between); nullptr when the
// cache has no good copy.
// *opaque, when given, tells whether every pixel is fully opaque.
SDL_Texture* textureFromCache(const std::string& path, SDL_Renderer* renderer, bool* opaque = nullptr);
// PNG or JPEG bytes decoded; nullptr when they are not a readable image.
SDL_Surface* fromBytes(const std::uint8_t* data, std::size_t size);
// A surface in the engine's format; takes ownership (nullptr in, or a
// failed conversion, gives nullptr).
SDL_Surface* toEngineFormat(SDL_Surface* surface);
// Whether every pixel of rows of ARGB8888 pixels (rows apart by pitch
// bytes) is fully opaque; it stops at the first that is not.
bool allOpaque(const void* pixels, int width, int height, int pitch);

struct Counts {
  long decodes = 0;            // PNG or JPEG decodes, any thread
  long mainThreadDecodes = 0;  // of them, on the main thread
  long cacheReads = 0;         // pictures taken from the pixel cache
};
Counts counts();
// The thread the program started on (where the engine's static state was
// made).
bool onMainThread();

}  // namespace imageload
}  // namespace engine
