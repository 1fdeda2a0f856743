/*
 * Holds events by pointer identity in an unordered list and signals through its own event
 * component when a removal leaves nothing.
 */
#include "app/utilities/Mutong.h"

#include <algorithm>

#include "app/components/behavior/Event.h"
#include "app/utilities/AssertionError.h"

Mutong::Mutong() { addComponent(components::Event::kName); }

void Mutong::gen(const EventPtr& event) {
  if (!event) throw qv::AssertionError("Mutong:gen() - event is required");
  // Pointers are compared, not contents: the same event is kept once, while two equal events at
  // different addresses both stay.
  if (!contains(event)) t.push_back(event);
}

bool Mutong::contains(const EventPtr& event) const { return std::find(t.begin(), t.end(), event) != t.end(); }

void Mutong::remove(const EventPtr& event) {
  if (!event) throw qv::AssertionError("Mutong:delete() - event is required");
  if (auto it = std::find(t.begin(), t.end(), event); it != t.end()) {
    // Fills the gap with the last element instead of shifting the rest, so order is not kept:
    // removing A from A, B, C leaves C, B.
    std::swap(*it, t.back());
    t.pop_back();
  }
  if (t.empty()) {
    if (auto* events = component<components::Event>()) events->dispatchEvent("onEmpty");
  }
}

std::string Mutong::addEventListener(const std::string& name, qv::QvListener listener) {
  auto* events = component<components::Event>();
  return events ? events->addEventListener(name, std::move(listener)) : std::string();
}
