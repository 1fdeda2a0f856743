/*
 * Keeps a tree of nodes with their placement, tint, drawing order and running state, and walks it
 * to draw. A parent owns its children through shared pointers, while parent_ is a plain pointer
 * cleared on detaching and when the parent dies. Local transforms are cached and rebuilt on
 * demand; displayed opacity and colour are pushed down the tree instead. Timers and actions live
 * in the director's managers, which enterTree resumes and exitTree pauses. Handlers may change the
 * tree while it is being walked, so the lifecycle methods hold references and check parent_ again.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {

std::uint64_t Node::s_graphVersion = 1;
// Grows with each insertion and each change of local order, and decides between siblings of equal
// local order.
std::uint64_t Node::s_arrivalCounter = 0;
// The number of live nodes whose global order is below zero; setGlobalZOrder and the destructor
// keep it exact.
int Node::s_negativeGlobalZ = 0;

Node::Node() { children_.reserve(4); }

// The managers know this node by its address, so its entries must go before the memory does. A
// child may be held elsewhere and outlive the parent, hence the cleared links. No exit or cleanup
// event is sent from here.
Node::~Node() {
  Director* d = Director::getInstance();
  d->getScheduler().unscheduleAllForTarget(this);
  d->getActionManager().removeAllActionsFromTarget(this);
  d->getEventDispatcher().removeEventListenersForTarget(this);
  for (auto& child : children_) child->parent_ = nullptr;
  if (globalZOrder_ < 0) --s_negativeGlobalZ;
  markGraphChanged();
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

// --- tree ---------------------------------------------------------------------

void Node::addChild(const Ptr& child) { addChild(child, child ? child->localZOrder_ : 0); }

// A node that already has a parent is refused and stays where it is; it must be removed there
// first. Null and the node itself are ignored.
void Node::addChild(const Ptr& child, int localZOrder) {
  if (!child || child.get() == this) return;
  if (child->parent_) {
    log::warn("addChild: the node already has a parent");
    return;
  }
  insertChild(child, localZOrder);
}

void Node::addChild(const Ptr& child, int localZOrder, int tag) {
  if (!child) return;
  // Set before the insertion, whose enter handlers may already look the child up by its tag.
  child->tag_ = tag;
  addChild(child, localZOrder);
}

void Node::addChild(const Ptr& child, int localZOrder, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  addChild(child, localZOrder);
}

// Links the child completely before any of its handlers run, so they see the parent, the order and
// the final tint.
void Node::insertChild(const Ptr& child, int z) {
  children_.push_back(child);
  child->parent_ = this;
  child->localZOrder_ = z;
  child->orderOfArrival_ = ++s_arrivalCounter;
  child->transformDirty_ = true;
  reorderDirty_ = true;
  markGraphChanged();
  // A parent that does not cascade passes the neutral factors, 255 and white, and the child then
  // shows its own values.
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
  if (running_) {
    child->enterTree();
    // The child's enter handler may have removed it again, so its parent is checked. Under a
    // parent whose transition is over, the child gets that event at once.
    if (transitionFinished_ && child->parent_ == this) child->enterTransitionFinishTree();
  }
}

// The index holds only on entry. Exit and cleanup run while the child is still linked, so their
// handlers can reach the parent; the link is cut last.
void Node::detachChild(std::size_t index, bool cleanup) {
  Ptr child = children_[index];  // keeps it alive through its exit
  if (running_ && child->running_) child->exitTree();
  if (cleanup) child->cleanup();
  // The exit handlers may have changed the children; find it again.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
  markGraphChanged();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      detachChild(i, cleanup);
      return;
    }
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // Walks a copy, since exit handlers may add or remove children. Those already gone are skipped,
  // and those added meanwhile stay.
  std::vector<Ptr> old = children_;
  for (const auto& child : old) {
    if (child->parent_ == this) removeChild(child.get(), cleanup);
  }
}

// The parent may hold the last reference, in which case this node is destroyed by the time the
// call returns.
void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  // The invalid tag finds nothing, even if a child carries it.
  if (tag == kInvalidTag) return nullptr;
  for (const auto& c : children_) {
    if (c->tag_ == tag) return c.get();
  }
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

// Lists a match before the matches below it, sibling by sibling. Unlike getChildByName, it accepts
// an empty name, which then matches unnamed nodes.
std::vector<Node*> Node::findAllByName(std::string_view name) const {
  std::vector<Node*> out;
  for (const auto& c : children_) {
    if (c->name_ == name) out.push_back(c.get());
    auto below = c->findAllByName(name);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

// Goes depth first, so a match deep under the first child is found before a direct second child of
// the same name.
Node* Node::findDescendantByName(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* n = c->findDescendantByName(name)) return n;
  }
  return nullptr;
}

Node* Node::findDescendantByTag(int tag) const {
  for (const auto& c : children_) {
    if (c->tag_ == tag) return c.get();
    if (Node* n = c->findDescendantByTag(tag)) return n;
  }
  return nullptr;
}

// Climbs to the root and gives null when that is not a Scene, as for a detached branch.
Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- order --------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
  // Setting the same value keeps the node's place. A real change takes a new arrival number, so a
  // node moved to 3 lands in front of those already at 3.
  if (z == localZOrder_) return;
  localZOrder_ = z;
  orderOfArrival_ = ++s_arrivalCounter;
  if (parent_) parent_->reorderDirty_ = true;
  markGraphChanged();
}

void Node::setGlobalZOrder(float z) {
  if (z == globalZOrder_) return;
  // Counts only crossings of zero: going from -1 to 2 subtracts one, from -1 to -2 changes
  // nothing.
  s_negativeGlobalZ += (z < 0 ? 1 : 0) - (globalZOrder_ < 0 ? 1 : 0);
  globalZOrder_ = z;
  markGraphChanged();
}

void Node::setOrderOfArrival(std::uint64_t order) {
  orderOfArrival_ = order;
  if (parent_) parent_->reorderDirty_ = true;
  markGraphChanged();
}

void Node::sortAllChildren() {
  if (!reorderDirty_) return;
  // std::sort does not preserve the order of equal elements, so the arrival number has to settle
  // ties.
  std::sort(children_.begin(), children_.end(), [](const Ptr& a, const Ptr& b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  reorderDirty_ = false;
}

// --- geometry -----------------------------------------------------------------

void Node::markTransformDirty() {
  // Descendants need no mark: each node caches only its own matrix, and world matrices are
  // multiplied afresh.
  transformDirty_ = true;
  markGraphChanged();
}

void Node::setPosition(Vec2 p) {
  if (p == position_) return;
  position_ = p;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 ap) {
  if (ap == anchorPoint_) return;
  anchorPoint_ = ap;
  markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == ignoreAnchor_) return;
  ignoreAnchor_ = ignore;
  markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  // The anchor in points depends on the size, so the matrix is stale even though the position has
  // not changed.
  markTransformDirty();
  onContentSizeChanged();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
  if (sx == scaleX_ && sy == scaleY_) return;
  scaleX_ = sx;
  scaleY_ = sy;
  markTransformDirty();
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  markTransformDirty();
}

// Scales, rotates about the anchor, then puts the anchor on the position. For a 100x50 node with a
// central anchor, scale 2 and position (200, 100), the anchor is (50, 25) and the origin lands on
// (100, 50).
const AffineTransform& Node::getNodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  Vec2 ap = getAnchorPointInPoints();
  Vec2 base = position_;
  // Adding the anchor back cancels its shift, so the unscaled, unrotated node has its bottom-left
  // corner on the position.
  if (ignoreAnchor_) base += ap;
  // Without rotation these stay exact, which keeps t.b and t.c at zero for code that tests for an
  // upright transform.
  float cr = 1.f, sr = 0.f;
  if (rotation_ != 0.f) {
    // Positive degrees turn clockwise with y up, the opposite of cos and sin, hence the minus.
    float r = -rotation_ * std::numbers::pi_v<float> / 180.f;
    cr = std::cos(r);
    sr = std::sin(r);
  }
  AffineTransform t;
  t.a = cr * scaleX_;
  t.b = sr * scaleX_;
  t.c = -sr * scaleY_;
  t.d = cr * scaleY_;
  t.tx = base.x - (t.a * ap.x + t.c * ap.y);
  t.ty = base.y - (t.b * ap.x + t.d * ap.y);
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor multiplies from the left, so a point passes through the nearest parent first and
  // the root last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// Measures from the anchor instead of the corner: the anchor's own world point gives (0, 0).
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getBoundingBoxWithChildren() const {
  Rect box = getBoundingBox();
  const AffineTransform& t = getNodeToParentTransform();
  for (const auto& c : children_) {
    if (!c->visible_) continue;
    // The recursive call answers in this node's space, so this node's transform must be applied
    // before the boxes can be joined. An invisible child is left out with all below it.
    Rect childBox = t.applyRect(c->getBoundingBoxWithChildren());
    box = box.unionWithRect(childBox);
  }
  return box;
}

// --- look ---------------------------------------------------------------------

void Node::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  markGraphChanged();
}

bool Node::isVisibleInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

void Node::setOpacity(std::uint8_t opacity) {
  opacity_ = opacity;
  std::uint8_t parentOpacity = 255;
  // Only a cascading parent dims its children; otherwise the factor is 255 and leaves the value as
  // it is.
  if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
  // Fractions of 255 multiply and round down: 128 under a parent at 128 shows as 64.
  auto shown = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
  bool changed = shown != displayedOpacity_;
  displayedOpacity_ = shown;
  if (changed) {
    markGraphChanged();
    onDisplayedColorChanged();
  }
  if (cascadeOpacity_) {
    for (auto& c : children_) c->updateDisplayedOpacity(displayedOpacity_);
  }
}

void Node::setCascadeOpacityEnabled(bool on) {
  if (on == cascadeOpacity_) return;
  cascadeOpacity_ = on;
  // Switching off hands the children 255, which frees them of the dimming they had taken from this
  // node.
  std::uint8_t pass = on ? displayedOpacity_ : 255;
  for (auto& c : children_) c->updateDisplayedOpacity(pass);
}

void Node::setColor(const Color3B& color) {
  color_ = color;
  // White is the colour that leaves the other factor unchanged, as 255 does for opacity.
  Color3B parentColor = Color3B::WHITE;
  if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
  updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parent) {
  Color3B shown{static_cast<std::uint8_t>(color_.r * parent.r / 255),
                static_cast<std::uint8_t>(color_.g * parent.g / 255),
                static_cast<std::uint8_t>(color_.b * parent.b / 255)};
  bool changed = !(shown == displayedColor_);
  displayedColor_ = shown;
  if (changed) {
    markGraphChanged();
    onDisplayedColorChanged();
  }
  if (cascadeColor_) {
    for (auto& c : children_) c->updateDisplayedColor(displayedColor_);
  }
}

void Node::setCascadeColorEnabled(bool on) {
  if (on == cascadeColor_) return;
  cascadeColor_ = on;
  Color3B pass = on ? displayedColor_ : Color3B::WHITE;
  for (auto& c : children_) c->updateDisplayedColor(pass);
}

// --- lifecycle ----------------------------------------------------------------

void Node::sendNodeEvent(std::string_view event) {
  if (eventHandler_) {
    // The handler may replace itself while it runs.
    std::shared_ptr<NodeEventHandler> h = eventHandler_;
    (*h)(event);
  }
}

void Node::handleEnter() { sendNodeEvent(kNodeEventEnter); }
void Node::handleEnterTransitionFinish() { sendNodeEvent(kNodeEventEnterTransitionFinish); }
void Node::handleExit() { sendNodeEvent(kNodeEventExit); }

// Enters the parent before its children. running_ is set before the handler, so children, actions
// and timers added there start live; the walk afterwards skips such a child because it is already
// running.
void Node::enterTree() {
  if (running_) return;
  // Holds a reference because the enter handler may remove this node from its owner.
  Ptr self = getPtr();
  running_ = true;
  transitionFinished_ = false;
  Director::getInstance()->getScheduler().resumeTarget(this);
  Director::getInstance()->getActionManager().resumeTarget(this);
  handleEnter();
  forEachChildSnapshot([this](const Ptr& c) {
    // A handler may have detached the child or taken this node out of the tree, so both are
    // checked before each step.
    if (c->parent_ == this && running_) c->enterTree();
  });
}

// Runs once per entry: the flag stays set until the node exits or enters again. A node that is not
// running ignores it.
void Node::enterTransitionFinishTree() {
  if (!running_ || transitionFinished_) return;
  Ptr self = getPtr();
  transitionFinished_ = true;
  handleEnterTransitionFinish();
  std::vector<Ptr> kids = children_;
  for (const auto& c : kids) {
    if (c->parent_ == this && running_) c->enterTransitionFinishTree();
  }
}

// The node's own handler runs first, then the children's, and running_ stays true until they are
// done. Timers and actions are paused, not removed, so a node detached without cleanup continues
// with them when added again.
void Node::exitTree() {
  if (!running_) return;
  Ptr self = getPtr();
  handleExit();
  forEachChildSnapshot([this](const Ptr& c) {
    if (c->parent_ == this) c->exitTree();
  });
  running_ = false;
  transitionFinished_ = false;
  Director::getInstance()->getScheduler().pauseTarget(this);
  Director::getInstance()->getActionManager().pauseTarget(this);
}

// Drops the actions and timers for good, before the handler is told, then does the same down the
// tree.
void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  sendNodeEvent(kNodeEventCleanup);
  for (auto& c : children_) c->cleanup();
}

// --- actions ------------------------------------------------------------------

Action* Node::runAction(ActionPtr action) {
  if (!action) return nullptr;
  // Read before the move empties the pointer. The caller only borrows the action, which now
  // belongs to the manager.
  Action* raw = action.get();
  // An action given to a node outside the running tree starts paused and waits for enterTree to
  // resume it.
  Director::getInstance()->getActionManager().addAction(std::move(action), this, !running_);
  return raw;
}

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
  Director::getInstance()->getActionManager().removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() { Director::getInstance()->getActionManager().removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const {
  return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
  return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---------------------------------------------------------------

int Node::schedule(Scheduler::Callback callback, float interval, unsigned times, float delay) {
  return Director::getInstance()->getScheduler().schedule(std::move(callback), this, interval, times, delay, !running_);
}

int Node::scheduleOnce(Scheduler::Callback callback, float delay) {
  return schedule(std::move(callback), 0.f, 1, delay);
}

void Node::unschedule(int handle) { Director::getInstance()->getScheduler().unschedule(handle); }

void Node::unscheduleAll() {
  Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
  // unscheduleAllForTarget has removed the update timer too; with the old handle kept,
  // scheduleUpdate would take it as still active and do nothing.
  updateHandle_ = 0;
}

void Node::scheduleUpdate() {
  if (updateHandle_) return;
  // The callback holds a bare this, which relies on the destructor unscheduling the node's timers.
  updateHandle_ = schedule([this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
  if (!updateHandle_) return;
  unschedule(updateHandle_);
  updateHandle_ = 0;
}

void Node::update(float) {}

// Stops this node alone, not its children, and leaves running_ as it is. Entering the tree again
// resumes timers and actions but not the event listeners.
void Node::pause() {
  Director::getInstance()->getScheduler().pauseTarget(this);
  Director::getInstance()->getActionManager().pauseTarget(this);
  Director::getInstance()->getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
  Director::getInstance()->getScheduler().resumeTarget(this);
  Director::getInstance()->getActionManager().resumeTarget(this);
  Director::getInstance()->getEventDispatcher().resumeEventListenersForTarget(this);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!visible_) return;
  // When the renderer takes over a node with a global order, the walk leaves it and its whole
  // subtree out here.
  if (globalZOrder_ != 0.f && renderer.deferLifted(this, parentTransform)) return;
  const AffineTransform world = parentTransform * getNodeToParentTransform();
  // Must come before the loops, which rely on the children with negative order standing first.
  sortAllChildren();
  const std::size_t n = children_.size();
  std::size_t i = 0;
  // Children below zero are drawn behind the node: with orders -1, 0 and 2, the first comes before
  // the node's own drawing and the other two after it.
  for (; i < n && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world);
  // While the renderer is collecting, only the node's own drawing is skipped; its children are
  // still visited, so nodes deeper down can be deferred.
  if (!renderer.isCollecting()) draw(renderer, world);
  for (; i < n; ++i) children_[i]->visit(renderer, world);
}

}  // namespace engine
