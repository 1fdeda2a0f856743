// Particle files are outside data: every number is bounded to what the game
// can draw, and a file that asks for more, or for "nan" or "inf", is refused
// with a log line naming the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/particles/ParticleConfig.h"

namespace {

// Wraps one field under test in a file that is otherwise acceptable, so that a refusal can be
// blamed on that field.
std::string plist(const std::string& key, const std::string& value) {
  std::string body = "<key>maxParticles</key><integer>20</integer><key>particleLifespan</key><real>1</real>";
  // When the particle count itself is under test, the default body goes, or the key would appear
  // twice with two values.
  if (key == "maxParticles") body.clear();
  body += "<key>" + key + "</key>" + value;
  return "<plist><dict>" + body + "</dict></plist>";
}

TEST(ParticleLimitsTest, FieldsBeyondWhatTheGameCanUseAreRefusedWithALogLine) {
  std::vector<std::string> logged;
  // The sink writes into a local vector by reference, so it must not stay installed after this
  // function ends.
  engine::log::setSink([&logged](engine::log::Level, const std::string& text) { logged.push_back(text); });
  struct Case {
    const char* key;
    const char* value;
  };
  // Some values are plain numbers that fit no target type: 3e38 is a valid float but far beyond an
  // int, 1e19 exceeds even 64 bits, and -3e9 is below the smallest 32-bit int. The -5 shows that a
  // variance may not be negative.
  const Case refused[] = {
      {"maxParticles", "<integer>2000000000</integer>"},
      {"maxParticles", "<real>1e8</real>"},
      {"maxParticles", "<real>3e38</real>"},
      {"startParticleSize", "<real>1e30</real>"},
      {"finishParticleSize", "<real>100000</real>"},
      {"startParticleSizeVariance", "<real>-5</real>"},
      {"particleLifespan", "<real>1e9</real>"},
      {"emissionRate", "<real>1e12</real>"},
      {"speed", "<real>nan</real>"},
      {"gravityx", "<real>inf</real>"},
      {"angle", "<real>-inf</real>"},
      {"sourcePositionx", "<real>1e20</real>"},
      {"blendFuncSource", "<real>1e19</real>"},
      {"positionType", "<real>-3e9</real>"},
  };
  for (const Case& c : refused) {
    // Emptied for each case, so the line found below belongs to this file.
    logged.clear();
    std::string error;
    EXPECT_FALSE(engine::ParticleConfig::parse(plist(c.key, c.value), "limits.plist", &error)) << c.key << c.value;
    // The error text has to name the field, while the last log line has to name the file.
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
    ASSERT_FALSE(logged.empty()) << c.key;
    EXPECT_NE(logged.back().find("limits.plist"), std::string::npos) << logged.back();
  }
  engine::log::setSink({});
}

TEST(ParticleLimitsTest, FieldsTheGameUsesStillLoad) {
  auto c = engine::ParticleConfig::parse(plist("startParticleSize", "<real>64</real>"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->startSize, 64);
  // A negative size is refused elsewhere, as with the variance of -5 above, but -1 has a meaning
  // of its own here and must load.
  c = engine::ParticleConfig::parse(plist("finishParticleSize", "<real>-1</real>"));
  ASSERT_TRUE(c) << "-1: the same as the start size";
  c = engine::ParticleConfig::parse(plist("maxParticles", "<integer>500</integer>"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->maxParticles, 500);
}

}  // namespace
