#pragma once

#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

// A scroll view that stacks its items: vertically from the top down, or
// horizontally from the left, with a margin between neighbours. Items keep
// their own size; the inner container grows to hold them.
class ListView : public ScrollView {
 public:
  enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

  static std::shared_ptr<ListView> create();
  ListView();

  void pushBackCustomItem(const Node::Ptr& item);
  void insertCustomItem(const Node::Ptr& item, std::size_t index);
  void removeItem(std::size_t index);
  void removeAllItems();
  Node* getItem(std::size_t index) const;
  const std::vector<Node::Ptr>& getItems() const { return items_; }
  std::size_t getIndex(const Node* item) const;

  void setItemsMargin(float margin);
  float getItemsMargin() const { return margin_; }
  void setGravity(Gravity g);

  // Places the items again (done after every change).
  void doLayout();

 private:
  std::vector<Node::Ptr> items_;
  float margin_ = 0;
  Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
};

}  // namespace engine::ui
