/*
 * Parses JSON with a limit on nesting, and measures the nesting of values already built. Text is
 * scanned twice: first by a handler that only counts levels, then by the real parser, so text past
 * the limit never becomes a tree. Failures come back as a discarded value, not an exception.
 */
#include "engine/JsonReader.h"

#include <utility>
#include <vector>

namespace engine::json {
namespace {

// A first pass that builds nothing: it only counts how deep the text nests
// and stops at the first level past the limit.
class DepthCheck final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit DepthCheck(int maxDepth) : max_(maxDepth) {}
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  // Returning false stops the scan. With a limit of 2, "[[1]]" passes and "[[[1]]]" stops at the
  // third bracket.
  bool start_object(std::size_t) override { return ++depth_ <= max_; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return --depth_ >= 0; }
  bool start_array(std::size_t) override { return ++depth_ <= max_; }
  bool end_array() override { return --depth_ >= 0; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  int max_;
  int depth_ = 0;
};

}  // namespace

nlohmann::json parse(std::string_view text, int maxDepth) {
  DepthCheck check(maxDepth);
  bool ok = false;
  try {
    // The final true asks for strict parsing, so extra text after the value is refused.
    ok = nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true);
  } catch (const nlohmann::json::exception&) {
    ok = false;
  }
  if (!ok) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, false);
}

// Uses its own stack instead of recursion, so a deep value cannot exhaust the call stack. A plain
// number gives 0, [] gives 1 and {"a":[1]} gives 2.
int depthOf(const nlohmann::json& value, int limit) {
  int deepest = 0;
  std::vector<std::pair<const nlohmann::json*, int>> stack{{&value, 0}};
  while (!stack.empty()) {
    // Copied out, because pop_back destroys the element.
    auto [v, depth] = stack.back();
    stack.pop_back();
    if (!v->is_structured()) continue;
    const int inner = depth + 1;
    if (inner > deepest) deepest = inner;
    // A result above the limit means at least that deep, as the rest is not visited.
    if (deepest > limit) return deepest;
    for (const auto& child : *v) stack.emplace_back(&child, inner);
  }
  return deepest;
}

}  // namespace engine::json
