/*
 * Stores decoded pictures as raw pixel files and loads them back as surfaces or textures. Both
 * loaders go through openMatching, which tries the data folder and then the package folder and
 * leaves the file positioned at its first pixel; the pixel checksum is verified only afterwards,
 * while loading. Writing goes to the data folder alone. The folder names are the shared state,
 * guarded by one mutex and copied out before any file is touched.
 */
#include "engine/PixelCache.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/ImageLoad.h"

namespace engine::pixelcache {

namespace {

constexpr char kMagic[8] = {'P', 'L', 'C', 'P', 'I', 'X', 'E', 'L'};
// Raise this when the header or pixel layout changes: files with another number are then ignored.
constexpr std::uint32_t kVersion = 1;
// Bounds what a header can make the loaders allocate: 16384 x 16384 x 4 bytes is 1 GiB.
constexpr std::uint32_t kLargestSide = 16384;
constexpr std::uint32_t kLongestPath = 4096;

// Written and read as raw memory, so field order, sizes and byte order are the file format. The
// fields add up to 48 bytes with no padding between them.
struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t pathLength;
  std::uint64_t sourceSize;
  std::uint64_t sourceChecksum;
  std::uint64_t checksum;
};

// Guards both folder names. Function-local statics are built on first use, so the setters also
// work during static initialisation.
std::mutex& folderMutex() {
  static std::mutex m;
  return m;
}
std::string& folderName() {
  static std::string f;
  return f;
}
std::string& packageFolderName() {
  static std::string f;
  return f;
}
// The file of a picture in a folder ("" for no folder).
std::string fileIn(const std::string& dir, const std::string& sourcePath) {
  if (dir.empty()) return {};
  char name[32];
  // Two paths may share a hash; the path stored in the header tells them apart. std::hash is the
  // library's own choice, so packaged files are found only if they were named with the same hash.
  std::snprintf(name, sizeof name, "%016zx.px", std::hash<std::string>{}(sourcePath));
  return dir + (dir.back() == '/' ? "" : "/") + name;
}

// A fast 64-bit checksum over whole words (the pixels are 4-byte aligned
// rows of 4-byte pixels), taken in parts whose sizes are whole words but for
// the last.
class Checksum {
 public:
  // The total size seeds the hash, so it must be known before the first part and be the same for
  // writer and reader.
  explicit Checksum(std::size_t size) : h_(0x9e3779b97f4a7c15ull ^ size) {}
  void add(const std::uint8_t* data, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, data + i, 8);
      h_ = (h_ ^ w) * 0xff51afd7ed558ccdull;
      h_ ^= h_ >> 29;
    }
    // Leftover bytes are mixed singly, which is why only the last part may have them: 12 bytes
    // split as 8 + 4 give the same value as in one go, but 4 + 8 do not.
    for (; i < size; ++i) h_ = (h_ ^ data[i]) * 0x100000001b3ull;
  }
  std::uint64_t value() const { return h_ ^ (h_ >> 32); }

 private:
  std::uint64_t h_;
};

std::uint64_t checksum(const std::uint8_t* data, std::size_t size) {
  Checksum c(size);
  c.add(data, size);
  return c.value();
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

Stamp stampOf(const std::uint8_t* bytes, std::size_t size) { return {size, checksum(bytes, size)}; }

void setFolder(const std::string& f) {
  std::lock_guard lock(folderMutex());
  folderName() = f;
}

std::string folder() {
  std::lock_guard lock(folderMutex());
  return folderName();
}

void setPackageFolder(const std::string& f) {
  std::lock_guard lock(folderMutex());
  packageFolderName() = f;
}

// Uses the data folder only, which keeps write out of the package folder.
std::string fileFor(const std::string& sourcePath) { return fileIn(folder(), sourcePath); }

namespace {
// The picture's files: the data folder's, then the package's.
std::vector<std::string> filesFor(const std::string& sourcePath) {
  std::string data, package;
  {
    // Both names are copied under one lock, so the file access that follows does not hold up other
    // threads.
    std::lock_guard lock(folderMutex());
    data = folderName();
    package = packageFolderName();
  }
  std::vector<std::string> out;
  for (const std::string* dir : {&data, &package})
    if (!dir->empty()) out.push_back(fileIn(*dir, sourcePath));
  return out;
}
}  // namespace

bool mayHold(const std::string& sourcePath) {
  // Only asks whether a file is readable, without opening it; a later read may still reject it.
  for (const std::string& file : filesFor(sourcePath))
    if (::access(file.c_str(), R_OK) == 0) return true;
  return false;
}

namespace {

// The cache file of a picture, open at its first pixel, when its header
// matches the source and its length the header; else nothing.
File openMatchingFile(const std::string& file, const std::string& sourcePath, const Stamp& stamp, Header& h) {
  // Each early return closes the file through File.
  File in(std::fopen(file.c_str(), "rb"));
  if (!in) return nullptr;
  if (std::fread(&h, sizeof h, 1, in.get()) != 1) return nullptr;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion) return nullptr;
  if (h.width == 0 || h.height == 0 || h.width > kLargestSide || h.height > kLargestSide) return nullptr;
  // The length is compared before the string is allocated, so a damaged header cannot ask for a
  // huge path.
  if (h.pathLength != sourcePath.size() || h.pathLength > kLongestPath) return nullptr;
  if (h.sourceSize != stamp.size || h.sourceChecksum != stamp.checksum) return nullptr;
  std::string path(h.pathLength, '\0');
  if (std::fread(path.data(), 1, path.size(), in.get()) != path.size() || path != sourcePath) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(h.width) * h.height * 4;
  struct stat st {};
  // The length must match exactly: a 100 x 50 picture with a 20-character path needs 48 + 20 +
  // 20000 = 20068 bytes. This catches truncated files before any pixel memory is allocated.
  if (::fstat(::fileno(in.get()), &st) != 0 ||
      static_cast<std::uint64_t>(st.st_size) != sizeof h + h.pathLength + bytes)
    return nullptr;
  return in;
}

// The first of the picture's files that matches.
File openMatching(const std::string& sourcePath, const Stamp& stamp, Header& h) {
  // Each attempt may overwrite h, so it is meaningful only when a file is returned.
  for (const std::string& file : filesFor(sourcePath))
    if (File in = openMatchingFile(file, sourcePath, stamp, h)) return in;
  return nullptr;
}

}  // namespace

bool holds(const std::string& sourcePath, const Stamp& stamp) {
  Header h{};
  return openMatching(sourcePath, stamp, h) != nullptr;
}

SDL_Surface* read(const std::string& sourcePath, const Stamp& stamp) {
  Header h{};
  File in = openMatching(sourcePath, stamp, h);
  if (!in) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(h.width) * h.height * 4;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* pixels = static_cast<std::uint8_t*>(s->pixels);
  const std::size_t row = static_cast<std::size_t>(h.width) * 4;
  bool ok = true;
  // SDL may pad rows, while the file holds them tight; with equal lengths one read fills the whole
  // surface.
  if (static_cast<std::size_t>(s->pitch) == row) {
    ok = std::fread(pixels, 1, bytes, in.get()) == bytes;
  } else {
    for (std::uint32_t y = 0; ok && y < h.height; ++y)
      ok = std::fread(pixels + static_cast<std::size_t>(y) * s->pitch, 1, row, in.get()) == row;
  }
  if (ok) {
    // The checksum runs over the rows as they are stored (tight).
    std::uint64_t sum = 0;
    if (static_cast<std::size_t>(s->pitch) == row) {
      sum = checksum(pixels, bytes);
    } else {
      // Rows are packed first because checksum words can span two rows: at width 3 a row is 12
      // bytes, one and a half words.
      std::unique_ptr<std::uint8_t[]> tight(new std::uint8_t[bytes]);
      for (std::uint32_t y = 0; y < h.height; ++y)
        std::memcpy(tight.get() + y * row, pixels + static_cast<std::size_t>(y) * s->pitch, row);
      sum = checksum(tight.get(), bytes);
    }
    ok = sum == h.checksum;
  }
  if (!ok) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

SDL_Texture* readTexture(const std::string& sourcePath, const Stamp& stamp, SDL_Renderer* renderer, bool* opaque) {
  Header h{};
  File in = openMatching(sourcePath, stamp, h);
  if (!in || !renderer) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     static_cast<int>(h.width), static_cast<int>(h.height));
  if (!t) return nullptr;
  // Bands of an even number of rows: every band but the last is whole words.
  const std::size_t row = static_cast<std::size_t>(h.width) * 4;
  // Aims at 256 KiB a band: at width 1000 a row is 4000 bytes, 65 rows fit, and clearing the low
  // bit leaves 64.
  const std::uint32_t bandRows = std::max<std::uint32_t>(2, static_cast<std::uint32_t>((256 * 1024 / row) & ~1u));
  std::unique_ptr<std::uint8_t[]> band(new std::uint8_t[row * bandRows]);
  // Seeded with the size of the whole picture, not of a band, to match the sum that write stored.
  Checksum sum(row * h.height);
  bool ok = true;
  bool solid = true;
  for (std::uint32_t y = 0; ok && y < h.height; y += bandRows) {
    const std::uint32_t n = std::min(bandRows, h.height - y);
    ok = std::fread(band.get(), 1, row * n, in.get()) == row * n;
    if (!ok) break;
    sum.add(band.get(), row * n);
    // Once a band has a transparent pixel, the remaining bands are no longer scanned.
    solid = solid &&
            imageload::allOpaque(band.get(), static_cast<int>(h.width), static_cast<int>(n), static_cast<int>(row));
    const SDL_Rect rect{0, static_cast<int>(y), static_cast<int>(h.width), static_cast<int>(n)};
    ok = SDL_UpdateTexture(t, &rect, band.get(), static_cast<int>(row)) == 0;
  }
  // The bands are already uploaded when the sum is known, so a mismatch discards the whole
  // texture.
  if (!ok || sum.value() != h.checksum) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  // Set only on success; when nullptr is returned, the caller's value stays as it was.
  if (opaque) *opaque = solid;
  return t;
}

bool write(const std::string& sourcePath, const Stamp& stamp, const SDL_Surface* surface) {
  const std::string file = fileFor(sourcePath);
  // The format is not recorded in the header, so the loaders rely on every stored file being
  // ARGB8888.
  if (file.empty() || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (sourcePath.size() > kLongestPath) return false;
  std::error_code ec;
  // The error code is not examined: if the folder cannot be made, opening the temporary file fails
  // and write returns false.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);

  const auto w = static_cast<std::uint32_t>(surface->w), hgt = static_cast<std::uint32_t>(surface->h);
  const std::size_t row = static_cast<std::size_t>(w) * 4, bytes = row * hgt;
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  std::unique_ptr<std::uint8_t[]> tight;
  // Padding is stripped so that file and checksum hold only tight rows, as the loaders expect.
  if (static_cast<std::size_t>(surface->pitch) != row) {
    tight.reset(new std::uint8_t[bytes]);
    for (std::uint32_t y = 0; y < hgt; ++y)
      std::memcpy(tight.get() + y * row, pixels + static_cast<std::size_t>(y) * surface->pitch, row);
    pixels = tight.get();
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.width = w;
  h.height = hgt;
  h.pathLength = static_cast<std::uint32_t>(sourcePath.size());
  h.sourceSize = stamp.size;
  h.sourceChecksum = stamp.checksum;
  h.checksum = checksum(pixels, bytes);

  // A name of its own per writer: two threads (or processes) writing the
  // same picture each rename a whole file into place.
  static std::atomic<unsigned> serial{0};
  // Placed beside the final file, because rename replaces a file in one step only within a
  // filesystem.
  const std::string temp = file + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  bool ok = false;
  {
    File out(std::fopen(temp.c_str(), "wb"));
    ok = out && std::fwrite(&h, sizeof h, 1, out.get()) == 1 &&
         std::fwrite(sourcePath.data(), 1, sourcePath.size(), out.get()) == sourcePath.size() &&
         std::fwrite(pixels, 1, bytes, out.get()) == bytes;
    // fclose writes out the last buffered bytes, so its result counts too. It stands before ok so
    // that the file is closed even after a failed write, and release keeps File from closing it
    // again.
    if (out) ok = std::fclose(out.release()) == 0 && ok;
  }
  if (ok) ok = std::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace engine::pixelcache
