#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace engine {

// Reading pictures into surfaces of the engine's texture format (32-bit
// ARGB): from a file through the pixel cache, or from PNG or JPEG bytes.
// Safe on any thread. Every decode of PNG or JPEG bytes is counted, with the
// thread it ran on, so a benchmark can tell whether a frame waited on one.
namespace imageload {

struct FromFile {
  SDL_Surface* surface = nullptr;  // the caller frees it; nullptr: unreadable or broken
  bool read = false;               // false: the file could not be read
};

// The picture at a full path: the cached pixels when they match the file,
// else the file decoded (and the cache refreshed).
FromFile fromFile(const std::string& path);
// PNG or JPEG bytes decoded; nullptr when they are not a readable image.
SDL_Surface* fromBytes(const std::uint8_t* data, std::size_t size);
// A surface in the engine's format; takes ownership (nullptr in, or a
// failed conversion, gives nullptr).
SDL_Surface* toEngineFormat(SDL_Surface* surface);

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
