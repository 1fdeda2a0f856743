/*
 * Reads a swipe from an event's JSON: without a string direction there is no swipe, while an
 * unusable speed is merely left empty.
 */
#include "app/views/scenes/play/SwipeDirection.h"

std::optional<SwipeDirection> SwipeDirection::of(const qv::QvEvent& event) {
  const auto& j = event.json();
  if (!j.is_object() || !j.contains("direction") || !j["direction"].is_string()) return std::nullopt;
  SwipeDirection swipe{j["direction"].get<std::string>(), std::nullopt};
  if (j.contains("speed") && j["speed"].is_number()) swipe.speed = j["speed"].get<double>();
  return swipe;
}
