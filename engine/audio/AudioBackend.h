#pragma once

#include <string>

namespace engine::audio {

// What actually makes sound. Each call that loads a file reports a decoding
// failure through `error` and returns false (or 0 for an effect id).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool playMusic(const std::string& path, bool loop, std::string& error) = 0;
  virtual void stopMusic(bool release) = 0;
  virtual bool isMusicPlaying() const = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual bool preloadMusic(const std::string& path, std::string& error) = 0;
  virtual int playEffect(const std::string& path, std::string& error) = 0;
  virtual void stopAllEffects() = 0;
  virtual bool preloadEffect(const std::string& path, std::string& error) = 0;
};

}  // namespace engine::audio
