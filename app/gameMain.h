#pragma once
// The start function's frame: the loading steps before the start sequence,
// and the start sequence itself, run under an error-traceback handler.
//
// The later steps of start-up (the service start-up's loads and start-up
// steps, and creating and running the application object) are handed in, so
// each joins when its subsystem stands.

#include <functional>
#include <string>

namespace gameMain {

struct Steps {
  // After the helper namespace and the log: constants, memory monitor,
  // shortcuts, settings store, game-mode rules.
  std::function<void()> serviceLoads;
  // After the log is cleared: database, settings layers, cloudKV, managers,
  // the new-install test (and, off Android and the Mac, the iOS road).
  std::function<void()> serviceStartSteps;
  // Creates the application object and runs it.
  std::function<void()> runApp;
};

// The loading steps: resource search paths "res/" then "splash/", the
// display's design resolution and policy, then the log is opened in the
// writable folder. Throws qv::AssertionError when the log cannot be opened:
// the program does not start.
void load(int frameWidth = 720, int frameHeight = 1280);

// The start sequence under the traceback handler: clears the log, logs
// "main - start game at:" with the local date and time, then the service
// start-up steps and the application. An error in any step is reported with
// its message and skips every later step. Gives true when every step ran.
bool startSequence(const Steps& steps);

// load() and then the loads of the service start-up and startSequence();
// false when anything failed.
bool start(const Steps& steps, int frameWidth = 720, int frameHeight = 1280);

// What the traceback handler last reported (empty when nothing failed).
const std::string& lastError();

}  // namespace gameMain
