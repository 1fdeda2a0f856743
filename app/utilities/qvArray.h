#pragma once
// List helpers (qv::array) over std::vector.
//
// Positions count from 1 for the first element, as everywhere in the game's
// rules (removeAt(list, 1) removes the first element; walk and filter hand
// their function the 1-based position). An absent list is a null pointer:
// the pointer overloads answer for it as the game expects (size 0, empty
// results, no call). Random choices use the process-wide engine
// (engine/Random.h); nothing here seeds it.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace qv::array {

template <class T>
int size(const std::vector<T>& list) {
  return static_cast<int>(list.size());
}
template <class T>
int size(const std::vector<T>* list) {
  return list ? size(*list) : 0;
}

// The elements for which pred(value, position) is true, in order.
template <class T, class Pred>
std::vector<T> filter(const std::vector<T>& list, Pred pred) {
  std::vector<T> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (pred(list[i], static_cast<int>(i + 1))) out.push_back(list[i]);
  return out;
}
template <class T, class Pred>
std::vector<T> filter(const std::vector<T>* list, Pred pred) {
  return list ? filter(*list, pred) : std::vector<T>();
}

// In place: removes the first element for which pred(value) is true or, with
// all, every such element; gives the number removed.
template <class T, class Pred>
int remove(std::vector<T>& list, Pred pred, bool all = false) {
  int removed = 0;
  for (std::size_t i = 0; i < list.size();) {
    if (pred(list[i])) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      ++removed;
      if (!all) break;
    } else {
      ++i;
    }
  }
  return removed;
}

// A map filled with the pairs fn(value, position) returns; a later pair
// overwrites an earlier one of the same key.
template <class T, class Fn>
auto todict(const std::vector<T>& list, Fn fn) {
  using Pair = decltype(fn(list.front(), 1));
  std::map<typename Pair::first_type, typename Pair::second_type> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto [k, v] = fn(list[i], static_cast<int>(i + 1));
    out.insert_or_assign(std::move(k), std::move(v));
  }
  return out;
}
template <class T, class Fn>
auto todict(const std::vector<T>* list, Fn fn) {
  static const std::vector<T> kEmpty;
  return todict(list ? *list : kEmpty, fn);
}

template <class T>
std::vector<T> reverse(const std::vector<T>& list) {
  return std::vector<T>(list.rbegin(), list.rend());
}

// Calls fn(value, position) for every element, first to last, or last to
// first when backwards is true.
template <class T, class Fn>
void walk(const std::vector<T>& list, Fn fn, bool backwards = false) {
  const std::size_t n = list.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = backwards ? n - 1 - k : k;
    fn(list[i], static_cast<int>(i + 1));
  }
}
template <class T, class Fn>
void walk(const std::vector<T>* list, Fn fn, bool backwards = false) {
  if (list) walk(*list, fn, backwards);
}

// A shuffled copy: each position in turn is swapped with a uniformly drawn
// position from itself to the last (Fisher-Yates).
template <class T>
std::vector<T> shuffle(const std::vector<T>& list) {
  std::vector<T> out = list;
  const int n = static_cast<int>(out.size());
  for (int i = 0; i < n; ++i) {
    int j = engine::random::uniformInt(i, n - 1);
    if (j != i) std::swap(out[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(j)]);
  }
  return out;
}

// A copy keeping n randomly chosen elements in list order (all of them when n
// is at least the length, none when n is 0 or less).
template <class T>
std::vector<T> randompick(const std::vector<T>& list, int n) {
  std::vector<T> out = list;
  const int keep = std::clamp(n, 0, static_cast<int>(list.size()));
  while (static_cast<int>(out.size()) > keep) {
    int at = engine::random::uniformInt(0, static_cast<int>(out.size()) - 1);
    out.erase(out.begin() + at);
  }
  return out;
}
template <class T>
std::optional<std::vector<T>> randompick(const std::vector<T>* list, int n) {
  if (!list) return std::nullopt;
  return randompick(*list, n);
}

// A uniformly chosen element, or nothing for an empty list. With remove set
// the element is also taken out of the list.
template <class T>
std::optional<T> randomPickOne(std::vector<T>& list, bool remove = false) {
  if (list.empty()) return std::nullopt;
  int at = engine::random::uniformInt(0, static_cast<int>(list.size()) - 1);
  if (!remove) return list[static_cast<std::size_t>(at)];
  T value = std::move(list[static_cast<std::size_t>(at)]);
  list.erase(list.begin() + at);
  return value;
}
template <class T>
std::optional<T> randomPickOne(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  return list[static_cast<std::size_t>(engine::random::uniformInt(0, static_cast<int>(list.size()) - 1))];
}

// In place: removes the element at position (1 to the length), moving the
// later ones one place down; gives the list. A position out of range changes
// nothing and gives false through ok when asked.
template <class T>
std::vector<T>& removeAt(std::vector<T>& list, int position, bool* ok = nullptr) {
  const bool inRange = position >= 1 && position <= static_cast<int>(list.size());
  if (inRange) list.erase(list.begin() + (position - 1));
  if (ok) *ok = inRange;
  return list;
}

// Sorts in place and gives (value, count) per distinct value, ascending.
template <class T>
std::vector<std::pair<T, int>> unique(std::vector<T>& list) {
  std::sort(list.begin(), list.end());
  std::vector<std::pair<T, int>> out;
  for (const auto& v : list) {
    if (!out.empty() && out.back().first == v) {
      ++out.back().second;
    } else {
      out.emplace_back(v, 1);
    }
  }
  return out;
}

// The elements from position from to position to, both included, clipped at
// the list's ends; empty when from > to.
template <class T>
std::vector<T> subarray(const std::vector<T>& list, int from, int to) {
  std::vector<T> out;
  const int first = std::max(from, 1);
  const int last = std::min(to, static_cast<int>(list.size()));
  for (int i = first; i <= last; ++i) out.push_back(list[static_cast<std::size_t>(i - 1)]);
  return out;
}

// The elements of a that do not occur in b, in a's order.
template <class T>
std::vector<T> substract(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> out;
  for (const auto& v : a)
    if (std::find(b.begin(), b.end(), v) == b.end()) out.push_back(v);
  return out;
}

// In place: the elements of b added to the end of a; gives a.
template <class T>
std::vector<T>& append(std::vector<T>& a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

template <class T>
std::vector<T> clone(const std::vector<T>& list) {
  return list;
}

}  // namespace qv::array
