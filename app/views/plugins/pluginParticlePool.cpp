#include "app/views/plugins/pluginParticlePool.h"

#include "app/utilities/qvLog.h"
#include "app/views/kit/mObjectPool.h"
#include "app/views/kit/qvui.h"

pluginParticlePool::pluginParticlePool() {
  defineMethod("initParticlePool", this, &pluginParticlePool::initParticlePool);
  defineMethod("createParticle", this, &pluginParticlePool::createParticle);
}

pluginParticlePool::~pluginParticlePool() {
  if (pool_) pool_->clear();
}

QV_REGISTER_COMPONENT(pluginParticlePool)

void pluginParticlePool::initParticlePool(int count, const std::string& particleName) {
  if (pool_) pool_->clear();
  particleName_ = particleName.empty() ? kDefaultParticle : particleName;
  shared_ = std::make_shared<Shared>();
  std::weak_ptr<Shared> weak = shared_;
  const std::string name = particleName_;
  pool_ = mObjectPool::create(
      [weak, name](mObjectPool&, const mObjectPool::Args&) -> engine::Node::Ptr {
        auto particle = qv::ui::newParticle(name);
        if (!particle) return nullptr;
        particle->setAutoRemoveOnFinish(true);
        engine::Node* self = particle.get();
        particle->setNodeEventHandler([weak, self](std::string_view event) {
          if (event != engine::kNodeEventExit) return;
          auto shared = weak.lock();
          if (!shared || shared->handingOut || !shared->pool) return;
          // Only a particle out in the scene comes back; one that was already
          // given back (its old parent left the scene later) stays as it is.
          if (shared->pool->isInUse(self)) shared->pool->recycle(self);
        });
        return particle;
      },
      [](engine::Node& node) {
        if (auto* particle = dynamic_cast<engine::ParticleSystem*>(&node)) particle->resetSystem();
      });
  shared_->pool = pool_;
  pool_->preload(count < 0 ? 0 : count);
}

std::shared_ptr<engine::ParticleSystem> pluginParticlePool::createParticle() {
  if (!pool_) {
    qv::log::warn("pluginParticlePool - createParticle before initParticlePool, default pool made");
    initParticlePool(0, kDefaultParticle);
  }
  auto obj = pool_->createObj();
  if (!obj) return nullptr;
  // A particle given back while its parent left the scene may still hang on
  // that parent: detach it without handing it back again.
  if (obj->getParent()) {
    shared_->handingOut = true;
    obj->removeFromParent(true);
    shared_->handingOut = false;
  }
  return std::static_pointer_cast<engine::ParticleSystem>(obj);
}

void pluginParticlePool::onUnbind_() {
  if (pool_) pool_->clear();
}
