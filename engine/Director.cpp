/*
 * Keeps the stack of scenes, advances the game one frame at a time and converts between frame
 * pixels and design points. Requests to run, replace, push or pop a scene only fill a single slot,
 * where a later one overwrites an earlier one; applyChange carries it out at the start of the next
 * tick. With a transition, the outgoing scene stays entered beside the new one until tick or
 * another change finishes it. refreshVisitOrder numbers the nodes of both in drawing order when
 * the scene graph's version has changed.
 */
#include "engine/Director.h"

#include <algorithm>
#include <tuple>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

struct VisitItem {
  float globalZ;
  std::uint64_t treeIndex;
  Node* node;
};

// Tree order of drawing: children below zero, the node, the other children.
void assignTreeOrder(Node* node, float inheritedZ, std::uint64_t& counter, std::vector<VisitItem>& items) {
  // The split below needs the children in order of local z, as the first loop stops at the first
  // one that is not negative. Children at -1, 0 and 2 give the order -1, the node, 0, 2.
  node->sortAllChildren();
  // Zero counts as not set: the node then takes the value of its nearest ancestor that has one.
  float z = node->getGlobalZOrder() != 0.f ? node->getGlobalZOrder() : inheritedZ;
  const auto& kids = node->getChildren();
  std::size_t i = 0;
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) assignTreeOrder(kids[i].get(), z, counter, items);
  items.push_back({z, ++counter, node});
  for (; i < kids.size(); ++i) assignTreeOrder(kids[i].get(), z, counter, items);
}

}  // namespace

Director* Director::getInstance() {
  // Never destroyed: nodes that outlive main still reach it from their
  // destructors.
  static Director* instance = new Director();
  return instance;
}

Director::Director() { setFrameSize(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight)); }

// --- scenes -------------------------------------------------------------------

void Director::runWithScene(ScenePtr scene) {
  if (!scene) return;
  if (!stack_.empty() || change_.kind != Change::Kind::None) {
    replaceScene(std::move(scene));
    return;
  }
  change_ = {Change::Kind::Run, std::move(scene), "", 0.f};
}

void Director::replaceScene(ScenePtr scene, const std::string& transition, float time) {
  if (!scene) return;
  auto kind = stack_.empty() && change_.kind == Change::Kind::None ? Change::Kind::Run : Change::Kind::Replace;
  change_ = {kind, std::move(scene), transition, time};
}

void Director::pushScene(ScenePtr scene, const std::string& transition, float time) {
  if (!scene) return;
  change_ = {stack_.empty() ? Change::Kind::Run : Change::Kind::Push, std::move(scene), transition, time};
}

void Director::popScene() { change_ = {Change::Kind::Pop, nullptr, "", 0.f}; }

void Director::popToRootScene() { change_ = {Change::Kind::PopToRoot, nullptr, "", 0.f}; }

Scene* Director::getRunningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

Scene* Director::getNextScene() const { return change_.scene.get(); }

void Director::applyChange() {
  if (change_.kind == Change::Kind::None) return;
  // The slot is emptied before any scene is called, so a request made while scenes enter or exit
  // is kept for the next tick.
  Change c = std::move(change_);
  change_ = {};
  if (transitionTime_ > 0) finishTransition();  // a change during a transition ends it first

  ScenePtr old = stack_.empty() ? nullptr : stack_.back();
  ScenePtr incoming;
  bool oldStays = false;
  switch (c.kind) {
    case Change::Kind::None: return;
    case Change::Kind::Run:
    case Change::Kind::Replace:
      incoming = c.scene;
      if (!stack_.empty()) stack_.pop_back();
      stack_.push_back(incoming);
      break;
    case Change::Kind::Push:
      incoming = c.scene;
      stack_.push_back(incoming);
      oldStays = true;
      break;
    case Change::Kind::Pop:
      // There is no scene to return to, so the last one is taken down here and end() is called.
      if (stack_.size() <= 1) {
        if (old) {
          stack_.clear();
          old->exitTree();
          old->cleanup();
        }
        end();
        return;
      }
      stack_.pop_back();
      incoming = stack_.back();
      break;
    case Change::Kind::PopToRoot:
      if (stack_.size() <= 1) return;
      // With root, a, b and top on the stack, this removes b and then a. They already exited when
      // another scene was pushed over them, so they need only cleanup; top and root take the
      // common path below.
      while (stack_.size() > 2) {
        ScenePtr mid = stack_[stack_.size() - 2];
        stack_.erase(stack_.end() - 2);
        mid->cleanup();
      }
      stack_.pop_back();
      incoming = stack_.back();
      break;
  }

  if (c.time > 0 && !c.transition.empty() && old) {
    outgoing_ = old;
    outgoingStays_ = oldStays;
    transitionKind_ = c.transition;
    transitionTime_ = c.time;
    transitionElapsed_ = 0;
    // The new scene enters now but is told that the transition is over only in finishTransition,
    // which also lets touches through again.
    eventDispatcher_.setTouchBlocked(true);
    incoming->enterTree();
    return;
  }
  // A scene that was pushed over exits without cleanup, because it enters again when the one above
  // it is popped.
  if (old) {
    old->exitTree();
    if (!oldStays) old->cleanup();
  }
  incoming->enterTree();
  incoming->enterTransitionFinishTree();
}

void Director::finishTransition() {
  ScenePtr out = std::move(outgoing_);
  outgoing_.reset();
  transitionTime_ = 0;
  transitionElapsed_ = 0;
  transitionKind_.clear();
  eventDispatcher_.setTouchBlocked(false);
  if (out) {
    out->exitTree();
    if (!outgoingStays_) out->cleanup();
  }
  if (Scene* running = getRunningScene()) running->enterTransitionFinishTree();
}

float Director::getTransitionProgress() const {
  if (transitionTime_ <= 0) return 1.f;
  return static_cast<float>(std::min(1.0, transitionElapsed_ / transitionTime_));
}

// --- frame --------------------------------------------------------------------

void Director::tick(float dt) {
  if (dt < 0) dt = 0;
  applyChange();
  TextureCache::getInstance()->processAsyncResults();
  scheduler_.update(dt);
  actionManager_.update(dt);
  if (transitionTime_ > 0) {
    transitionElapsed_ += dt;
    // The small margin ends the transition on the expected frame when a sum of float steps falls
    // just short of its length.
    if (transitionElapsed_ + 1e-6 >= transitionTime_) finishTransition();
  }
  totalTime_ += dt;
  ++frames_;
}

void Director::mainLoop(float dt) {
  tick(dt);
  drawScene();
}

void Director::drawScene() {
  if (renderer_) renderer_->render(*this);
}

void Director::refreshVisitOrder() {
  std::uint64_t version = Node::sceneGraphVersion();
  if (version == visitVersion_) return;
  visitVersion_ = version;
  static std::vector<VisitItem> items;
  items.clear();
  std::uint64_t counter = 0;
  if (outgoing_) assignTreeOrder(outgoing_.get(), 0.f, counter, items);
  if (Scene* s = getRunningScene()) assignTreeOrder(s, 0.f, counter, items);
  // The items are already in tree order, so sorting is needed only when some node has a global z.
  // Equal values keep tree order through treeIndex.
  bool lifted = std::any_of(items.begin(), items.end(), [](const VisitItem& v) { return v.globalZ != 0.f; });
  if (lifted) {
    std::sort(items.begin(), items.end(), [](const VisitItem& a, const VisitItem& b) {
      return std::tie(a.globalZ, a.treeIndex) < std::tie(b.globalZ, b.treeIndex);
    });
  }
  std::uint64_t rank = 0;
  for (auto& v : items) v.node->setVisitOrder(++rank);
}

// --- screen -------------------------------------------------------------------

void Director::setFrameSize(int width, int height, ResolutionPolicy policy) {
  if (width <= 0 || height <= 0) {
    log::warn("setFrameSize: ignoring an empty frame");
    return;
  }
  frameSize_ = Size(static_cast<float>(width), static_cast<float>(height));
  policy_ = policy;
  // The policy picks the side that keeps its design length, and the other follows from the scale.
  // At half the design height the scale is 0.5, so a frame 450 pixels wide is 900 points wide.
  if (policy == ResolutionPolicy::FixedHeight) {
    frameScale_ = frameSize_.height / kDesignHeight;
    winSize_ = Size(frameSize_.width / frameScale_, kDesignHeight);
  } else {
    frameScale_ = frameSize_.width / kDesignWidth;
    winSize_ = Size(kDesignWidth, frameSize_.height / frameScale_);
  }
  Node::markGraphChangedExternally();
}

// Pixels count y down from the top and points count it up from the bottom: at scale 0.5, pixel y
// 100 lies 200 points below the top.
Vec2 Director::convertToGL(Vec2 pixel) const {
  return {pixel.x / frameScale_, winSize_.height - pixel.y / frameScale_};
}

Vec2 Director::convertToUI(Vec2 point) const {
  return {point.x * frameScale_, (winSize_.height - point.y) * frameScale_};
}

// --- reset --------------------------------------------------------------------

void Director::reset() {
  change_ = {};
  if (outgoing_) {
    ScenePtr out = std::move(outgoing_);
    out->exitTree();
    out->cleanup();
  }
  transitionTime_ = 0;
  transitionElapsed_ = 0;
  transitionKind_.clear();
  while (!stack_.empty()) {
    ScenePtr s = stack_.back();
    stack_.pop_back();
    s->exitTree();
    s->cleanup();
  }
  // Cleared after the scenes are gone, so that anything their exit or cleanup scheduled goes too.
  scheduler_.unscheduleAll();
  actionManager_.removeAllActions();
  eventDispatcher_.removeAllEventListeners();
  eventDispatcher_.setEnabled(true);
  scheduler_.setTimeScale(1.f);
  totalTime_ = 0;
  frames_ = 0;
  ending_ = false;
  visitVersion_ = ~std::uint64_t{0};
  setFrameSize(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
}

}  // namespace engine
