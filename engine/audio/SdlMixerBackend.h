#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine::audio {

// Plays through SDL_mixer. The device opens on first use; a machine without
// one makes every call fail with the same reason, reported once per file.
class SdlMixerBackend : public AudioBackend {
 public:
  SdlMixerBackend() = default;
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  bool playMusic(const std::string& path, bool loop, std::string& error) override;
  void stopMusic(bool release) override;
  bool isMusicPlaying() const override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool preloadMusic(const std::string& path, std::string& error) override;
  int playEffect(const std::string& path, std::string& error) override;
  void stopAllEffects() override;
  bool preloadEffect(const std::string& path, std::string& error) override;

 private:
  bool open(std::string& error);
  _Mix_Music* music(const std::string& path, std::string& error);
  Mix_Chunk* chunk(const std::string& path, std::string& error);

  enum class Device { Closed, Open, Failed } device_ = Device::Closed;
  std::string deviceError_;
  std::map<std::string, _Mix_Music*> musics_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::string current_;  // path of the music last played
};

}  // namespace engine::audio
