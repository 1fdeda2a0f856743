/*
 * Plays music and effects through the engine, subject to two on/off switches kept in one shared
 * state. The last requested track is remembered there so that switching music on can start it
 * again.
 */
#include "app/utilities/AudioHelper.h"

#include "app/utilities/qvLog.h"
#include "engine/audio/AudioEngine.h"

namespace {
struct State {
  std::optional<std::string> lastmusic;
  bool musicon = true;
  bool effecton = true;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

namespace audio = engine::audio;

// Resets the switches and the remembered track only; sound already playing goes on.
void AudioHelper::init() { state() = State{}; }

void AudioHelper::enableMusic(bool on) {
  auto& s = state();
  // Without this, enabling music twice would restart the track.
  if (s.musicon == on) return;
  // Must be set before playMusic, which returns early while the switch is off.
  s.musicon = on;
  if (on) {
    if (s.lastmusic) playMusic(*s.lastmusic, true);
  } else {
    audio::stopMusic(true);
  }
}

void AudioHelper::enableEffect(bool on) { state().effecton = on; }

void AudioHelper::playMusic(const std::string& path, bool loop) {
  auto& s = state();
  // Stored even while music is off, so enableMusic(true) later starts the newest request.
  s.lastmusic = path;
  if (!s.musicon) return;
  audio::stopMusic(true);
  audio::playMusic(path, loop);
  qv::log::infof("AudioHelper - playMusic : %s", path);
}

void AudioHelper::playMusicIfNoPlaying(const std::string& path) {
  if (state().musicon && !audio::isMusicPlaying()) playMusic(path, true);
}

void AudioHelper::playEffect(const std::string& path) {
  if (!state().effecton) return;
  qv::log::infof("AudioHelper - playEffect : %s", path);
  audio::playEffect(path);
}

// Keeps lastmusic, so switching music off and on brings the track back.
void AudioHelper::stopMusic() { audio::stopMusic(true); }
void AudioHelper::stopAllEffects() { audio::stopAllEffects(); }
void AudioHelper::pauseMusic() { audio::pauseMusic(); }
void AudioHelper::resumeMusic() { audio::resumeMusic(); }
void AudioHelper::preloadEffect(const std::string& path) { audio::preloadEffect(path); }
void AudioHelper::preloadMusic(const std::string& path) { audio::preloadMusic(path); }

const std::optional<std::string>& AudioHelper::lastmusic() { return state().lastmusic; }
bool AudioHelper::musicon() { return state().musicon; }
bool AudioHelper::effecton() { return state().effecton; }
