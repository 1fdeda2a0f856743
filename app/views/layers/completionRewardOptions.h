#pragma once
// The creation options of the completion-reward dialog, {conf, cur, total}:
// the collection's reward row and how many of its cards are collected, of how
// many. The collection's gift box hands them over; the dialog reads them back.

#include <optional>

#include <nlohmann/json.hpp>

struct completionRewardOptions {
  nlohmann::json conf;
  int cur = 0;
  int total = 0;

  // The options in `options` when it is an object (a count that is missing or
  // not a whole number reads 0); else nothing.
  static std::optional<completionRewardOptions> read(const std::optional<nlohmann::json>& options);
  nlohmann::json toJson() const;
};
