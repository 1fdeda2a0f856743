/*
 * Sends each message either to the installed sink or to standard error, not to both.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>

namespace engine::log {
namespace {
// Built on first use, so a message written while other globals are being constructed finds it
// ready.
std::function<void(Level, const std::string&)>& sinkRef() {
  static std::function<void(Level, const std::string&)> sink;
  return sink;
}
}  // namespace

void write(Level level, std::string_view text) {
  if (auto& s = sinkRef()) {
    s(level, std::string(text));
    return;
  }
  const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
  // The length is passed because a string_view need not end in a null.
  std::fprintf(stderr, "[engine %s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void setSink(std::function<void(Level, const std::string&)> sink) { sinkRef() = std::move(sink); }

}  // namespace engine::log
