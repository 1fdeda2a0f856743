#pragma once
// The state-machine component ("components.behavior.StateMachine"). The
// current state is any value the host chooses (absent after binding).
// changeToState sets it and calls onStateChanged(state, data), which reaches
// the host's own member "onStateChanged": the host must define it as a class
// member (defineClassMember), so the component's export of that name is not
// installed and its calls go to the host.

#include <any>
#include <string>
#include <vector>

#include "app/components/Component.h"

namespace components {

class StateMachine : public Component {
 public:
  static constexpr const char* kName = "components.behavior.StateMachine";

  StateMachine();

  // Calls the host's own onStateChanged(state, data).
  void onStateChanged(std::any state, std::any data);
  // Sets the state, then calls onStateChanged(state, data).
  void changeToState(std::any state, std::any data = {});
  // Sets the state without notification.
  void setInitialState(std::any state) { state_ = std::move(state); }
  const std::any& getCurState() const { return state_; }
  // Calls onStateChanged with the current state and no data.
  void run();

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onBind_() override { state_.reset(); }

 private:
  std::any state_;
};

}  // namespace components
