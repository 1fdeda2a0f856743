/*
 * Finds nodes of a layout by name, with a breadth-first search behind a memory kept on each layout
 * root. The free lookup uses that memory when the node is a layout root and searches afresh
 * otherwise.
 */
#include "app/layouts/LayoutRoot.h"

#include <deque>

namespace layouts {

namespace {
engine::Node* search(const engine::Node& root, std::string_view name) {
  if (auto* child = root.getChildByName(name)) return child;
  // The direct children are queued without comparing their names, since the call above has just
  // done that; the loop compares from the grandchildren down.
  std::deque<const engine::Node*> level;
  for (const auto& child : root.getChildren()) level.push_back(child.get());
  while (!level.empty()) {
    const engine::Node* node = level.front();
    level.pop_front();
    for (const auto& child : node->getChildren()) {
      if (child->getName() == name) return child.get();
      level.push_back(child.get());
    }
  }
  return nullptr;
}
}  // namespace

std::shared_ptr<LayoutRootWidget> LayoutRootWidget::create() {
  auto root = std::make_shared<LayoutRootWidget>();
  root->setTouchEnabled(false);
  root->setPropagateTouchEvents(true);
  return root;
}

engine::Node* LayoutRoot::lookup(std::string_view name) {
  if (auto it = found_.find(name); it != found_.end()) {
    // The memory holds weak pointers, so it keeps no node alive. An entry whose node is gone is
    // erased, and the search below may find a successor.
    if (auto node = it->second.lock()) return node.get();
    found_.erase(it);
  }
  engine::Node* node = search(self_, name);
  if (node) found_.emplace(std::string(name), node->weak_from_this());
  return node;
}

engine::Node* lookup(engine::Node* root, std::string_view name) {
  if (!root) return nullptr;
  if (auto* layoutRoot = dynamic_cast<LayoutRoot*>(root)) return layoutRoot->lookup(name);
  return search(*root, name);
}

}  // namespace layouts
