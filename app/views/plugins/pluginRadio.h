#pragma once
// Turns any host into a member of a radio group: one selected member at a
// time. The plug-in itself is the group's member.
//
// setRadioSelected(on): nothing when on equals the current state (an unset
// state differs from false, so the first deselection of a member never
// selected is a change); otherwise the state is stored, a selection tells the
// group (which deselects every other member, each telling its own watcher),
// and then this member's watcher hears (new state, previous state, tag). So
// the others hear of their deselection before the selected member hears of
// its selection. Selection is not stored anywhere: the watcher records the
// choice where its screen needs it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components/Component.h"
#include "app/utilities/mRadioGroup.h"

class pluginRadio : public Component, public RadioMember {
 public:
  static constexpr const char* kName = "pluginRadio";
  // (new state, previous state (unset before the first change), tag).
  using Watcher = std::function<void(bool on, std::optional<bool> previous, const nlohmann::json& tag)>;

  pluginRadio();

  // Remembers the group and joins it.
  void setRadioGroup(std::shared_ptr<mRadioGroup> group);
  void setRadioTag(nlohmann::json tag) { tag_ = std::move(tag); }
  nlohmann::json getRadioTag() const override { return tag_; }
  // The one watcher; a later call replaces it.
  void addRadioWatcher(Watcher fn) { watcher_ = std::move(fn); }
  // Unset counts as not selected.
  bool isRadioSelected() const { return selected_.value_or(false); }
  void setRadioSelected(bool on) override;

  const std::shared_ptr<mRadioGroup>& group() const { return g_; }

 protected:
  std::vector<std::string> _exportedMethods() override {
    return {"setRadioGroup", "setRadioTag", "getRadioTag", "addRadioWatcher", "isRadioSelected", "setRadioSelected"};
  }

 private:
  std::shared_ptr<mRadioGroup> g_;
  nlohmann::json tag_;
  Watcher watcher_;
  std::optional<bool> selected_;
};
