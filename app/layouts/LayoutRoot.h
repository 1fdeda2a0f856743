#pragma once
// The root of a loaded layout, named "Layer": a widget that passes touches
// on and takes none itself, or a plain node, as the layout says.
//
// Lookup by name: lookup(name) gives the node of that name the root has
// already found, else its direct child of that name, else the first node of
// that name level by level through the deeper descendants (breadth first,
// children in child order). A node found is kept on the root for the next
// lookup, as long as it lives; nothing found gives nullptr.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/ui/Widget.h"

namespace layouts {

class LayoutRoot {
 public:
  virtual ~LayoutRoot() = default;
  engine::Node* lookup(std::string_view name);

 protected:
  explicit LayoutRoot(engine::Node& self) : self_(self) {}

 private:
  engine::Node& self_;
  std::map<std::string, std::weak_ptr<engine::Node>, std::less<>> found_;
};

class LayoutRootWidget : public engine::ui::Widget, public LayoutRoot {
 public:
  LayoutRootWidget() : LayoutRoot(static_cast<engine::Node&>(*this)) {}
  static std::shared_ptr<LayoutRootWidget> create();
};

class LayoutRootNode : public engine::Node, public LayoutRoot {
 public:
  LayoutRootNode() : LayoutRoot(static_cast<engine::Node&>(*this)) {}
  static std::shared_ptr<LayoutRootNode> create() { return std::make_shared<LayoutRootNode>(); }
};

// The lookup of a layout's root; for a node that is no layout root (a
// screen's own), the same search without the memory.
engine::Node* lookup(engine::Node* root, std::string_view name);

}  // namespace layouts
