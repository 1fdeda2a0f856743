/*
 * Turns a property-list particle file into a ParticleConfig, refusing the file at the first bad
 * entry. parse walks the key and value pairs of the dictionary; text keys are stored directly, and
 * number keys go through parseNumber, then boundsOf, then a setter from a name table. The particle
 * count and the derived emission rate are settled after the walk, because keys may arrive in any
 * order.
 */
#include "engine/particles/ParticleConfig.h"

#include <charconv>
#include <cmath>

#include "engine/CheckedCast.h"

#include "engine/Log.h"
#include <functional>
#include <map>

#include <pugixml.hpp>

namespace engine {
namespace {

// Trims spaces, tabs and line breaks, then requires the remainder to be one finite number. Empty
// text is a failure, not zero.
bool parseNumber(const char* text, float& out) {
  std::string_view s(text);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character it cannot use, so "12px" succeeds with p short of the
  // end; isfinite turns away "inf" and "nan", which from_chars accepts.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// The bounds of one field: [low, high].
struct Bounds {
  float low, high;
};

// Names not listed fall to the last line, which also covers duration, angles, colours, speeds and
// radii.
Bounds boundsOf(const std::string& name) {
  using C = ParticleConfig;
  if (name == "maxParticles") return {1, static_cast<float>(C::kMaxParticles)};
  if (name == "startParticleSize") return {0, C::kMaxSize};
  if (name == "finishParticleSize") return {-1, C::kMaxSize};  // -1: the start size
  if (name == "startParticleSizeVariance" || name == "finishParticleSizeVariance") return {0, C::kMaxSize};
  if (name == "particleLifespan" || name == "particleLifespanVariance") return {0, C::kMaxLife};
  if (name == "emissionRate") return {0, C::kMaxEmissionRate};
  if (name == "blendFuncSource" || name == "blendFuncDestination") return {0, 65535};
  if (name == "emitterType" || name == "positionType") return {0, 2};
  return {-C::kMaxMagnitude, C::kMaxMagnitude};
}

}  // namespace

// On failure the message goes to the log and, when error is given, to the caller; on success error
// is left untouched.
std::optional<ParticleConfig> ParticleConfig::parse(std::string_view xml, const std::string& origin,
                                                    std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<ParticleConfig> {
    std::string msg = "Particle: " + origin + ": " + why;
    log::error(msg);
    if (error) *error = msg;
    return std::nullopt;
  };

  pugi::xml_document doc;
  auto res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!res) return fail(std::string("not XML: ") + res.description());
  // child on an empty node gives another empty node, so one test covers a missing plist as well as
  // a missing dict.
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) return fail("no plist dictionary");

  ParticleConfig c;
  // Tells an explicit rate of 0, which is kept, from an absent one, which is derived at the end.
  bool sawEmissionRate = false;
  // Each setter writes into c by reference and runs after the bounds check. emitterType picks
  // Radius for exactly 1, so 0 and 2 both give Gravity. A maxParticles that cannot be cast becomes
  // 0, which the check after the loop refuses.
  std::map<std::string, std::function<void(float)>> numbers = {
      {"maxParticles", [&](float v) { c.maxParticles = checkedCast<int>(v).value_or(0); }},
      {"duration", [&](float v) { c.duration = v; }},
      {"emissionRate",
       [&](float v) {
         c.emissionRate = v;
         sawEmissionRate = true;
       }},
      {"particleLifespan", [&](float v) { c.life = v; }},
      {"particleLifespanVariance", [&](float v) { c.lifeVar = v; }},
      {"angle", [&](float v) { c.angle = v; }},
      {"angleVariance", [&](float v) { c.angleVar = v; }},
      {"startColorRed", [&](float v) { c.startColor.r = v; }},
      {"startColorGreen", [&](float v) { c.startColor.g = v; }},
      {"startColorBlue", [&](float v) { c.startColor.b = v; }},
      {"startColorAlpha", [&](float v) { c.startColor.a = v; }},
      {"startColorVarianceRed", [&](float v) { c.startColorVar.r = v; }},
      {"startColorVarianceGreen", [&](float v) { c.startColorVar.g = v; }},
      {"startColorVarianceBlue", [&](float v) { c.startColorVar.b = v; }},
      {"startColorVarianceAlpha", [&](float v) { c.startColorVar.a = v; }},
      {"finishColorRed", [&](float v) { c.endColor.r = v; }},
      {"finishColorGreen", [&](float v) { c.endColor.g = v; }},
      {"finishColorBlue", [&](float v) { c.endColor.b = v; }},
      {"finishColorAlpha", [&](float v) { c.endColor.a = v; }},
      {"finishColorVarianceRed", [&](float v) { c.endColorVar.r = v; }},
      {"finishColorVarianceGreen", [&](float v) { c.endColorVar.g = v; }},
      {"finishColorVarianceBlue", [&](float v) { c.endColorVar.b = v; }},
      {"finishColorVarianceAlpha", [&](float v) { c.endColorVar.a = v; }},
      {"startParticleSize", [&](float v) { c.startSize = v; }},
      {"startParticleSizeVariance", [&](float v) { c.startSizeVar = v; }},
      {"finishParticleSize", [&](float v) { c.endSize = v; }},
      {"finishParticleSizeVariance", [&](float v) { c.endSizeVar = v; }},
      {"rotationStart", [&](float v) { c.startSpin = v; }},
      {"rotationStartVariance", [&](float v) { c.startSpinVar = v; }},
      {"rotationEnd", [&](float v) { c.endSpin = v; }},
      {"rotationEndVariance", [&](float v) { c.endSpinVar = v; }},
      {"sourcePositionx", [&](float v) { c.sourceX = v; }},
      {"sourcePositiony", [&](float v) { c.sourceY = v; }},
      {"sourcePositionVariancex", [&](float v) { c.posVarX = v; }},
      {"sourcePositionVariancey", [&](float v) { c.posVarY = v; }},
      {"blendFuncSource", [&](float v) { c.blendSrc = checkedCast<int>(v).value_or(c.blendSrc); }},
      {"blendFuncDestination", [&](float v) { c.blendDst = checkedCast<int>(v).value_or(c.blendDst); }},
      {"emitterType", [&](float v) { c.mode = v == 1 ? Mode::Radius : Mode::Gravity; }},
      {"positionType",
       [&](float v) {
         int t = checkedCast<int>(v).value_or(0);
         c.positionType = t == 1 ? PositionType::Relative : t == 2 ? PositionType::Grouped : PositionType::Free;
       }},
      {"gravityx", [&](float v) { c.gravityX = v; }},
      {"gravityy", [&](float v) { c.gravityY = v; }},
      {"speed", [&](float v) { c.speed = v; }},
      {"speedVariance", [&](float v) { c.speedVar = v; }},
      {"radialAcceleration", [&](float v) { c.radialAccel = v; }},
      {"radialAccelVariance", [&](float v) { c.radialAccelVar = v; }},
      {"tangentialAcceleration", [&](float v) { c.tangentialAccel = v; }},
      {"tangentialAccelVariance", [&](float v) { c.tangentialAccelVar = v; }},
      {"rotationIsDir", [&](float v) { c.rotationIsDir = v != 0; }},
      {"maxRadius", [&](float v) { c.startRadius = v; }},
      {"maxRadiusVariance", [&](float v) { c.startRadiusVar = v; }},
      {"minRadius", [&](float v) { c.endRadius = v; }},
      {"minRadiusVariance", [&](float v) { c.endRadiusVar = v; }},
      {"rotatePerSecond", [&](float v) { c.rotatePerSecond = v; }},
      {"rotatePerSecondVariance", [&](float v) { c.rotatePerSecondVar = v; }},
  };

  // Keys and values are siblings in turn: next_sibling() gives the value, next_sibling("key")
  // steps over it to the next key. A repeated key overwrites the earlier value, and an unknown key
  // is skipped with its value unread.
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    pugi::xml_node value = key.next_sibling();
    if (!value) return fail(std::string("key without value: ") + key.text().get());
    std::string name = key.text().get();
    std::string kind = value.name();
    if (name == "textureFileName") {
      c.textureFileName = value.text().get();
    } else if (name == "textureImageData") {
      c.textureImageData = value.text().get();
    } else if (auto it = numbers.find(name); it != numbers.end()) {
      float v = 0;
      // Plist booleans carry their value in the element name and have no text, so they are handled
      // before parseNumber.
      if (kind == "true")
        v = 1;
      else if (kind == "false")
        v = 0;
      else if (!parseNumber(value.text().get(), v))
        return fail("bad number for " + name);
      // Both bounds are inclusive: finishParticleSize -1 passes and -1.5 is refused. NaN would
      // slip through these comparisons, so it has to be rejected by parseNumber first.
      const Bounds b = boundsOf(name);
      if (v < b.low || v > b.high) {
        return fail(name + " out of bounds [" + std::to_string(b.low) + ", " + std::to_string(b.high) +
                    "]: " + value.text().get());
      }
      it->second(v);
    }
  }
  // Also catches an absent key, since the default is 0.
  if (c.maxParticles <= 0) return fail("maxParticles missing or not positive");
  // With 100 particles and a life of 2 the rate is 50 per second; a life of 0 gives 0 instead of a
  // division by zero.
  if (!sawEmissionRate) c.emissionRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0;
  return c;
}

}  // namespace engine
