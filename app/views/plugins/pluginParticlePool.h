#pragma once
// Gives a game scene a pool of reusable particle effects for merges.
//
// initParticlePool(count, name) makes an object pool and preloads count
// particle systems of "particles/NAME.plist" (name "flower_7" when none is
// given). Each particle removes itself from its parent when it has finished,
// and whenever it leaves the scene it goes back to the pool, which restarts
// it from its beginning for the next use. createParticle() hands one out
// (the pool makes a new one when none is free), detached and ready to run;
// the caller adds it to a node and places it. Unbinding clears the pool and
// releases every particle it holds; a particle that leaves later is left
// alone.

#include <memory>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "engine/particles/ParticleSystem.h"

class mObjectPool;

class pluginParticlePool : public Component {
 public:
  static constexpr const char* kName = "pluginParticlePool";
  static constexpr const char* kDefaultParticle = "flower_7";
  pluginParticlePool();
  ~pluginParticlePool() override;

  // count 0 when not given; an empty name means the default particle.
  void initParticlePool(int count, const std::string& particleName);
  // A particle from the pool. Without initParticlePool first, a pool of the
  // default particle is made (with a warning); after unbinding, nothing.
  std::shared_ptr<engine::ParticleSystem> createParticle();

  const std::string& particleName() const { return particleName_; }
  mObjectPool* pool() const { return pool_.get(); }

 protected:
  std::vector<std::string> _exportedMethods() override { return {"initParticlePool", "createParticle"}; }
  void onUnbind_() override;

 private:
  // Shared with the particles' exit handlers, which hold it weakly.
  struct Shared {
    std::shared_ptr<mObjectPool> pool;
    bool handingOut = false;
  };
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<mObjectPool> pool_;
  std::string particleName_ = kDefaultParticle;
};
