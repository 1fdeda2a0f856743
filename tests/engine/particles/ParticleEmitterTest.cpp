/*
 * Checks how a particle file is read and how an emitter turns its numbers into moving particles.
 * The parsed fixture feeds most emitter tests, which advance time by hand through update and then
 * compare counts, positions and colours with values worked out from rate, duration and life. An
 * emitter first stops being active when its duration ends, and is finished only once its last
 * particle has died. resetSystem starts that course again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/fixtures/Fixtures.h"

using namespace engine;

namespace {

ParticleConfig burst() {
  auto c = ParticleConfig::parse(readFixture("particles/burst.plist"));
  EXPECT_TRUE(c);
  return *c;
}

}  // namespace

TEST(ParticleConfig, ReadsTheFieldsOfAParticleFile) {
  ParticleConfig c = burst();
  EXPECT_EQ(c.maxParticles, 20);
  EXPECT_FLOAT_EQ(c.duration, 0.5f);
  EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
  EXPECT_FLOAT_EQ(c.gravityY, -50);
  EXPECT_FLOAT_EQ(c.startColor.g, 0.8f);
  EXPECT_FLOAT_EQ(c.endColor.a, 0);
  EXPECT_EQ(c.blendSrc, 1);
  EXPECT_EQ(c.textureFileName, "dot.png");
  EXPECT_FLOAT_EQ(c.emissionRate, 20);  // max / life when the file gives no rate
}

TEST(ParticleConfig, MalformedFilesAreReportedNotCrashed) {
  // In order: an empty file, XML that breaks off, a wrong root element, a word in place of a
  // number, a file without a particle count, and a key with no value after it.
  const std::vector<std::string> bad = {
      "",
      "<plist><dict><key>maxParticles</key>",
      "<html/>",
      "<plist><dict><key>maxParticles</key><integer>ten</integer></dict></plist>",
      "<plist><dict><key>duration</key><real>1</real></dict></plist>",  // no particles
      "<plist><dict><key>maxParticles</key></dict></plist>",
  };
  for (const auto& xml : bad) {
    std::string error;
    testing::internal::CaptureStderr();
    // The name passed here serves the log line, which has to tell the reader which file was bad.
    EXPECT_FALSE(ParticleConfig::parse(xml, "bad.plist", &error)) << xml;
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bad.plist"), std::string::npos);
  }
}

TEST(ParticleEmitter, EmitsAtItsRateLivesItsLifeAndFinishes) {
  ParticleEmitter e(burst());
  for (int i = 0; i < 25; ++i) e.update(0.01f);  // 0.25 s at 20 per second
  EXPECT_NEAR(e.particleCount(), 5, 1);
  EXPECT_TRUE(e.isActive());
  for (int i = 0; i < 30; ++i) e.update(0.01f);  // past the 0.5 s duration
  EXPECT_FALSE(e.isActive());
  // Half a second at 20 per second makes about 10 particles. They live for one second, so the
  // emitter is inactive here but not yet finished.
  int atStop = e.particleCount();
  EXPECT_NEAR(atStop, 10, 1);
  EXPECT_FALSE(e.isFinished());
  // The last particles are born at about 0.5 s, and this loop ends at about 1.55 s, so they too
  // have passed their second of life.
  for (int i = 0; i < 100; ++i) e.update(0.01f);  // every particle's second of life is over
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_TRUE(e.isFinished());

  e.resetSystem();
  EXPECT_TRUE(e.isActive());
  EXPECT_FALSE(e.isFinished());
  e.update(0.1f);
  EXPECT_GT(e.particleCount(), 0);
}

TEST(ParticleEmitter, GravityMovesAndColoursFade) {
  ParticleConfig c = burst();
  // At 1000 per second, the first step of 0.002 s is due two particles; the maximum of one holds
  // it to a single particle that can be followed.
  c.emissionRate = 1000;  // one at once
  c.maxParticles = 1;
  ParticleEmitter e(c);
  e.update(0.002f);
  ASSERT_EQ(e.particleCount(), 1);
  // Another 0.5 s is half of the particle's life, so an alpha on its way to 0 stands near 0.5.
  for (int i = 0; i < 50; ++i) e.update(0.01f);
  const Particle& p = e.particles()[0];
  // Straight up at 100, pulled down by 50: about 100*0.5 - 25*0.25 = 43.75.
  EXPECT_NEAR(p.y, 43.75, 1.5);
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.a, 0.5, 0.02);
  EXPECT_NEAR(p.size, 10, 0.2);
}

TEST(ParticleEmitter, RadiusModeCirclesAndNeverExceedsMaximum) {
  ParticleConfig c;
  c.mode = ParticleConfig::Mode::Radius;
  c.maxParticles = 8;
  // A life of 10 s outlasts the one second simulated, so no particle dies and frees a place. The
  // rate alone would give 100 particles in that time; the maximum keeps it at 8.
  c.life = 10;
  c.emissionRate = 100;
  c.startRadius = 50;
  c.endRadius = 0;
  c.rotatePerSecond = 90;
  ParticleEmitter e(c);
  for (int i = 0; i < 100; ++i) e.update(0.01f);
  EXPECT_EQ(e.particleCount(), 8);
  const Particle& p = e.particles()[0];
  // The radius goes from 50 to 0 in 10 s, so the first particle, now about one second old, is at
  // 50 - 5 = 45.
  EXPECT_NEAR(std::hypot(p.x, p.y), 45, 0.2);  // shrinking by 5 per second
}
