#pragma once

#include <vector>

#include "engine/particles/ParticleConfig.h"

// The simulation of one particle system, apart from any node or drawing: it
// emits, moves, colours and ages particles under update(dt). Storage is made
// once for maxParticles, so neither update nor a restart allocates.
namespace engine {

struct Particle {
  float x = 0, y = 0;          // relative to the emitter position at birth
  float bornX = 0, bornY = 0;  // emitter position at birth (for free particles)
  float r = 1, g = 1, b = 1, a = 1;
  float dr = 0, dg = 0, db = 0, da = 0;
  float size = 0, dsize = 0;
  float rotation = 0, drotation = 0;
  float life = 0;  // seconds left
  // Gravity mode.
  float dirX = 0, dirY = 0, radialAccel = 0, tangentialAccel = 0;
  // Radius mode.
  float angle = 0, degreesPerSecond = 0, radius = 0, dradius = 0;
};

class ParticleEmitter {
 public:
  explicit ParticleEmitter(ParticleConfig config);

  // Advances by dt with the emitter at (emitterX, emitterY) in its parent's space.
  void update(float dt, float emitterX = 0, float emitterY = 0);

  // Starts again from the beginning: no particles, emitting, elapsed 0.
  void resetSystem();
  // Stops emitting; the living particles run out.
  void stopSystem();

  bool isActive() const { return active_; }
  // Emission over and every particle gone.
  bool isFinished() const { return !active_ && count_ == 0; }
  int particleCount() const { return count_; }
  float elapsed() const { return elapsed_; }
  const Particle* particles() const { return particles_.data(); }
  const ParticleConfig& config() const { return config_; }

 private:
  void emitOne(float emitterX, float emitterY);

  ParticleConfig config_;
  std::vector<Particle> particles_;
  int count_ = 0;
  float emitCounter_ = 0;
  float elapsed_ = 0;
  bool active_ = true;
};

}  // namespace engine
