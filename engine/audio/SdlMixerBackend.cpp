/*
 * Plays music and effects through SDL_mixer, opening the audio device at the first load. music and
 * chunk load each file once and keep it in a map by path, so preloading is just filling that map.
 * Stopping, pausing and querying act only on an open device and never open one.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine::audio {

SdlMixerBackend::~SdlMixerBackend() {
  if (device_ != Device::Open) return;
  // Playback stops before the data is freed, and the data is freed before the mixer closes.
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [p, m] : musics_) Mix_FreeMusic(m);
  for (auto& [p, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::open(std::string& error) {
  if (device_ == Device::Open) return true;
  // A failed opening is remembered: later calls get the same error at once, without trying the
  // device again.
  if (device_ == Device::Failed) {
    error = deviceError_;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    device_ = Device::Failed;
    // Mix_GetError is SDL's own error text, so it serves for either call that failed.
    deviceError_ = std::string("no audio device: ") + Mix_GetError();
    error = deviceError_;
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  // At most 16 effects sound at once.
  Mix_AllocateChannels(16);
  device_ = Device::Open;
  return true;
}

_Mix_Music* SdlMixerBackend::music(const std::string& path, std::string& error) {
  if (!open(error)) return nullptr;
  if (auto it = musics_.find(path); it != musics_.end()) return it->second;
  Mix_Music* m = Mix_LoadMUS(path.c_str());
  if (!m) {
    error = Mix_GetError();
    return nullptr;
  }
  // The map owns the music until stopMusic releases it or the backend is destroyed.
  musics_[path] = m;
  return m;
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& path, std::string& error) {
  if (!open(error)) return nullptr;
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) {
    error = Mix_GetError();
    return nullptr;
  }
  chunks_[path] = c;
  return c;
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop, std::string& error) {
  Mix_Music* m = music(path, error);
  if (!m) return false;
  // -1 repeats without end, 1 plays once.
  if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
    error = Mix_GetError();
    return false;
  }
  // Set only once playback has started, so stopMusic knows which map entry to free.
  current_ = path;
  return true;
}

void SdlMixerBackend::stopMusic(bool release) {
  if (device_ != Device::Open) return;
  Mix_HaltMusic();
  // Stopping without release keeps current_, so a later stop with release can still free the data.
  // Other preloaded music stays loaded.
  if (release && !current_.empty()) {
    if (auto it = musics_.find(current_); it != musics_.end()) {
      Mix_FreeMusic(it->second);
      musics_.erase(it);
    }
    current_.clear();
  }
}

// Mix_PlayingMusic also counts paused music as playing.
bool SdlMixerBackend::isMusicPlaying() const { return device_ == Device::Open && Mix_PlayingMusic() != 0; }

void SdlMixerBackend::pauseMusic() {
  if (device_ == Device::Open) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
  if (device_ == Device::Open) Mix_ResumeMusic();
}

bool SdlMixerBackend::preloadMusic(const std::string& path, std::string& error) {
  return music(path, error) != nullptr;
}

int SdlMixerBackend::playEffect(const std::string& path, std::string& error) {
  Mix_Chunk* c = chunk(path, error);
  if (!c) return 0;
  // -1 picks the first free channel, and 0 means no repeats.
  int channel = Mix_PlayChannel(-1, c, 0);
  if (channel < 0) return 0;  // every channel busy: this effect is skipped, not an error
  // Channel 0 becomes id 1, which keeps 0 for nothing playing. Ids run from 1 to 16 and return as
  // channels are reused.
  return channel + 1;
}

void SdlMixerBackend::stopAllEffects() {
  if (device_ == Device::Open) Mix_HaltChannel(-1);
}

bool SdlMixerBackend::preloadEffect(const std::string& path, std::string& error) {
  return chunk(path, error) != nullptr;
}

}  // namespace engine::audio
