/*
 * Computes the configuration values that need code: the resolution policy from the screen shape,
 * the database key and whether it applies, and the numeric form of a dotted version.
 */
#include "app/config.h"

#include <charconv>
#include <vector>

#ifndef PALACE_SQLITE_ENCRYPT_KEY
#define PALACE_SQLITE_ENCRYPT_KEY ""
#endif

namespace config {

ResolutionPolicy resolutionPolicyFor(int screenWidth, int screenHeight) {
  // The height test avoids a division by zero. A 720x1280 screen gives exactly 0.5625 and stays
  // fixed-height; 1080x2340 gives about 0.46 and becomes fixed-width.
  if (screenHeight > 0 && static_cast<double>(screenWidth) / screenHeight < FIXED_WIDTH_BELOW_RATIO)
    return ResolutionPolicy::FixedWidth;
  return ResolutionPolicy::FixedHeight;
}

const std::string& sqliteEncryptKey() {
  static const std::string key = PALACE_SQLITE_ENCRYPT_KEY;
  return key;
}

long clientVersion(std::string_view buildVersion) {
  std::vector<long> parts;
  std::size_t start = 0;
  // The <= lets a trailing dot yield an empty last piece, so "2.0." gives -1 instead of passing as
  // "2.0".
  while (start <= buildVersion.size()) {
    std::size_t dot = buildVersion.find('.', start);
    std::string_view piece =
        buildVersion.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    long value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size() || value < 0) return -1;
    parts.push_back(value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.empty() || parts.size() > 3) return -1;
  // Missing parts count as 0, so "3.2" becomes 3, 2, 0.
  parts.resize(3, 0);
  return 100000000L + parts[0] * 1000000L + parts[1] * 10000L + parts[2] * 100L;
}

}  // namespace config

#include "engine/Platform.h"

namespace config {

bool isSqliteEncrypted() { return engine::platform::isAndroid(); }

}  // namespace config
