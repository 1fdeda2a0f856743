#pragma once
// The one log of the program (qv::log).
//
// A line is five fields joined by "|":
//   tag | processor time "%.5f" | caller's line "%3d" | caller's source | arguments
// The arguments of one call are rendered together as one list (a JSON array:
// texts quoted, records expanded). Each line goes to the console and is
// appended to "qvlog.txt" in the writable folder, flushed at once.
//
// Which lines are written is decided at each call by config::QVLOG_LEVEL
// (1 errors, 2 warnings, 3 information, 4 debug). Below the level a call costs
// one comparison: the clock, the caller and the rendering are skipped.
//
//   qv::log::info("GlobalSwitch - setMemKV", "OK");
//   qv::log::infof("AppBase - enter scene:%s", name);   // printf-style
//   qv::log::printI("loaded %d rows", n);                 // line 999, no source
//
// The first argument of every call is a text (a title or the format); the
// caller's line and source come with it through std::source_location. To
// hand a log operation around as a callback wrap it in a lambda.

#include <exception>
#include <filesystem>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <fmt/printf.h>
#include <nlohmann/json.hpp>

#include "app/config.h"

namespace qv::log {

enum Level : int { kError = 1, kWarn = 2, kInfo = 3, kDebug = 4 };

// Whether the debug level asks for lines of that level. Callers guard costly
// diagnostics with it (building a text, dispatching an event only to warn
// that nobody hears it).
inline bool enabled(int level) { return config::QVLOG_LEVEL >= level; }
// Errors and warnings are written whatever the debug level, so a failure's
// reason is never lost; information and debug lines follow the level.

// Opens "qvlog.txt" in the given folder for writing (creates or empties it);
// the folder is made when missing. Throws qv::AssertionError when the file
// cannot be opened: the log is required. Until the log is opened, lines go to
// the console only.
void open(const std::filesystem::path& writableDir);
// Empties the log file: closes it, removes it and opens it again for
// appending. Throws qv::AssertionError when it cannot be removed or reopened.
void clear();
// Closes the file (tests use it to start from scratch).
void close();
// Full path of the open log file, empty when none is open.
std::filesystem::path filePath();

// Writes one line whose fifth field is the already-rendered argument list.
void writeLine(int level, unsigned line, std::string_view source, std::string_view renderedArgs);

// The pretty-printer of one argument: values with a JSON form are rendered
// through nlohmann::json; objects by their type name and address.
template <class T>
nlohmann::json renderValue(const T& value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_array_v<T>) {
    return nlohmann::json(std::string(value));
  } else if constexpr (std::is_same_v<D, nlohmann::json>) {
    return value;
  } else if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*>) {
    return value ? nlohmann::json(std::string(value)) : nlohmann::json(nullptr);
  } else if constexpr (std::is_same_v<D, std::string_view>) {
    return std::string(value);
  } else if constexpr (std::is_constructible_v<nlohmann::json, const D&>) {
    return nlohmann::json(value);
  } else if constexpr (std::is_pointer_v<D>) {
    return value ? fmt::format("<object {}>", static_cast<const void*>(value)) : "nil";
  } else {
    return fmt::format("<{}>", typeid(D).name());
  }
}

template <class... Args>
std::string renderList(const Args&... args) {
  nlohmann::json list = nlohmann::json::array();
  (list.push_back(renderValue(args)), ...);
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The first argument of every log call: a text, with the caller's place.
struct Text {
  std::string_view text;
  std::source_location where;
  template <class S>
  requires std::is_convertible_v<const S&, std::string_view> Text(
      const S& s, std::source_location w = std::source_location::current())  // NOLINT: implicit on purpose
      : text(s), where(w) {}
};

template <class... Args>
void emit(int level, const Text& first, const Args&... rest) {
  writeLine(level, first.where.line(), first.where.file_name(), renderList(first.text, rest...));
}

template <class... Args>
void emitf(int level, unsigned line, std::string_view source, std::string_view format, const Args&... args) {
  std::string text;
  try {
    text = fmt::sprintf(format, args...);
  } catch (const std::exception&) {
    // A format that does not fit its values still logs what it was given.
    text = std::string(format);
  }
  writeLine(level, line, source, renderList(text));
}

// One line at each level: a title text and any further values.
template <class... Args>
void error(Text first, const Args&... rest) {
  emit(kError, first, rest...);
}
template <class... Args>
void warn(Text first, const Args&... rest) {
  emit(kWarn, first, rest...);
}
template <class... Args>
void info(Text first, const Args&... rest) {
  if (enabled(kInfo)) emit(kInfo, first, rest...);
}
template <class... Args>
void debug(Text first, const Args&... rest) {
  if (enabled(kDebug)) emit(kDebug, first, rest...);
}

// printf-style: the formatted text is the line's one argument.
template <class... Args>
void infof(Text format, const Args&... args) {
  if (enabled(kInfo)) emitf(kInfo, format.where.line(), format.where.file_name(), format.text, args...);
}
template <class... Args>
void debugf(Text format, const Args&... args) {
  if (enabled(kDebug)) emitf(kDebug, format.where.line(), format.where.file_name(), format.text, args...);
}

// An information line with an empty source field and line number 999.
template <class... Args>
void printI(std::string_view format, const Args&... args) {
  if (enabled(kInfo)) emitf(kInfo, 999, "", format, args...);
}

}  // namespace qv::log
