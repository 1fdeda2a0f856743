/*
 * Collects call and return events into one record per file and function, then prints them sorted
 * by total time. Scope objects feed onCall and onReturn, which drop events unless start() has set
 * the running flag. The singleton owns the records and one output stream, which start() reopens on
 * an emptied file and print() appends to. Call stop() before print(), since until then the total
 * time field holds the start time.
 */
#include "app/libs/devtools/ProfSimple.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>

#include <fmt/printf.h>

#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"

namespace {

// Fourteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
std::string number(double v) { return fmt::sprintf("%.14g", v); }

bool containsNoCase(std::string_view text, std::string_view part) {
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
    // std::tolower is undefined for negative values, so bytes above 127 go through unsigned char
    // first.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

}  // namespace

ProfSimple& ProfSimple::getInstance() {
  static ProfSimple instance;
  return instance;
}

ProfSimple::ProfSimple() {
  path_ = engine::FileUtils::getInstance()->getWritablePath() + "profile.txt";
  openForAppend();
}

void ProfSimple::openForAppend() {
  out_.close();
  // Closing a stream that is not open sets its fail bit, as happens on the first call; clearing it
  // lets the check below judge the open alone.
  out_.clear();
  out_.open(path_, std::ios::app);
  if (!out_) throw qv::AssertionError("open profile.txt failed");
}

bool ProfSimple::ignored(std::string_view file, std::string_view func) {
  if (func.empty()) return true;
  static const std::regex kLibs("app.libs");
  // The rfind test at position 0 is a prefix test, for relative paths such as "engine/Clock.cpp"
  // that have no leading slash.
  return file.find("/engine/") != std::string_view::npos || file.rfind("engine/", 0) == 0 ||
         file.find("inspect") != std::string_view::npos || containsNoCase(file, "qvlog") ||
         std::regex_search(file.begin(), file.end(), kLibs);
}

void ProfSimple::start() {
  if (running_) {
    qv::log::warn("ProfSimple already on~!");
    return;
  }
  running_ = true;
  records_.clear();
  out_.close();
  path_ = engine::FileUtils::getInstance()->getWritablePath() + "profile.txt";
  std::error_code ec;
  // Removing an absent file sets no error, so the throw below means an existing file could not be
  // removed.
  std::filesystem::remove(path_, ec);
  if (ec) throw qv::AssertionError("remove profile.txt failed");
  openForAppend();
  // Read last, so the file work above is not measured. A start at 2.0 and a stop at 5.5 leave 3.5
  // here.
  total_time_ = engine::clock::processTime();
}

void ProfSimple::stop() {
  if (!running_) return;
  running_ = false;
  total_time_ = engine::clock::processTime() - total_time_;
}

void ProfSimple::onCall(std::string_view file, std::string_view func) {
  if (!running_ || ignored(file, func)) return;
  Record& r = records_[std::string(file)][std::string(func)];
  r.lastEvent = 'c';
  // A nested call of the same function overwrites this time. Entries at 1 and 2 with returns at 3
  // and 5 give one call and a total of 1.
  r.enter_time = engine::clock::processTime();
}

void ProfSimple::onReturn(std::string_view file, std::string_view func) {
  if (!running_ || ignored(file, func)) return;
  Record& r = records_[std::string(file)][std::string(func)];
  if (r.lastEvent == 'c') {
    ++r.calls;
    r.total_time += engine::clock::processTime() - r.enter_time;
  }
  r.enter_time = 0;
  r.lastEvent = 'r';
}

const ProfSimple::Record* ProfSimple::record(const std::string& file, const std::string& func) const {
  auto f = records_.find(file);
  if (f == records_.end()) return nullptr;
  auto r = f->second.find(func);
  return r == f->second.end() ? nullptr : &r->second;
}

void ProfSimple::print() {
  struct Row {
    // The rows borrow from records_, which must not change while they are in use.
    const std::string* file;
    const std::string* func;
    const Record* rec;
  };
  // Each record goes before the first one whose total is not larger.
  std::vector<Row> rows;
  for (const auto& [file, funcs] : records_) {
    for (const auto& [func, rec] : funcs) {
      auto at =
          std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.rec->total_time <= rec.total_time; });
      rows.insert(at, Row{&file, &func, &rec});
    }
  }
  const char* kFormat = "%-40s%-30s%-12s%-25s%-20s";
  out_ << "total time : " << number(total_time_) << '\n';
  out_ << "" << '\n';
  out_ << fmt::sprintf(kFormat, "file", "func", "call times", "avr. time", "total time") << '\n';
  out_ << std::string(127, '-') << '\n';
  for (const Row& row : rows) {
    // A function that was entered but has not returned has a record with zero calls; the test
    // avoids dividing by zero.
    const double avg = row.rec->calls ? row.rec->total_time / static_cast<double>(row.rec->calls) : 0.0;
    out_ << fmt::sprintf(kFormat, *row.file, *row.func, std::to_string(row.rec->calls), number(avg),
                         number(row.rec->total_time))
         << '\n';
  }
  out_.flush();
}

ProfSimple::Scope::Scope(std::source_location where) : where_(where) {
  ProfSimple& p = getInstance();
  // Remembered so that a scope opened before start() does not report a return without its call.
  active_ = p.isRunning();
  if (active_) p.onCall(where_.file_name(), where_.function_name());
}

ProfSimple::Scope::~Scope() {
  if (active_) getInstance().onReturn(where_.file_name(), where_.function_name());
}
