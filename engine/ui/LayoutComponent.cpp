/*
 * Keeps layout data beside the nodes, in one static map keyed by node address. Each entry also
 * holds a weak_ptr, so a new node at a reused address does not inherit the old data. Expired
 * entries are swept when a bind needs a new one.
 */
#include "engine/ui/LayoutComponent.h"

#include <map>
#include <memory>

namespace engine::ui {
namespace {

struct Entry {
  std::weak_ptr<Node> node;
  LayoutComponent component;
};

std::map<const Node*, Entry>& table() {
  static std::map<const Node*, Entry> t;
  return t;
}

}  // namespace

LayoutComponent& LayoutComponent::bindLayoutComponent(Node& node) {
  auto& t = table();
  auto it = t.find(&node);
  if (it != t.end() && !it->second.node.expired()) return it->second.component;
  // A node at a reused address, or entries of nodes that are gone: start afresh.
  for (auto e = t.begin(); e != t.end();) e = e->second.node.expired() ? t.erase(e) : std::next(e);
  Entry& fresh = t[&node];
  // The node must already be owned by a shared_ptr, or this pointer is empty and the entry counts
  // as expired at once.
  fresh.node = node.weak_from_this();
  fresh.component = LayoutComponent{};
  return fresh.component;
}

LayoutComponent* LayoutComponent::getLayoutComponent(const Node& node) {
  auto& t = table();
  auto it = t.find(&node);
  if (it == t.end() || it->second.node.expired()) return nullptr;
  return &it->second.component;
}

}  // namespace engine::ui
