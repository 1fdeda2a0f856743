/*
 * Hooks the write call in front of SQLite's real file: hold sets the flag and the holding thread
 * under one mutex, and write counts that thread's calls or parks another thread until the flag
 * drops.
 */
#include "support/HeldDisk.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/PassThroughDisk.h"

namespace helddisk {
namespace {

using testsupport::PassThroughFile;

std::mutex gMutex;
std::condition_variable gGo;
bool gHeld = false;
std::thread::id gHolder;
std::atomic<int> gHolderWrites{0};

int write(PassThroughFile& f, const void* buf, int n, sqlite3_int64 off) {
  if (std::this_thread::get_id() == gHolder) {
    ++gHolderWrites;
  } else {
    std::unique_lock lock(gMutex);
    gGo.wait(lock, [] { return !gHeld; });
  }
  return f.real->pMethods->xWrite(f.real, buf, n, off);
}

constexpr testsupport::DiskLayer kLayer{.name = "held", .write = write};

}  // namespace

void install() { testsupport::installDisk(kLayer); }

void hold(bool on) {
  {
    std::lock_guard lock(gMutex);
    gHeld = on;
    // Letting go leaves the holder and its count alone, so holderWrites can still be read
    // afterwards.
    if (on) {
      gHolder = std::this_thread::get_id();
      gHolderWrites = 0;
    }
  }
  gGo.notify_all();
}

int holderWrites() { return gHolderWrites.load(); }

}  // namespace helddisk
