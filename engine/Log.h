#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

// The engine's own messages (missing files, bad sheets, fonts). They go to
// standard error unless a sink is set; tests set one to look at them.
enum class Level { Info, Warning, Error };

void write(Level level, std::string_view text);
inline void info(std::string_view text) { write(Level::Info, text); }
inline void warn(std::string_view text) { write(Level::Warning, text); }
inline void error(std::string_view text) { write(Level::Error, text); }

// An empty function restores standard error.
void setSink(std::function<void(Level, const std::string&)> sink);

}  // namespace engine::log
