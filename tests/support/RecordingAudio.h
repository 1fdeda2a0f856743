#pragma once
// The game's sounds into a recording backend instead of a device.

#include <memory>
#include <utility>

#include "app/utilities/AudioHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"

namespace testsupport {

// Puts a recording backend in place of the engine's and starts the game's
// audio helper on it; the backend stays the engine's until it is replaced.
inline engine::audio::RecordingBackend* recordGameAudio() {
  auto backend = std::make_unique<engine::audio::RecordingBackend>();
  auto* rec = backend.get();
  engine::audio::setBackend(std::move(backend));
  AudioHelper::init();
  return rec;
}

}  // namespace testsupport
