#pragma once
// A queue kept in priority order: push puts a value before the first element
// the comparison prefers it to (by default: the value is greater), so the
// largest leaves first and equal values leave in the order they came. pop and
// top of an empty queue give nothing. insertat puts a value at a position
// (from 0 at the front), moving the later ones back.

#include <deque>
#include <functional>
#include <optional>
#include <utility>

template <class T>
class PriorQueue {
 public:
  using Compare = std::function<bool(const T& value, const T& element)>;

  PriorQueue() : cmp_([](const T& a, const T& b) { return a > b; }) {}

  void push(T value) {
    auto it = q_.begin();
    while (it != q_.end() && !cmp_(value, *it)) ++it;
    q_.insert(it, std::move(value));
  }
  std::optional<T> pop() {
    if (q_.empty()) return std::nullopt;
    std::optional<T> front(std::move(q_.front()));
    q_.pop_front();
    return front;
  }
  std::optional<T> top() const { return q_.empty() ? std::nullopt : std::optional<T>(q_.front()); }
  // Positions past the end append.
  void insertat(T value, int position) {
    if (position < 0) position = 0;
    auto at = position >= static_cast<int>(q_.size()) ? q_.end() : q_.begin() + position;
    q_.insert(at, std::move(value));
  }
  // An absent function keeps the current comparison.
  void setcomp(Compare cmp) {
    if (cmp) cmp_ = std::move(cmp);
  }
  bool isEmpty() const { return q_.empty(); }
  int size() const { return static_cast<int>(q_.size()); }
  void clear() { q_.clear(); }

 private:
  std::deque<T> q_;
  Compare cmp_;
};
