#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {

// A particle system on the scene graph, loaded from a property-list particle
// file ("particles/flower_7.plist"). A file that is missing or malformed is
// reported and replaced by a small plain burst, so the screen still shows
// something. With auto-remove on, the system leaves its parent once its
// emission is over and its last particle has gone. resetSystem() starts it
// again from the beginning without allocating (for pools).
class ParticleSystem : public Node {
 public:
  static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
  static std::shared_ptr<ParticleSystem> createWithConfig(const ParticleConfig& config, TexturePtr texture = nullptr);
  explicit ParticleSystem(const ParticleConfig& config);

  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  void resetSystem();
  void stopSystem();
  bool isActive() const { return emitter_.isActive(); }
  bool isFinished() const { return emitter_.isFinished(); }
  int getParticleCount() const { return emitter_.particleCount(); }
  const ParticleEmitter& emitter() const { return emitter_; }
  // True when the file could not be used and the plain burst stands in.
  bool isFallback() const { return fallback_; }
  const std::string& getFile() const { return file_; }

  void setTexture(TexturePtr texture) { texture_ = std::move(texture); }
  const TexturePtr& getTexture() const { return texture_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }

  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& transform) override;

  // The soft round dot used when a file names no usable image.
  static TexturePtr defaultTexture();
  static ParticleConfig fallbackConfig();

 protected:
  void handleEnter() override;

 private:
  ParticleEmitter emitter_;
  TexturePtr texture_;
  BlendFunc blend_;
  bool autoRemove_ = false;
  bool fallback_ = false;
  std::string file_;
  // Vertex buffers of the last draw, kept to avoid allocating every frame.
  std::vector<Vec2> points_, uvs_;
  std::vector<Color4B> colors_;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace engine
