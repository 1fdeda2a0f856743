#pragma once

#include <cstdint>
#include <cstddef>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Decoded pictures kept on disk in the engine's texture format (32-bit
// ARGB), so that a picture read again skips its decode.
//
// One file per source picture, named after its full path, in a folder the
// application chooses (under its data folder, never the package). A file
// starts with a header: magic, version, width, height, the source's path,
// the stamp of the source's bytes (their size and checksum) and a checksum
// of the pixels. A file whose header, stamp, length or checksum does not
// match is ignored, so a stale or damaged file only costs the decode it was
// meant to save. Files are written to a temporary name and renamed into
// place.
namespace pixelcache {

// What tells one version of a source file from another.
struct Stamp {
  std::uint64_t size = 0;
  std::uint64_t checksum = 0;
};
Stamp stampOf(const std::uint8_t* bytes, std::size_t size);

// The folder of the cache files; empty (the default) turns the cache off.
void setFolder(const std::string& folder);
std::string folder();
// A folder of cache files made with the package (the first screen's
// pictures, so that even a first start skips their decode): only read,
// after the folder above; empty (the default) for none.
void setPackageFolder(const std::string& folder);

// The cached pixels of the picture at sourcePath whose bytes have that
// stamp (a new surface the caller frees), or nullptr when the cache is off,
// has no file for it, or the file is stale or damaged.
SDL_Surface* read(const std::string& sourcePath, const Stamp& stamp);
// Whether the cache has a file for the picture whose header matches (its
// pixels are checked when read).
bool holds(const std::string& sourcePath, const Stamp& stamp);
// The same pixels streamed into a new texture of the renderer a band of
// rows at a time, with no copy of the whole picture in between; nullptr as
// for read. *opaque, when given, tells whether every pixel is fully opaque.
SDL_Texture* readTexture(const std::string& sourcePath, const Stamp& stamp, SDL_Renderer* renderer,
                         bool* opaque = nullptr);
// Stores the pixels of the picture at sourcePath (an ARGB8888 surface)
// decoded from bytes of that stamp; false when the cache is off or the file
// cannot be written.
bool write(const std::string& sourcePath, const Stamp& stamp, const SDL_Surface* surface);
// The cache file of a picture ("" when the cache is off).
std::string fileFor(const std::string& sourcePath);
// Whether either folder has a file for the picture (not yet checked).
bool mayHold(const std::string& sourcePath);

}  // namespace pixelcache
}  // namespace engine
