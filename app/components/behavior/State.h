#pragma once
// The state component ("components.behavior.State"): keeps the machine it was
// given; binding and unbinding clear it.

#include <any>
#include <string>
#include <vector>

#include "app/components/Component.h"

namespace components {

class State : public Component {
 public:
  static constexpr const char* kName = "components.behavior.State";

  State();
  void setStateMachine(std::any machine) { machine_ = std::move(machine); }
  const std::any& stateMachine() const { return machine_; }

 protected:
  std::vector<std::string> _exportedMethods() override { return {"setStateMachine"}; }
  void onBind_() override { machine_.reset(); }
  void onUnbind_() override { machine_.reset(); }

 private:
  std::any machine_;
};

}  // namespace components
