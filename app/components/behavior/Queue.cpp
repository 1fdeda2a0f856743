/*
 * Keeps a deque of std::any values and defines its operations as named methods, so a host can
 * reach them by name as well as through the typed class. Values are moved in and out, while top
 * and first hand out a copy of the front.
 */
#include "app/components/behavior/Queue.h"

namespace components {

Queue::Queue() {
  defineMethod("push", this, &Queue::push);
  defineMethod("pop", this, &Queue::pop);
  defineMethod("top", this, &Queue::top);
  defineMethod("insertAtFirst", this, &Queue::insertAtFirst);
  defineMethod("insertAt", this, &Queue::insertAt);
  defineMethod("isEmpty", this, &Queue::isEmpty);
  defineMethod("size", this, &Queue::size);
  defineMethod("first", this, &Queue::first);
  defineMethod("clear", this, &Queue::clear);
  defineMethod("traverse", this, &Queue::traverse);
}

std::vector<std::string> Queue::_exportedMethods() {
  return {"push", "pop", "top", "insertAtFirst", "insertAt", "isEmpty", "size", "first", "clear", "traverse"};
}

void Queue::push(std::any value) { items_.push_back(std::move(value)); }

// An empty result can also be a stored empty value, so callers that need to tell them apart ask
// isEmpty first.
std::any Queue::pop() {
  if (items_.empty()) return {};
  std::any front = std::move(items_.front());
  items_.pop_front();
  return front;
}

std::any Queue::top() const { return items_.empty() ? std::any() : items_.front(); }

void Queue::insertAtFirst(std::any value) { items_.push_front(std::move(value)); }

// With three elements, pos 3 gives index 2 and goes before the last one, while pos 4 appends.
void Queue::insertAt(std::any value, int pos) {
  if (size() < pos) {
    push(std::move(value));
    return;
  }
  // Positions below 1 count as the front.
  int index = pos < 1 ? 0 : pos - 1;
  items_.insert(items_.begin() + index, std::move(value));
}

// fn must not add or remove elements, since that invalidates the deque iterators of the running
// loop.
void Queue::traverse(const std::function<void(const std::any&)>& fn) const {
  if (!fn) return;
  for (const auto& item : items_) fn(item);
}

}  // namespace components

QV_REGISTER_COMPONENT(components::Queue)
