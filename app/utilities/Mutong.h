#pragma once
// The in-flight set of the event batcher: the events handed out to the board
// view and not yet reported done. It announces "onEmpty" through its own
// event component each time a removal leaves it empty (also when the removed
// event was not in it), so the batcher can start the next batch.

#include <memory>
#include <string>
#include <vector>

#include "app/components/GameObject.h"
#include "app/utilities/QvEvent.h"

class Mutong : public GameObject {
 public:
  using EventPtr = std::shared_ptr<const qv::QvEvent>;

  Mutong();

  // Adds the event; no event is a broken caller (qv::AssertionError).
  void gen(const EventPtr& event);
  // Removes the event (no event: qv::AssertionError); "onEmpty" when the set
  // is empty afterwards.
  void remove(const EventPtr& event);
  int size() const { return static_cast<int>(t.size()); }
  bool empty() const { return t.empty(); }
  bool contains(const EventPtr& event) const;
  // Empties the set without announcing it.
  void forceClear() { t.clear(); }

  // Listeners of "onEmpty" (names are upper-cased by the event component).
  std::string addEventListener(const std::string& name, qv::QvListener listener);

 private:
  // A batch holds a few dozen events at most: a list searched in place is
  // cheaper than a hashed set and keeps its storage from step to step.
  std::vector<EventPtr> t;
};
