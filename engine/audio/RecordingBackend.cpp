/*
 * Imitates a sound backend without sound: each command is first written to calls, then the music
 * fields change as playback would change them. Load failures come from the undecodable set.
 */
#include "engine/audio/RecordingBackend.h"

namespace engine::audio {

bool RecordingBackend::decodes(const std::string& path, std::string& error) const {
  if (undecodable.count(path) == 0) return true;
  error = "Unrecognized audio format";
  return false;
}

bool RecordingBackend::playMusic(const std::string& path, bool loop, std::string& error) {
  calls.push_back("playMusic " + path + (loop ? " loop" : " once"));
  // The call is already recorded, so failed attempts appear in the list too. A failure leaves the
  // previous music and its state untouched.
  if (!decodes(path, error)) return false;
  music = path;
  playing = true;
  paused = false;
  return true;
}

void RecordingBackend::stopMusic(bool release) {
  calls.push_back(release ? "stopMusic release" : "stopMusic");
  playing = false;
  paused = false;
  music.clear();
}

void RecordingBackend::pauseMusic() {
  calls.push_back("pauseMusic");
  // Pausing with no music leaves paused false. playing stays true during a pause, so
  // isMusicPlaying still reports true.
  if (playing) paused = true;
}

void RecordingBackend::resumeMusic() {
  calls.push_back("resumeMusic");
  paused = false;
}

bool RecordingBackend::preloadMusic(const std::string& path, std::string& error) {
  calls.push_back("preloadMusic " + path);
  return decodes(path, error);
}

int RecordingBackend::playEffect(const std::string& path, std::string& error) {
  calls.push_back("playEffect " + path);
  if (!decodes(path, error)) return 0;
  // Ids run 1, 2, 3 and so on; a failed call returns 0 and uses none up.
  return nextEffect++;
}

void RecordingBackend::stopAllEffects() { calls.push_back("stopAllEffects"); }

bool RecordingBackend::preloadEffect(const std::string& path, std::string& error) {
  calls.push_back("preloadEffect " + path);
  return decodes(path, error);
}

}  // namespace engine::audio
