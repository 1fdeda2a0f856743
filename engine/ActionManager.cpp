/*
 * Keeps one live element per target, holding that node's actions in order, and steps them from
 * update. While update runs, elements_ must not grow or shrink: new targets wait in pending_, and
 * removals only empty a slot or mark an element dead. The end of update merges pending_ and purges
 * the leftovers; outside update, removals purge at once. Targets are raw pointers, so a node's
 * actions must be removed before it is destroyed.
 */
#include "engine/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/Node.h"

namespace engine {

ActionManager::ActionManager() {
  elements_.reserve(64);
  pending_.reserve(16);
}

ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) {
  for (auto* list : {&elements_, &pending_}) {
    for (Element& e : *list) {
      if (e.target == target && !e.dead) return &e;
    }
  }
  return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
  return const_cast<ActionManager*>(this)->find(target);
}

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
  if (!action || !target) return;
  Element* e = find(target);
  if (!e) {
    // Growing elements_ here would move the elements that a running update is walking through.
    auto& list = updating_ ? pending_ : elements_;
    list.emplace_back();
    e = &list.back();
    e->target = target;
    // The flag counts only for a new element; an action added to a known target follows that
    // target's current pause state.
    e->paused = paused;
  }
  e->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto* list : {&elements_, &pending_}) {
    for (Element& e : *list) {
      if (e.dead) continue;
      for (auto& a : e.actions) {
        if (a.get() == action) {
          // Moving the pointer out empties the slot without shifting the indices update relies on,
          // and keep holds the action alive through its stop().
          ActionPtr keep = std::move(a);
          needsPurge_ = true;
          keep->stop();
          if (!updating_) purge();
          return;
        }
      }
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Element* e = find(target)) {
    for (auto& a : e->actions) {
      if (a && a->getTag() == tag) {
        removeAction(a.get());
        // The call above may have purged the element and its action list, so neither may be
        // touched any more.
        return;
      }
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  if (Element* e = find(target)) {
    for (auto& a : e->actions) {
      if (a && a->getTag() == tag) {
        ActionPtr keep = std::move(a);
        keep->stop();
        needsPurge_ = true;
      }
    }
    // Purging waits until the loop is over, because it erases from the list being walked.
    if (!updating_) purge();
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  for (auto* list : {&elements_, &pending_}) {
    for (Element& e : *list) {
      if (e.target != target || e.dead) continue;
      // Marked dead before any stop() runs, so find no longer returns this element and a running
      // update leaves it.
      e.dead = true;
      needsPurge_ = true;
      for (auto& a : e.actions) {
        if (!a) continue;
        ActionPtr keep = std::move(a);
        keep->stop();
      }
    }
  }
  if (!updating_) purge();
}

void ActionManager::removeAllActions() {
  for (auto* list : {&elements_, &pending_}) {
    for (Element& e : *list) {
      if (!e.dead) removeAllActionsFromTarget(e.target);
    }
  }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (const Element* e = find(target)) {
    for (const auto& a : e->actions) {
      if (a && a->getTag() == tag) return a.get();
    }
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  std::size_t n = 0;
  if (const Element* e = find(target)) {
    // Slots emptied during an update stay until the purge, so they are skipped in the count.
    for (const auto& a : e->actions) n += a ? 1 : 0;
  }
  return n;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
  std::size_t n = 0;
  for (const auto* list : {&elements_, &pending_}) {
    for (const Element& e : *list) {
      if (e.dead) continue;
      for (const auto& a : e.actions) n += a ? 1 : 0;
    }
  }
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  // Pausing is stored on the element, so it has no effect on a target without actions and is
  // forgotten once the last action is purged.
  if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
  updating_ = true;
  const std::size_t count = elements_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (elements_[i].dead || elements_[i].paused) continue;
    // Keep the target alive while its actions run: a remove-self may drop
    // its last owner.
    std::shared_ptr<Node> hold = elements_[i].target->weak_from_this().lock();
    // The count is fixed up front: an action added to this same target by a running one lands past
    // n and waits for the next frame.
    const std::size_t n = elements_[i].actions.size();
    for (std::size_t j = 0; j < n; ++j) {
      Element& e = elements_[i];
      // Checked before each action, since an earlier one may have paused or removed the whole
      // target in this frame.
      if (e.dead || e.paused) break;
      if (!e.actions[j]) continue;
      ActionPtr a = e.actions[j];
      a->step(dt);
      Element& after = elements_[i];
      if (after.dead) break;
      // A slot that no longer holds the action means it was removed during its own step and has
      // been stopped already; this keeps stop() from running twice.
      if (after.actions[j] == a && a->isDone()) {
        after.actions[j].reset();
        needsPurge_ = true;
        a->stop();
      }
    }
  }
  updating_ = false;
  if (!pending_.empty()) {
    for (Element& p : pending_) {
      if (p.dead) continue;
      // The search covers elements_ first, so getting p itself back means the target has no live
      // element there and p can move over whole.
      if (Element* e = find(p.target); e && e != &p) {
        for (auto& a : p.actions) e->actions.push_back(std::move(a));
      } else {
        elements_.push_back(std::move(p));
      }
    }
    pending_.clear();
  }
  if (needsPurge_) purge();
}

void ActionManager::purge() {
  for (Element& e : elements_) {
    // Erasing empty slots keeps the order of the rest; an element left without actions is then
    // dropped as well.
    e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
    if (e.actions.empty()) e.dead = true;
  }
  elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](const Element& e) { return e.dead; }),
                  elements_.end());
  needsPurge_ = false;
}

}  // namespace engine
