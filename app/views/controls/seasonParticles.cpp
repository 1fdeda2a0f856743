/*
 * Runs a repeating sequence in which one particle node at a time hangs in the top area. A Sequence
 * object, shared with the timer callback, carries the area, the node on screen and the season to
 * show next. The first step is run directly by the setup and the later ones by the timer, through
 * the same function.
 */
#include "app/views/controls/seasonParticles.h"

#include <memory>

#include "app/configs/kvq.h"
#include "app/model/screens/mSeasonCycle.h"
#include "app/views/kit/qvui.h"
#include "engine/particles/ParticleSystem.h"

namespace seasonParticles {

namespace {

// The sequence of one top-area build.
struct Sequence {
  std::weak_ptr<engine::Node> area;
  std::weak_ptr<engine::Node> shown;
  int season = 1;
};

// The new node gets the current season as its tag before seq.season moves on, so shownSeason
// reports what is on screen and not what comes next.
void _co_showNextParticle(Sequence& seq) {
  auto area = seq.area.lock();
  if (!area) return;
  if (auto previous = seq.shown.lock()) previous->removeFromParent();
  auto particle = engine::ParticleSystem::create(mSeasonCycle::plist(seq.season));
  particle->setName(kNodeName);
  particle->setTag(seq.season);
  qv::ui::addToRelAp(particle, area.get(), kvq::AP_TC, kvq::AP_BC);
  seq.shown = particle;
  seq.season = mSeasonCycle::next(seq.season);
}

}  // namespace

void _setupParticles(engine::Node* topArea, scheduler::Handle& hParticle1) {
  // The old timer goes first, even when topArea is null; the handle is then left at 0.
  if (hParticle1) scheduler::unscheduleGlobal(hParticle1);
  hParticle1 = 0;
  if (!topArea) return;
  auto seq = std::make_shared<Sequence>();
  seq->area = topArea->shared_from_this();
  seq->season = mSeasonCycle::drawStart();
  _co_showNextParticle(*seq);
  hParticle1 = scheduler::scheduleGlobal([seq](float) { _co_showNextParticle(*seq); }, mSeasonCycle::kInterval);
}

int shownSeason(const engine::Node* topArea) {
  if (!topArea) return 0;
  const engine::Node* node = topArea->getChildByName(kNodeName);
  return node ? node->getTag() : 0;
}

}  // namespace seasonParticles
