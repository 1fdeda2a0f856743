#pragma once
// A plain double-ended queue object (the event batcher, the dialog queues and
// the priority queue use it). Elements go in at the back (push) or the front
// (insertAtFirst) and come out at the front; there is no removal from the
// back and no access by position. pop and top of an empty queue give nothing.
//
// Not the queue component (components::Queue), which offers the same
// operations on a host.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

template <class T>
class Queue {
 public:
  Queue() = default;
  static std::shared_ptr<Queue> create() { return std::make_shared<Queue>(); }

  void push(T element) { q_.push_back(std::move(element)); }
  void insertAtFirst(T element) { q_.push_front(std::move(element)); }
  // Removes and gives the front element.
  std::optional<T> pop() {
    if (q_.empty()) return std::nullopt;
    std::optional<T> front(std::move(q_.front()));
    q_.pop_front();
    return front;
  }
  std::optional<T> top() const {
    if (q_.empty()) return std::nullopt;
    return q_.front();
  }
  std::optional<T> first() const { return top(); }
  // The front element in place, or nullptr (no copy).
  const T* peek() const { return q_.empty() ? nullptr : &q_.front(); }
  bool isEmpty() const { return q_.empty(); }
  int size() const { return static_cast<int>(q_.size()); }
  void clear() { q_.clear(); }

 private:
  std::deque<T> q_;
};
