#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Action.h"

namespace engine {

class Node;

// Runs the actions of every node, once per frame, in the order they were
// added. Actions may be added or removed from inside a running action (a call
// or remove-self): removal is immediate, additions run from the next frame.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void addAction(ActionPtr action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  std::size_t getNumberOfRunningActions() const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  void update(float dt);

 private:
  struct Element {
    Node* target = nullptr;
    std::vector<ActionPtr> actions;
    bool paused = false;
    bool dead = false;  // removed while updating
  };
  Element* find(const Node* target);
  const Element* find(const Node* target) const;
  void purge();

  std::vector<Element> elements_;
  std::vector<Element> pending_;
  bool updating_ = false;
  bool needsPurge_ = false;
};

}  // namespace engine
