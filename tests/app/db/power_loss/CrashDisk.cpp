/*
 * Simulates power cuts under SQLite by keeping, beside each database, log and journal file, its
 * content at the last sync and the operations made since. The real files still receive the writes
 * and truncations, so the running program reads its own data back. When a countdown runs out, the
 * callback gets an image that mixes the synced content with a random part of the pending
 * operations.
 */
#include "CrashDisk.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "support/PassThroughDisk.h"

namespace crashdisk {
namespace {

constexpr std::size_t kSector = 512;

// A write or a truncation since the file's last sync.
struct Op {
  bool truncate = false;
  sqlite3_int64 offset = 0;  // the new size of a truncation
  std::string data;
};

struct Shadow {
  std::string durable;
  std::vector<Op> pending;
};

// Recursive because gOnCut runs while it is held: a callback that opens a file through this layer
// or calls cutEvery locks it again on the same thread.
std::recursive_mutex gMutex;
// Map nodes stay put when others are added, so the pointer in f.own holds until its entry is
// erased.
std::map<std::string, Shadow> gFiles;  // by full path
std::mt19937 gChance;
int gMaxGap = 0, gUntilCut = 0;
std::function<void(const Image&)> gOnCut;

using testsupport::PassThroughFile;

// Null for the files a power cut does not keep.
Shadow* shadowOf(PassThroughFile& f) { return static_cast<Shadow*>(f.own); }

void place(std::string& content, sqlite3_int64 offset, const std::string& data) {
  const auto at = static_cast<std::size_t>(offset);
  // A write past the end leaves zeros in the gap: with 512 bytes of content and a write at 1024,
  // bytes 512 to 1023 are zero.
  if (content.size() < at + data.size()) content.resize(at + data.size(), '\0');
  content.replace(at, data.size(), data);
}

void apply(std::string& content, const Op& op) {
  if (op.truncate) {
    content.resize(static_cast<std::size_t>(op.offset), '\0');
  } else {
    place(content, op.offset, op.data);
  }
}

// What the disk holds after a power cut now.
Image cutImage() {
  Image image;
  for (const auto& [path, shadow] : gFiles) {
    // A copy, so a later cut draws anew from the same pending operations.
    std::string content = shadow.durable;
    for (const Op& op : shadow.pending) {
      // 0 loses the operation, 1 keeps it whole and 2 tears it, except that a truncation is then
      // kept whole.
      const unsigned fate = gChance() % 3;
      if (fate == 0) continue;  // never reached the disk
      if (fate == 1 || op.truncate) {
        apply(content, op);
        continue;
      }
      // Torn: sector by sector new, old or garbage.
      for (std::size_t s = 0; s < op.data.size(); s += kSector) {
        // 0 to 3 leave the old bytes, 4 to 6 take the new ones and 7 writes garbage.
        const unsigned sector = gChance() % 8;
        if (sector < 4) continue;
        std::string piece = op.data.substr(s, kSector);
        if (sector == 7)
          for (char& c : piece) c = static_cast<char>(gChance());
        place(content, op.offset + static_cast<sqlite3_int64>(s), piece);
      }
    }
    image[path.substr(path.find_last_of('/') + 1)] = std::move(content);
  }
  return image;
}

void maybeCut() {
  // With gUntilCut at 3, two operations pass and the third sets off the cut before it is recorded.
  if (!gOnCut || --gUntilCut > 0) return;
  gUntilCut = 1 + static_cast<int>(gChance() % static_cast<unsigned>(gMaxGap));
  gOnCut(cutImage());
}

int write(PassThroughFile& f, const void* buf, int n, sqlite3_int64 off) {
  if (Shadow* shadow = shadowOf(f)) {
    std::lock_guard lock(gMutex);
    maybeCut();
    shadow->pending.push_back({false, off, std::string(static_cast<const char*>(buf), static_cast<std::size_t>(n))});
  }
  return f.real->pMethods->xWrite(f.real, buf, n, off);
}
int truncate(PassThroughFile& f, sqlite3_int64 size) {
  if (Shadow* shadow = shadowOf(f)) {
    std::lock_guard lock(gMutex);
    maybeCut();
    shadow->pending.push_back({true, size, {}});
  }
  return f.real->pMethods->xTruncate(f.real, size);
}
int sync(PassThroughFile& f, int) {
  // The system's own sync is left out: the durable content is this record.
  if (Shadow* shadow = shadowOf(f)) {
    std::lock_guard lock(gMutex);
    // The cut comes before the pending operations turn durable, as power can fail during a sync.
    maybeCut();
    for (const Op& op : shadow->pending) apply(shadow->durable, op);
    shadow->pending.clear();
  }
  return SQLITE_OK;
}

std::string contentOf(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void afterOpen(PassThroughFile& f, sqlite3_filename name, int flags, int rc) {
  if (rc == SQLITE_OK && name != nullptr &&
      (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0) {
    std::lock_guard lock(gMutex);
    auto [it, fresh] = gFiles.try_emplace(name);
    // Only a new entry reads the file; on a reopen that would count unsynced writes as durable.
    if (fresh) it->second.durable = contentOf(name);
    f.own = &it->second;
  }
}
void beforeDelete(const char* name) {
  std::lock_guard lock(gMutex);
  gFiles.erase(name);
}

constexpr testsupport::DiskLayer kLayer{.name = "crash",
                                        .ioVersion = 2,
                                        .sectorSize = static_cast<int>(kSector),
                                        .deviceCharacteristics = 0,  // promises nothing
                                        .afterOpen = afterOpen,
                                        .write = write,
                                        .truncate = truncate,
                                        .sync = sync,
                                        .beforeDelete = beforeDelete};

}  // namespace

void install() { testsupport::installDisk(kLayer); }

const char* realVfsName() {
  const sqlite3_vfs* real = testsupport::diskBeneath(kLayer);
  return real ? real->zName : nullptr;
}

void cutEvery(int maxGap, unsigned seed, std::function<void(const Image&)> onCut) {
  std::lock_guard lock(gMutex);
  // Seeded before the first gap is drawn, so the same seed and order of file calls repeat the same
  // cuts.
  gChance.seed(seed);
  gMaxGap = maxGap;
  gUntilCut = 1 + static_cast<int>(gChance() % static_cast<unsigned>(std::max(1, maxGap)));
  gOnCut = std::move(onCut);
}

}  // namespace crashdisk
