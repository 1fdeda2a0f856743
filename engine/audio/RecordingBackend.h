#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

// A backend for tests: it plays nothing, keeps the music state and records
// every call as a line ("playMusic music/a.m4a loop", "stopAllEffects", ...).
// Paths in `undecodable` fail as a file of an unknown format would.
class RecordingBackend : public AudioBackend {
 public:
  std::vector<std::string> calls;
  std::set<std::string> undecodable;
  std::string music;  // the music playing or paused
  bool playing = false;
  bool paused = false;
  int nextEffect = 1;

  bool playMusic(const std::string& path, bool loop, std::string& error) override;
  void stopMusic(bool release) override;
  bool isMusicPlaying() const override { return playing; }
  void pauseMusic() override;
  void resumeMusic() override;
  bool preloadMusic(const std::string& path, std::string& error) override;
  int playEffect(const std::string& path, std::string& error) override;
  void stopAllEffects() override;
  bool preloadEffect(const std::string& path, std::string& error) override;

 private:
  bool decodes(const std::string& path, std::string& error) const;
};

}  // namespace engine::audio
