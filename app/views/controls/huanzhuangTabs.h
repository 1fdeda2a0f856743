#pragma once
// The dress-up's two tab buttons, clothes (1) and hair (2): in a row on the
// upper edge of a panel near its left end, drawn behind it, one radio group.
// A tab that turns selected rises 10 in 0.2 s, one that loses it sinks 10.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Node.h"

class GameObject;
class mRadioGroup;

class huanzhuangTabs {
 public:
  // Adds the tabs to `parent`, whose top edge is `top`; a touch on tab i calls onTouched(i).
  huanzhuangTabs(engine::Node* parent, float top, std::function<void(int)> onTouched);
  ~huanzhuangTabs();
  huanzhuangTabs(const huanzhuangTabs&) = delete;
  huanzhuangTabs& operator=(const huanzhuangTabs&) = delete;

  // Selects tab i (and deselects the other).
  void select(int index);
  engine::Node* button(int index) const;

 private:
  std::shared_ptr<mRadioGroup> group_;
  std::vector<std::unique_ptr<GameObject>> hosts_;  // each carries the radio plug-in of one tab
  std::vector<engine::Node*> buttons_;
};
