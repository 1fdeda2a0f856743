/*
 * Free functions that resolve a sound's path, pass the call to the current backend and log
 * failures. All of them share one State object holding the backend, the path resolver and the set
 * of files already reported.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include <set>

#include "engine/audio/SdlMixerBackend.h"

namespace engine::audio {
namespace {

struct State {
  // Null until first needed; backend() then fills it.
  std::unique_ptr<AudioBackend> backend;
  std::function<std::string(const std::string&)> resolver;
  std::set<std::string> reported;
};

State& state() {
  static State s;
  return s;
}

// By default a package name resolves through the search paths; a name the
// package does not hold is opened as given (and reported if it fails).
std::string resolve(const std::string& path) {
  auto& r = state().resolver;
  // A custom resolver's answer is used as it is, even when empty; the fallback to the given name
  // belongs to the default lookup.
  if (r) return r(path);
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  return full.empty() ? path : full;
}

// Reports a file once; later failures of the same file stay silent.
void report(const std::string& path, const std::string& error) {
  // insert tells whether the path is new. Music, effects and preloads share the set, so a failed
  // preload followed by a failed play of the same file logs one warning.
  if (state().reported.insert(path).second) log::warn("Audio: cannot play " + path + ": " + error);
}

}  // namespace

AudioBackend& backend() {
  auto& s = state();
  // Any forwarded call, even isMusicPlaying, creates the SDL_mixer backend if none is set. A
  // replacement set before the first call avoids that, and setting null brings the default back at
  // the next call.
  if (!s.backend) s.backend = std::make_unique<SdlMixerBackend>();
  return *s.backend;
}

void setBackend(std::unique_ptr<AudioBackend> b) { state().backend = std::move(b); }
void setPathResolver(std::function<std::string(const std::string&)> resolver) {
  state().resolver = std::move(resolver);
}
void resetReports() { state().reported.clear(); }

void playMusic(const std::string& path, bool loop) {
  std::string full = resolve(path), error;
  if (!backend().playMusic(full, loop, error)) report(full, error);
}

void stopMusic(bool release) { backend().stopMusic(release); }
bool isMusicPlaying() { return backend().isMusicPlaying(); }
void pauseMusic() { backend().pauseMusic(); }
void resumeMusic() { backend().resumeMusic(); }

void preloadMusic(const std::string& path) {
  std::string full = resolve(path), error;
  if (!backend().preloadMusic(full, error)) report(full, error);
}

int playEffect(const std::string& path) {
  std::string full = resolve(path), error;
  int id = backend().playEffect(full, error);
  // An id of 0 with an empty error means the effect was skipped, as when every channel is busy,
  // and is not logged.
  if (id == 0 && !error.empty()) report(full, error);
  return id;
}

void stopAllEffects() { backend().stopAllEffects(); }

void preloadEffect(const std::string& path) {
  std::string full = resolve(path), error;
  if (!backend().preloadEffect(full, error)) report(full, error);
}

}  // namespace engine::audio
