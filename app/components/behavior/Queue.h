#pragma once
// The double-ended queue component ("components.behavior.Queue"). Elements
// are std::any; positions given to insertAt count from 1 at the front.
// Binding and unbinding both clear it.

#include <any>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/components/Component.h"

namespace components {

class Queue : public Component {
 public:
  static constexpr const char* kName = "components.behavior.Queue";

  Queue();

  void push(std::any value);
  // Removes and gives the front element; empty when the queue is empty.
  std::any pop();
  // The front element without removing it; empty when the queue is empty.
  std::any top() const;
  std::any first() const { return top(); }
  void insertAtFirst(std::any value);
  // When the size is below pos, appends; otherwise puts the value at position
  // pos, moving the elements from there one place back. pos 1 is the front.
  void insertAt(std::any value, int pos);
  bool isEmpty() const { return items_.empty(); }
  int size() const { return static_cast<int>(items_.size()); }
  void clear() { items_.clear(); }
  // Calls fn with each element from front to back.
  void traverse(const std::function<void(const std::any&)>& fn) const;

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onBind_() override { clear(); }
  void onUnbind_() override { clear(); }

 private:
  std::deque<std::any> items_;
};

}  // namespace components
