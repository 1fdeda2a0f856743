#pragma once

#include <optional>
#include <string>
#include <string_view>

// The description of a particle system as particle property-list files carry
// it: emitter kind (gravity or radius), rates, lives, colours, sizes, spins and
// the texture. Absent keys keep the defaults below.
namespace engine {

struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
  enum class Mode { Gravity = 0, Radius = 1 };
  enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

  Mode mode = Mode::Gravity;
  PositionType positionType = PositionType::Free;
  int maxParticles = 0;
  float duration = -1;     // seconds; -1 emits for ever
  float emissionRate = 0;  // per second; taken as maxParticles / life when the file gives none
  float life = 0, lifeVar = 0;
  float angle = 0, angleVar = 0;
  ParticleColor startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
  float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: same as start
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  float sourceX = 0, sourceY = 0, posVarX = 0, posVarY = 0;
  int blendSrc = 770, blendDst = 771;  // GL factors

  // Gravity mode.
  float gravityX = 0, gravityY = 0;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  bool rotationIsDir = false;

  // Radius mode.
  float startRadius = 0, startRadiusVar = 0, endRadius = -1, endRadiusVar = 0;  // endRadius -1: same as start
  float rotatePerSecond = 0, rotatePerSecondVar = 0;

  std::string textureFileName;
  std::string textureImageData;  // base64, as some files embed their image

  // What the game can use; a file asking for more is refused. Every other
  // number lies within +-kMaxMagnitude, and none may be "nan" or "inf".
  static constexpr int kMaxParticles = 10000;
  static constexpr float kMaxSize = 2048;            // points, start or end, with its variance
  static constexpr float kMaxLife = 600;             // seconds
  static constexpr float kMaxEmissionRate = 100000;  // per second
  static constexpr float kMaxMagnitude = 1e6f;

  // Parses the XML text of a property-list particle file. No value (and a
  // logged error naming `origin`) when the text is not a plist dictionary, a
  // number is malformed or out of its bounds, or the file gives no particles.
  static std::optional<ParticleConfig> parse(std::string_view xml, const std::string& origin = "particle file",
                                             std::string* error = nullptr);
};

}  // namespace engine
