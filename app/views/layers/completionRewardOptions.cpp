/*
 * Converts the dialog's options between JSON and a struct, with the same three keys both ways.
 */
#include "app/views/layers/completionRewardOptions.h"

std::optional<completionRewardOptions> completionRewardOptions::read(const std::optional<nlohmann::json>& options) {
  if (!options || !options->is_object()) return std::nullopt;
  // An empty object still gives a result, with null conf and zero counts; 3.0 or "3" also reads 0.
  auto whole = [&options](const char* key) {
    const nlohmann::json v = options->value(key, nlohmann::json());
    return v.is_number_integer() ? v.get<int>() : 0;
  };
  return completionRewardOptions{options->value("conf", nlohmann::json()), whole("cur"), whole("total")};
}

nlohmann::json completionRewardOptions::toJson() const {
  return nlohmann::json{{"conf", conf}, {"cur", cur}, {"total", total}};
}
