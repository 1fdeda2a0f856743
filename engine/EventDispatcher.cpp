/*
 * Keeps listeners in lists by event key and walks the matching list for each event. Registration
 * records a listener in byId_ at once, but while dispatching_ is above zero its place in lists_
 * waits in pending_; removal then only clears registered_, and the outermost dispatch settles both
 * as it ends. Raw touches pass through touches_, which drops repeated starts and moves without a
 * start, and each touch listener remembers the ids it claimed. A wheel turn first looks for the
 * topmost swallowing node, so that scene-graph listeners beneath it stay quiet unless they sit on
 * one of its ancestors.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {

EventDispatcher::EventDispatcher() { touches_.reserve(4); }
EventDispatcher::~EventDispatcher() = default;

// Returns 0 for null and the existing id for a listener that is already registered, so adding
// twice changes nothing.
int EventDispatcher::registerListener(const std::shared_ptr<EventListener>& listener) {
  if (!listener) return 0;
  if (listener->registered_) return listener->id_;
  listener->id_ = nextId_++;
  listener->registered_ = true;
  listener->addedOrder_ = ++addCounter_;
  byId_[listener->id_] = listener;
  // Inserting now could shift the entries a running dispatch walks by index, so the newcomer waits
  // for flushPending. It is already in byId_ and can be found or removed by id meanwhile.
  if (dispatching_ > 0) {
    pending_.push_back(listener);
  } else {
    insert(listener);
  }
  return listener->id_;
}

int EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                                       int fixedPriority) {
  if (!listener || listener->registered_) return listener ? listener->id_ : 0;
  // insert chooses the list by node_, so a listener that was tied to a node earlier must lose it
  // here.
  listener->node_ = nullptr;
  listener->fixedPriority_ = fixedPriority;
  return registerListener(listener);
}

int EventDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                                            Node* node) {
  if (!listener || !node || listener->registered_) return listener ? listener->id_ : 0;
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  return registerListener(listener);
}

int EventDispatcher::addCustomEventListener(const std::string& eventName, EventListenerCustom::Callback callback) {
  // Priority 1 puts the callback after the scene-graph listeners and after fixed priorities of 0
  // and below.
  return addEventListenerWithFixedPriority(EventListenerCustom::create(eventName, std::move(callback)), 1);
}

void EventDispatcher::insert(const std::shared_ptr<EventListener>& listener) {
  ListenerList& list = lists_[listener->key_];
  if (listener->node_) {
    list.sceneGraph.push_back(listener);
    return;
  }
  // upper_bound places a listener behind those of equal priority, which keeps registration order:
  // adding 1 to -1, 1, 1, 5 inserts it just before the 5.
  auto pos = std::upper_bound(list.fixed.begin(), list.fixed.end(), listener->fixedPriority_,
                              [](int p, const std::shared_ptr<EventListener>& l) { return p < l->fixedPriority_; });
  list.fixed.insert(pos, listener);
}

// Only marks the listener while a dispatch is running; the lists still hold it until purge, and
// forEachListener skips it by its cleared flag.
void EventDispatcher::unregister(EventListener& listener) {
  if (!listener.registered_) return;
  listener.registered_ = false;
  needsPurge_ = true;
  byId_.erase(listener.id_);
  if (dispatching_ == 0) purge();
}

void EventDispatcher::removeEventListener(int id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  // byId_ and the lists may hold the last references, so this copy keeps the listener alive until
  // unregister returns.
  std::shared_ptr<EventListener> keep = it->second;
  unregister(*keep);
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListener>& listener) {
  if (listener) removeEventListener(listener->id_);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  // Ids are collected first because each removal erases from byId_, which would invalidate the
  // iterator of a loop over it.
  std::vector<int> ids;
  for (auto& [id, l] : byId_) {
    if (l->type_ == EventListener::Type::Custom && l->key_ == eventName) ids.push_back(id);
  }
  for (int id : ids) removeEventListener(id);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  std::vector<int> ids;
  for (auto& [id, l] : byId_) {
    if (l->node_ == node) ids.push_back(id);
  }
  for (int id : ids) removeEventListener(id);
  // Dropping the pointer also keeps a later node at the same address from starting out paused.
  pausedNodes_.erase(std::remove(pausedNodes_.begin(), pausedNodes_.end(), node), pausedNodes_.end());
  if (recursive) {
    for (const auto& child : node->getChildren()) removeEventListenersForTarget(child.get(), true);
  }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
  std::vector<int> ids;
  for (auto& [id, l] : byId_) {
    if (l->type_ == type) ids.push_back(id);
  }
  for (int id : ids) removeEventListener(id);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<int> ids;
  for (auto& [id, l] : byId_) ids.push_back(id);
  for (int id : ids) removeEventListener(id);
  pausedNodes_.clear();
  // Fingers still down are forgotten, so their later moves and ends are ignored until they begin
  // again.
  touches_.clear();
  touchBlocked_ = false;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  // Pauses do not nest: a node paused twice is listed once, and a single resume frees it.
  if (std::find(pausedNodes_.begin(), pausedNodes_.end(), node) == pausedNodes_.end()) pausedNodes_.push_back(node);
  if (recursive) {
    for (const auto& child : node->getChildren()) pauseEventListenersForTarget(child.get(), true);
  }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  pausedNodes_.erase(std::remove(pausedNodes_.begin(), pausedNodes_.end(), node), pausedNodes_.end());
  if (recursive) {
    for (const auto& child : node->getChildren()) resumeEventListenersForTarget(child.get(), true);
  }
}

// Looks through byId_, so pending, paused and disabled listeners count too.
bool EventDispatcher::hasEventListener(const std::string& key) const {
  for (const auto& [id, l] : byId_) {
    if (l->key_ == key) return true;
  }
  return false;
}

std::shared_ptr<EventListener> EventDispatcher::getListener(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Fixed-priority listeners have no node and are never paused. A node that is not running silences
// its listeners even without an entry in pausedNodes_.
bool EventDispatcher::isPausedNow(const EventListener& l) const {
  if (!l.node_) return false;
  if (!l.node_->isRunning()) return true;
  return std::find(pausedNodes_.begin(), pausedNodes_.end(), l.node_) != pausedNodes_.end();
}

// Must run only when no dispatch is active: erasing shifts the indexes forEachListener uses and
// may destroy the list it refers to.
void EventDispatcher::purge() {
  auto gone = [](const std::shared_ptr<EventListener>& l) { return !l->registered_; };
  for (auto it = lists_.begin(); it != lists_.end();) {
    auto& list = it->second;
    list.fixed.erase(std::remove_if(list.fixed.begin(), list.fixed.end(), gone), list.fixed.end());
    list.sceneGraph.erase(std::remove_if(list.sceneGraph.begin(), list.sceneGraph.end(), gone), list.sceneGraph.end());
    if (list.fixed.empty() && list.sceneGraph.empty()) {
      it = lists_.erase(it);
    } else {
      ++it;
    }
  }
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), gone), pending_.end());
  needsPurge_ = false;
}

void EventDispatcher::flushPending() {
  if (dispatching_ > 0) return;
  if (!pending_.empty()) {
    auto added = std::move(pending_);
    pending_.clear();
    for (auto& l : added) {
      // A listener removed before its first dispatch is still in the moved vector but no longer
      // registered, so it is dropped here.
      if (l->registered_) insert(l);
    }
  }
  if (needsPurge_) purge();
}

template <class F>
void EventDispatcher::forEachListener(const std::string& key, Event& event, F&& call) {
  auto it = lists_.find(key);
  if (it == lists_.end()) return;
  ++dispatching_;
  ListenerList& list = it->second;
  if (!list.sceneGraph.empty()) {
    // Visit orders must be current before the sort, which puts the highest, the node drawn last
    // and so on top, first.
    Director::getInstance()->refreshVisitOrder();
    std::sort(list.sceneGraph.begin(), list.sceneGraph.end(),
              [](const std::shared_ptr<EventListener>& a, const std::shared_ptr<EventListener>& b) {
                return a->node_->getVisitOrder() > b->node_->getVisitOrder();
              });
  }
  auto visit = [&](const std::shared_ptr<EventListener>& l) {
    // Checked just before each call, since an earlier callback in the same dispatch may have
    // removed, disabled or paused this listener.
    if (!l->registered_ || !l->enabled_ || isPausedNow(*l)) return false;
    event.setCurrentTarget(l->node_);
    call(*l);
    event.setCurrentTarget(nullptr);
    return event.isStopped();
  };
  // Index loops: lists never grow during a dispatch (additions are pending)
  // and removals only unregister.
  const std::size_t nFixed = list.fixed.size();
  std::size_t i = 0;
  bool stop = false;
  for (; i < nFixed && !stop; ++i) {
    // i stays at the first priority of 0 or more and the last loop resumes there: with -5, -1, 0,
    // 3 this loop calls two, then the scene graph runs, then 0 and 3.
    if (list.fixed[i]->fixedPriority_ >= 0) break;
    std::shared_ptr<EventListener> l = list.fixed[i];
    stop = visit(l);
  }
  for (std::size_t j = 0; j < list.sceneGraph.size() && !stop; ++j) {
    std::shared_ptr<EventListener> l = list.sceneGraph[j];
    stop = visit(l);
  }
  for (; i < nFixed && !stop; ++i) {
    std::shared_ptr<EventListener> l = list.fixed[i];
    stop = visit(l);
  }
  --dispatching_;
  // In a nested dispatch the counter is still above zero here, so flushPending returns and leaves
  // the work to the outermost one.
  flushPending();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, std::any payload) {
  EventCustom event(eventName, std::move(payload));
  dispatchEvent(event);
}

void EventDispatcher::dispatchEvent(Event& event) {
  if (!enabled_) return;
  switch (event.getType()) {
    case Event::Type::Custom: {
      auto& custom = static_cast<EventCustom&>(event);
      forEachListener(custom.getEventName(), event, [&](EventListener& l) {
        auto& c = static_cast<EventListenerCustom&>(l);
        if (c.onEvent) c.onEvent(custom);
      });
      break;
    }
    case Event::Type::Keyboard: {
      auto& key = static_cast<EventKeyboard&>(event);
      forEachListener(EventListenerKeyboard::kKey, event, [&](EventListener& l) {
        auto& k = static_cast<EventListenerKeyboard&>(l);
        auto& cb = key.isPressed() ? k.onKeyPressed : k.onKeyReleased;
        if (cb) cb(key.getKeyCode(), &event);
      });
      break;
    }
    case Event::Type::Mouse: {
      auto& mouse = static_cast<EventMouse&>(event);
      // The local copy survives a callback that calls handleScroll again, which would clear
      // scrollCover_.
      Node* cover = scrollCover_;
      forEachListener(EventListenerMouse::kKey, event, [&](EventListener& l) {
        // With a cover at visit order 20, a listener at 12 is skipped unless its node is the cover
        // or one of its ancestors, so a list still scrolls when the mouse is over a button inside
        // it.
        if (cover && l.node_ && l.node_->getVisitOrder() < cover->getVisitOrder()) {
          bool ancestor = false;
          for (Node* n = cover; n && !ancestor; n = n->getParent()) ancestor = n == l.node_;
          if (!ancestor) return;
        }
        auto& m = static_cast<EventListenerMouse&>(l);
        if (m.onMouseScroll) m.onMouseScroll(&mouse);
      });
      break;
    }
    case Event::Type::Touch: {
      auto& touchEvent = static_cast<EventTouch&>(event);
      Touch* touch = touchEvent.getTouch();
      const int id = touch->getId();
      const auto code = touchEvent.getEventCode();
      // Only new touches are held back; moves and ends still reach the listeners that claimed the
      // touch earlier.
      if (touchBlocked_ && code == EventTouch::EventCode::Began) break;
      forEachListener(EventListenerTouchOneByOne::kKey, event, [&](EventListener& l) {
        auto& t = static_cast<EventListenerTouchOneByOne&>(l);
        if (code == EventTouch::EventCode::Began) {
          bool claimed = t.onTouchBegan ? t.onTouchBegan(touch, &event) : false;
          // A listener that removed itself inside onTouchBegan neither claims the touch nor
          // swallows it.
          if (claimed && t.registered_) {
            if (!t.hasClaimed(id)) t.claimed_.push_back(id);
            if (t.swallow_) event.stopPropagation();
          }
          return;
        }
        if (!t.hasClaimed(id)) return;
        if (code == EventTouch::EventCode::Moved) {
          if (t.onTouchMoved) t.onTouchMoved(touch, &event);
        } else {
          // The claim goes before the callback runs, so a new touch with the same id begun inside
          // the callback keeps its own claim.
          t.claimed_.erase(std::remove(t.claimed_.begin(), t.claimed_.end(), id), t.claimed_.end());
          auto& cb = code == EventTouch::EventCode::Ended ? t.onTouchEnded : t.onTouchCancelled;
          if (cb) cb(touch, &event);
        }
        if (t.swallow_) event.stopPropagation();
      });
      break;
    }
  }
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int id, Vec2 location) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.getId() == id; });
  if (code == EventTouch::EventCode::Began) {
    if (it != touches_.end()) return;  // already down
    touches_.emplace_back(id, location);
    it = touches_.end() - 1;
  } else {
    if (it == touches_.end()) return;  // never began
    it->moveTo(location);
  }
  // Listeners get a copy, because the entry is erased for a finished touch and callbacks may
  // change touches_ through further input. From (100, 200) to (110, 200), its delta is (10, 0).
  Touch touch = *it;
  if (code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled) {
    touches_.erase(it);
  }
  EventTouch event(code, &touch);
  dispatchEvent(event);
}

void EventDispatcher::handleTouchBegan(int id, Vec2 location) {
  dispatchTouch(EventTouch::EventCode::Began, id, location);
}
void EventDispatcher::handleTouchMoved(int id, Vec2 location) {
  dispatchTouch(EventTouch::EventCode::Moved, id, location);
}
void EventDispatcher::handleTouchEnded(int id, Vec2 location) {
  dispatchTouch(EventTouch::EventCode::Ended, id, location);
}
void EventDispatcher::handleTouchCancelled(int id, Vec2 location) {
  dispatchTouch(EventTouch::EventCode::Cancelled, id, location);
}

void EventDispatcher::handleKey(KeyCode key, bool pressed) {
  EventKeyboard event(key, pressed);
  dispatchEvent(event);
}

// Judges by the node's content rectangle without calling onTouchBegan. The list may be unsorted
// here, so the scan keeps the highest visit order found.
Node* EventDispatcher::swallowingNodeAt(Vec2 location) {
  auto it = lists_.find(EventListenerTouchOneByOne::kKey);
  if (it == lists_.end()) return nullptr;
  Director::getInstance()->refreshVisitOrder();
  Node* top = nullptr;
  for (const auto& l : it->second.sceneGraph) {
    if (!l->registered_ || !l->enabled_ || isPausedNow(*l)) continue;
    if (!static_cast<const EventListenerTouchOneByOne&>(*l).isSwallowTouches()) continue;
    Node* n = l->node_;
    if (!n->isVisibleInHierarchy() || (top && n->getVisitOrder() <= top->getVisitOrder())) continue;
    const Vec2 p = n->convertToNodeSpace(location);
    const Size& s = n->getContentSize();
    // Edges count as inside: in a 100 x 50 node the local point (100, 50) hits and (101, 50)
    // misses.
    if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) top = n;
  }
  return top;
}

void EventDispatcher::handleScroll(Vec2 location, Vec2 scroll) {
  if (!enabled_) return;
  // Set only for the span of this dispatch; a mouse event sent through dispatchEvent outside it
  // finds no cover and is not filtered.
  scrollCover_ = swallowingNodeAt(location);
  EventMouse event(location, scroll);
  dispatchEvent(event);
  scrollCover_ = nullptr;
}

}  // namespace engine
