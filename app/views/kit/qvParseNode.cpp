/*
 * Fills and reads the name map of a node tree. The map holds plain pointers and owns nothing, so
 * it must not be used after the tree is gone.
 */
#include "app/views/kit/qvParseNode.h"

namespace qv::utils {

engine::Node* NodeMap::get(const std::string& name) const {
  auto found = byName.find(name);
  return found == byName.end() || found->second.empty() ? nullptr : found->second.front();
}

const std::vector<engine::Node*>& NodeMap::all(const std::string& name) const {
  // One shared empty list, so the returned reference stays valid for an unknown name.
  static const std::vector<engine::Node*> kNone;
  auto found = byName.find(name);
  return found == byName.end() ? kNone : found->second;
}

bool NodeMap::isList(const std::string& name) const { return all(name).size() > 1; }

void parseNode(engine::Node* node, NodeMap& map) {
  if (!node) return;
  map.byName[node->getName()].push_back(node);
  for (const auto& child : node->getChildren()) parseNode(child.get(), map);
}

}  // namespace qv::utils
