#pragma once
// The name map of a node tree, through which screens find the named nodes of
// their layouts: a name used once maps to its node, a repeated name to the
// list of its nodes in tree order (pre-order: a parent before its children,
// a subtree before the next sibling). Nodes without a name are collected
// under the empty name. The map can be filled from several trees in turn.

#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace qv::utils {

struct NodeMap {
  std::map<std::string, std::vector<engine::Node*>> byName;

  // The only or first node of the name, or nullptr.
  engine::Node* get(const std::string& name) const;
  // Every node of the name, in tree order.
  const std::vector<engine::Node*>& all(const std::string& name) const;
  // True when the name is used more than once (the entry is a list).
  bool isList(const std::string& name) const;
  bool contains(const std::string& name) const { return byName.count(name) > 0; }
  // The first node of the name as a T (nullptr when absent or another kind).
  template <class T>
  T* as(const std::string& name) const {
    return dynamic_cast<T*>(get(name));
  }
};

// Adds the tree under node to the map; no node does nothing.
void parseNode(engine::Node* node, NodeMap& map);

}  // namespace qv::utils
