#pragma once
// A call profiler for developers: per-function call counts and processor
// times, written as a table to "profile.txt" in the writable folder. Nothing
// in the game starts it.
//
// Functions take part by opening a scope: PROF_SIMPLE_SCOPE() at the top of
// a function reports its call and, when the scope ends, its return. While
// the profiler runs, each event goes through the hook, which ignores
// functions without a name and those whose source path lies in the engine
// folder, contains "inspect" or "qvlog" (the log, whatever its case) or
// matches "app.libs" (the dot standing for any character: the libraries).
// A return is counted only right after a call of the same function, so for
// a function that calls itself only the innermost call of each nesting
// counts.
//
// Getting the instance opens "profile.txt" for appending, so the file exists
// once the profiler has been reached; a file that cannot be opened or
// emptied throws qv::AssertionError.

#include <cstdint>
#include <fstream>
#include <map>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

class ProfSimple {
 public:
  struct Record {
    std::uint64_t calls = 0;
    double total_time = 0;  // processor seconds
    double enter_time = 0;  // of the last call, 0 after a return
    char lastEvent = 0;     // 'c' after a call, 'r' after a return
  };

  static ProfSimple& getInstance();

  // When already running: the warning "ProfSimple already on~!", nothing
  // else. Otherwise clears the records, empties the file, notes the start
  // time and installs the hook.
  void start();
  // Removes the hook; the total time becomes the time since start.
  void stop();
  // Appends the report to the file.
  void print();

  bool isRunning() const { return running_; }
  double totalTime() const { return total_time_; }
  // The hook: one call or return event of a function.
  void onCall(std::string_view file, std::string_view func);
  void onReturn(std::string_view file, std::string_view func);
  // True for events the hook ignores.
  static bool ignored(std::string_view file, std::string_view func);
  const Record* record(const std::string& file, const std::string& func) const;
  std::string filePath() const { return path_; }

  // The call of the enclosing function, and its return when it ends.
  class Scope {
   public:
    explicit Scope(std::source_location where = std::source_location::current());
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::source_location where_;
    bool active_;
  };

 private:
  ProfSimple();
  void openForAppend();

  std::map<std::string, std::map<std::string, Record>> records_;
  bool running_ = false;
  double total_time_ = 0;
  std::string path_;
  std::ofstream out_;
};

#define PROF_SIMPLE_CONCAT_(a, b) a##b
#define PROF_SIMPLE_CONCAT(a, b) PROF_SIMPLE_CONCAT_(a, b)
#define PROF_SIMPLE_SCOPE() ::ProfSimple::Scope PROF_SIMPLE_CONCAT(prof_simple_scope_, __LINE__)
