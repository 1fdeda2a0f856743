#pragma once
// A last-in first-out list; pop and top of an empty stack give nothing.

#include <optional>
#include <utility>
#include <vector>

template <class T>
class Stack {
 public:
  void push(T value) { t_.push_back(std::move(value)); }
  std::optional<T> pop() {
    if (t_.empty()) return std::nullopt;
    std::optional<T> last(std::move(t_.back()));
    t_.pop_back();
    return last;
  }
  std::optional<T> top() const { return t_.empty() ? std::nullopt : std::optional<T>(t_.back()); }
  int size() const { return static_cast<int>(t_.size()); }

 private:
  std::vector<T> t_;
};
