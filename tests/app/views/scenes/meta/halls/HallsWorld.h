#pragma once
// The halls' world: the player-data world with a registered player, the
// halls pushed over a plain scene, a network checker the test sets, and
// look-ups of nodes and shown texts.

#include <string>

#include "app/views/scenes/BaseScene.h"
#include "support/RequestTestSupport.h"

namespace hallstest {

class HallsWorld : public requesttest::RequestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pushes the scene of that class over a plain scene and lets it settle.
  template <class T>
  T& push() {
    auto view = QVView::create<T>(nullptr, std::string("hall"), std::nullopt);
    director().pushScene(view->wrapScene());
    tick(0.f);
    tick(0.f);
    return *view;
  }
  void online(bool up);
  // A label of the running scene shows exactly this text.
  bool shows(const std::string& text) const;
};

}  // namespace hallstest
