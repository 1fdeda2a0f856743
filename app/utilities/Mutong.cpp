#include "app/utilities/Mutong.h"

#include "app/components/behavior/Event.h"
#include "app/utilities/AssertionError.h"

Mutong::Mutong() { addComponent(components::Event::kName); }

void Mutong::gen(const EventPtr& event) {
  if (!event) throw qv::AssertionError("Mutong:gen() - event is required");
  t.insert(event);
}

void Mutong::remove(const EventPtr& event) {
  if (!event) throw qv::AssertionError("Mutong:delete() - event is required");
  t.erase(event);
  if (t.empty()) {
    if (auto* events = component<components::Event>()) events->dispatchEvent("onEmpty");
  }
}

std::string Mutong::addEventListener(const std::string& name, qv::QvListener listener) {
  auto* events = component<components::Event>();
  return events ? events->addEventListener(name, std::move(listener)) : std::string();
}
