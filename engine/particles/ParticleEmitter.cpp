/*
 * Simulates particles in a fixed pool whose first count_ entries are the living ones. Each update
 * first turns elapsed time into births through emitOne, then ages and moves everything alive, so a
 * newborn gets its first step in the same call. emitOne draws the random values once and stores
 * rates of change per second, which update then applies step by step. Stopping ends the births but
 * lets the ageing go on.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A random number in [-1, 1) from the process's random engine.
float rnd() { return static_cast<float>(random::uniform01() * 2.0 - 1.0); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config) : config_(std::move(config)) {
  particles_.resize(static_cast<std::size_t>(std::max(0, config_.maxParticles)));
}

void ParticleEmitter::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  count_ = 0;
}

void ParticleEmitter::stopSystem() {
  active_ = false;
  elapsed_ = config_.duration;
  emitCounter_ = 0;
}

// The caller must make sure that count_ is below maxParticles, since the slot is taken without a
// check.
void ParticleEmitter::emitOne(float ex, float ey) {
  const ParticleConfig& c = config_;
  Particle& p = particles_[static_cast<std::size_t>(count_++)];
  p.x = c.sourceX + c.posVarX * rnd();
  p.y = c.sourceY + c.posVarY * rnd();
  p.bornX = ex;
  p.bornY = ey;
  p.life = std::max(0.0f, c.life + c.lifeVar * rnd());

  ParticleColor s{
      clamp01(c.startColor.r + c.startColorVar.r * rnd()), clamp01(c.startColor.g + c.startColorVar.g * rnd()),
      clamp01(c.startColor.b + c.startColorVar.b * rnd()), clamp01(c.startColor.a + c.startColorVar.a * rnd())};
  ParticleColor e{clamp01(c.endColor.r + c.endColorVar.r * rnd()), clamp01(c.endColor.g + c.endColorVar.g * rnd()),
                  clamp01(c.endColor.b + c.endColorVar.b * rnd()), clamp01(c.endColor.a + c.endColorVar.a * rnd())};
  p.r = s.r;
  p.g = s.g;
  p.b = s.b;
  p.a = s.a;
  // Rates are the change over the whole life divided by that life: alpha going from 1 to 0 in 0.8
  // s gives da = -1.25. A life of 0 gets rates of 0 instead of a division by zero.
  float inv = p.life > 0 ? 1.0f / p.life : 0.0f;
  p.dr = (e.r - s.r) * inv;
  p.dg = (e.g - s.g) * inv;
  p.db = (e.b - s.b) * inv;
  p.da = (e.a - s.a) * inv;

  p.size = std::max(0.0f, c.startSize + c.startSizeVar * rnd());
  if (c.endSize < 0) {
    p.dsize = 0;
  } else {
    float endSize = std::max(0.0f, c.endSize + c.endSizeVar * rnd());
    p.dsize = (endSize - p.size) * inv;
  }
  p.rotation = c.startSpin + c.startSpinVar * rnd();
  float endSpin = c.endSpin + c.endSpinVar * rnd();
  p.drotation = (endSpin - p.rotation) * inv;

  float a = (c.angle + c.angleVar * rnd()) * kDegToRad;
  if (c.mode == ParticleConfig::Mode::Gravity) {
    float speed = c.speed + c.speedVar * rnd();
    p.dirX = std::cos(a) * speed;
    p.dirY = std::sin(a) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * rnd();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd();
    // Negated because rotation turns clockwise when drawn, while atan2 counts counterclockwise:
    // straight up gives -90.
    if (c.rotationIsDir) p.rotation = -std::atan2(p.dirY, p.dirX) / kDegToRad;
  } else {
    p.radius = c.startRadius + c.startRadiusVar * rnd();
    float endRadius = c.endRadius < 0 ? p.radius : c.endRadius + c.endRadiusVar * rnd();
    p.dradius = (endRadius - p.radius) * inv;
    p.angle = a;
    // In radians per second despite the name, as update adds it to an angle in radians.
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rnd()) * kDegToRad;
  }
}

void ParticleEmitter::update(float dt, float ex, float ey) {
  const ParticleConfig& c = config_;
  if (active_ && c.emissionRate > 0) {
    float rate = 1.0f / c.emissionRate;
    // No time is saved up while the pool is full, so room becoming free does not release a burst
    // of overdue particles. At 24 a second the interval is about 0.042 s; a step of 0.1 s gives
    // two births and carries about 0.017 s over.
    if (count_ < c.maxParticles) emitCounter_ += dt;
    while (count_ < c.maxParticles && emitCounter_ > rate) {
      emitOne(ex, ey);
      emitCounter_ -= rate;
    }
    elapsed_ += dt;
    if (c.duration >= 0 && elapsed_ > c.duration) stopSystem();
  } else if (active_) {
    elapsed_ += dt;
    if (c.duration >= 0 && elapsed_ > c.duration) stopSystem();
  }

  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p.life -= dt;
    if (p.life <= 0) {
      p = particles_[static_cast<std::size_t>(count_ - 1)];  // the last one takes its place
      --count_;
      // i stays, so the particle moved here gets its own step; if the dead one was the last, the
      // loop ends.
      continue;
    }
    if (c.mode == ParticleConfig::Mode::Gravity) {
      float len = std::sqrt(p.x * p.x + p.y * p.y);
      float nx = len > 0 ? p.x / len : 0, ny = len > 0 ? p.y / len : 0;
      float ax = nx * p.radialAccel - ny * p.tangentialAccel + c.gravityX;
      float ay = ny * p.radialAccel + nx * p.tangentialAccel + c.gravityY;
      p.dirX += ax * dt;
      p.dirY += ay * dt;
      p.x += p.dirX * dt;
      p.y += p.dirY * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.dradius * dt;
      // The position follows wholly from angle and radius, so the start position set in emitOne
      // has no effect in this mode.
      p.x = -std::cos(p.angle) * p.radius;
      p.y = -std::sin(p.angle) * p.radius;
    }
    p.r = clamp01(p.r + p.dr * dt);
    p.g = clamp01(p.g + p.dg * dt);
    p.b = clamp01(p.b + p.db * dt);
    p.a = clamp01(p.a + p.da * dt);
    p.size = std::max(0.0f, p.size + p.dsize * dt);
    p.rotation += p.drotation * dt;
    ++i;
  }
}

}  // namespace engine
