#include "app/gameMain.h"

#include <cstdio>
#include <exception>

#include "app/config.h"
#include "app/utilities/qvDatetime.h"
#include "app/utilities/qvLog.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace gameMain {
namespace {

std::string& errorText() {
  static std::string text;
  return text;
}

// The traceback handler: the message goes to the console and the log.
void report(const std::string& message) {
  errorText() = message;
  std::fprintf(stderr, "[start] error: %s\n", message.c_str());
  qv::log::error("main - start sequence stopped", message);
}

}  // namespace

void load(int frameWidth, int frameHeight) {
  auto* files = engine::FileUtils::getInstance();
  files->addSearchPath("res/");
  files->addSearchPath("splash/");
  auto policy = config::resolutionPolicyFor(frameWidth, frameHeight) == config::ResolutionPolicy::FixedWidth
                    ? engine::ResolutionPolicy::FixedWidth
                    : engine::ResolutionPolicy::FixedHeight;
  engine::Director::getInstance()->setFrameSize(frameWidth, frameHeight, policy);
  qv::log::open(files->getWritablePath());
}

bool startSequence(const Steps& steps) {
  errorText().clear();
  try {
    qv::log::clear();
    qv::log::info("main - start game at:", qv::datetime::longDateText(engine::clock::wallMillis() / 1000));
    // Records and lists are JSON documents, whose arrays have no gaps, so the
    // writer needs no setting for sparse arrays.
    if (steps.serviceStartSteps) steps.serviceStartSteps();
    if (steps.runApp) steps.runApp();
  } catch (const std::exception& e) {
    report(e.what());
    return false;
  } catch (...) {
    report("unknown error");
    return false;
  }
  return true;
}

bool start(const Steps& steps, int frameWidth, int frameHeight) {
  try {
    load(frameWidth, frameHeight);
    if (steps.serviceLoads) steps.serviceLoads();
  } catch (const std::exception& e) {
    report(e.what());
    return false;
  }
  return startSequence(steps);
}

const std::string& lastError() { return errorText(); }

}  // namespace gameMain
