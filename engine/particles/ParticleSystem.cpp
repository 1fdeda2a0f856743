/*
 * Puts a ParticleEmitter on the scene graph: a property-list file becomes a config and a texture,
 * update feeds the emitter the node's world position, and draw turns the living particles into one
 * batch of textured triangles. Loading gives way step by step, from the named image to embedded
 * data to a built-in dot, and from an unusable file to a fixed small burst. The update scheduled
 * on entry drives both the simulation and the auto-removal.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// Collects six bits per character and hands out a byte as soon as eight are there; bits is the
// number of collected bits less eight. For "TWFu" the values 19 and 22 make 1238 with bits at 4,
// and 1238 >> 4 is 77, the first byte. Bits that overflow out of val have been used already.
std::vector<std::uint8_t> base64Decode(const std::string& in) {
  static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> out;
  unsigned val = 0;
  int bits = -8;
  for (char c : in) {
    auto pos = chars.find(c);
    if (pos == std::string::npos) continue;  // whitespace, padding
    val = (val << 6) | static_cast<unsigned>(pos);
    bits += 6;
    if (bits >= 0) {
      out.push_back(static_cast<std::uint8_t>((val >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Tries the image beside the plist, then the bare name, then the embedded data. An image that
// exists but fails to load falls through to the next choice; null leaves the default to the
// caller.
TexturePtr loadTexture(const ParticleConfig& c, const std::string& plist) {
  auto* cache = TextureCache::getInstance();
  auto* files = FileUtils::getInstance();
  if (!c.textureFileName.empty()) {
    std::string beside = folderOf(plist) + c.textureFileName;
    if (files->isFileExist(beside))
      if (auto t = cache->addImage(beside)) return t;
    if (files->isFileExist(c.textureFileName))
      if (auto t = cache->addImage(c.textureFileName)) return t;
  }
  if (!c.textureImageData.empty()) {
    auto bytes = base64Decode(c.textureImageData);
    if (bytes.size() > 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
      log::warn("Particle: " + plist + ": compressed embedded image is not read here; using the plain dot");
    } else if (auto t = Texture2D::createWithData(bytes.data(), bytes.size())) {
      return t;
    }
  }
  return nullptr;
}

}  // namespace

TexturePtr ParticleSystem::defaultTexture() {
  // Runs once; the result is kept for every later call, even a null one after a failed surface
  // creation.
  static TexturePtr dot = [] {
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return TexturePtr();
    SDL_LockSurface(s);
    for (int y = 0; y < n; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f - n / 2.f) / (n / 2.f), dy = (y + 0.5f - n / 2.f) / (n / 2.f);
        // Squared below for a soft edge: halfway out a is 0.5, which gives an alpha of 63.
        float a = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
        Uint8* p = row + x * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<Uint8>(a * a * 255);
      }
    }
    SDL_UnlockSurface(s);
    return Texture2D::createWithSurface(s, "__particle_dot");
  }();
  return dot;
}

ParticleConfig ParticleSystem::fallbackConfig() {
  ParticleConfig c;
  // 24 a second for 0.5 s makes 12, so the pool just holds the whole burst.
  c.maxParticles = 12;
  c.duration = 0.5f;
  c.life = 0.8f;
  c.emissionRate = 24;
  c.angle = 90;
  c.angleVar = 180;
  c.speed = 60;
  c.startSize = 14;
  c.endSize = 2;
  c.startColor = {1, 1, 1, 1};
  c.endColor = {1, 1, 1, 0};
  return c;
}

ParticleSystem::ParticleSystem(const ParticleConfig& config) : emitter_(config) {
  blend_ = BlendFunc{static_cast<unsigned>(config.blendSrc), static_cast<unsigned>(config.blendDst)};
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // The draw buffers take the most particles at once, so drawing a growing
  // emission never allocates.
  const std::size_t most = static_cast<std::size_t>(std::max(0, config.maxParticles)) * 6;
  points_.reserve(most);
  uvs_.reserve(most);
  colors_.reserve(most);
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config, TexturePtr texture) {
  auto p = std::make_shared<ParticleSystem>(config);
  // The constructor leaves texture_ empty, and draw shows nothing without one.
  p->texture_ = texture ? std::move(texture) : defaultTexture();
  return p;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
  auto text = FileUtils::getInstance()->getStringFromFile(plistFile);
  std::optional<ParticleConfig> config;
  if (!text)
    log::error("Particle: file not found: " + plistFile);
  else
    config = ParticleConfig::parse(*text, plistFile);
  if (!config) {
    auto p = createWithConfig(fallbackConfig());
    p->fallback_ = true;
    p->file_ = plistFile;
    return p;
  }
  // The resolved path, so that the image is sought in the folder the plist was found in.
  std::string full = FileUtils::getInstance()->fullPathForFilename(plistFile);
  TexturePtr tex = loadTexture(*config, full.empty() ? plistFile : full);
  if (!tex) log::warn("Particle: " + plistFile + ": no usable image; using the plain dot");
  auto p = createWithConfig(*config, tex);
  p->file_ = plistFile;
  return p;
}

void ParticleSystem::handleEnter() {
  Node::handleEnter();
  // Again on every entry: removing with cleanup (as the auto-remove does)
  // cancels the update, and a pooled system comes back for another run.
  scheduleUpdate();
}

void ParticleSystem::resetSystem() { emitter_.resetSystem(); }
void ParticleSystem::stopSystem() { emitter_.stopSystem(); }

void ParticleSystem::update(float dt) {
  Vec2 w = convertToWorldSpace(Vec2());
  emitter_.update(dt, w.x, w.y);
  markGraphChanged();
  if (autoRemove_ && emitter_.isFinished() && getParent()) {
    // Keeps this object alive until the function returns, since the parent may hold the last other
    // reference.
    auto self = getPtr();
    removeFromParent();
  }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
  int n = emitter_.particleCount();
  if (n == 0 || !texture_) return;
  const Particle* ps = emitter_.particles();
  bool free = emitter_.config().positionType == ParticleConfig::PositionType::Free;
  AffineTransform toNode;
  // Free particles stay at their place in the world when the node moves. They are brought back
  // into node space because transform goes to the renderer with the points: born at world x 100
  // with an offset of 5, a particle of a node now at 130, without scale or rotation, gets x = -25.
  if (free) toNode = getWorldToNodeTransform();
  float opacity = getDisplayedOpacity() / 255.f;
  constexpr float kDeg = 3.14159265358979f / 180.f;
  // Two triangles a particle, all in one call.
  const std::size_t count = static_cast<std::size_t>(n) * 6;
  points_.resize(count);
  uvs_.resize(count);
  colors_.resize(count);
  static const Vec2 kCorner[6] = {{-1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {1, -1}, {1, 1}};
  static const Vec2 kUv[6] = {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {1, 1}, {1, 0}};
  std::size_t v = 0;
  for (int i = 0; i < n; ++i) {
    const Particle& p = ps[i];
    Vec2 pos(p.x, p.y);
    if (free) pos = toNode.apply(Vec2(p.bornX + p.x, p.bornY + p.y));
    float h = p.size / 2;
    // Scaled by half the size here, as the corners lie at -1 and 1.
    float c = std::cos(p.rotation * kDeg) * h, s = std::sin(p.rotation * kDeg) * h;
    // The emitter keeps colours within 0 to 1, so the products fit a byte; the node's opacity
    // scales alpha alone.
    Color4B col(static_cast<std::uint8_t>(p.r * 255), static_cast<std::uint8_t>(p.g * 255),
                static_cast<std::uint8_t>(p.b * 255), static_cast<std::uint8_t>(p.a * opacity * 255));
    for (int k = 0; k < 6; ++k, ++v) {
      // Clockwise rotation, y up.
      const Vec2& q = kCorner[k];
      points_[v] = Vec2(pos.x + q.x * c + q.y * s, pos.y - q.x * s + q.y * c);
      uvs_[v] = kUv[k];
      colors_[v] = col;
    }
  }
  renderer.drawTexturedTriangles(*texture_, transform, points_.data(), uvs_.data(), colors_.data(),
                                 static_cast<int>(count), blend_);
}

}  // namespace engine
