#pragma once
// A map keyed by an unordered pair of whole numbers: (a, b) and (b, a) are one
// entry (the Cantor pairing of the smaller and the larger number).

#include <any>
#include <unordered_map>

class TwoNumberMap {
 public:
  static long long key(long long a, long long b);
  // An empty value is a broken caller (qv::AssertionError).
  void set(long long a, long long b, std::any value);
  // The value, or an empty one.
  std::any get(long long a, long long b) const;
  void cleanup() { t.clear(); }
  std::size_t size() const { return t.size(); }

 private:
  std::unordered_map<long long, std::any> t;
};
