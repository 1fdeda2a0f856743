/*
 * Reads the process's resident memory from the Linux proc file system and, when enabled, logs it
 * with the texture count from a repeating global timer.
 */
#include "app/utilities/qvmonitor.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "engine/TextureCache.h"

namespace qvmonitor {

double memoryInUseKB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    // The second field counts resident pages: 2560 pages of 4096 bytes give 10240 KB. If the file
    // cannot be opened or parsed, the result is 0.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

int load(bool enabled, double interval) {
  if (!enabled) return 0;
  return scheduler::scheduleGlobal(
      [](float) {
        qv::log::debug(fmt::format("memory in use: {:.2f} KB", memoryInUseKB()));
        qv::log::debug(fmt::format("textures in cache: {}", engine::TextureCache::getInstance()->getTextureCount()));
        qv::log::debug(std::string(51, '-'));
      },
      static_cast<float>(interval));
}

}  // namespace qvmonitor
