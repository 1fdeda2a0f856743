#pragma once
// A set of selectable members of which one at a time is selected (the radio
// plug-in's members: the two main-screen styles of the style chooser, the
// clothes of the shop).
//
// A member that becomes selected calls onItemSelected with itself, and the
// group deselects every other member, in the order they were added.
// broadcast(tag) selects every member carrying the tag, in order; since each
// selection deselects the others, the last of them stays selected.
//
// The group holds its members weakly: a member that has gone is skipped.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

// What a member of a radio group offers.
class RadioMember {
 public:
  virtual ~RadioMember() = default;
  virtual void setRadioSelected(bool on) = 0;
  virtual nlohmann::json getRadioTag() const = 0;
};

class mRadioGroup {
 public:
  mRadioGroup() = default;
  static std::shared_ptr<mRadioGroup> create() { return std::make_shared<mRadioGroup>(); }

  void addItem(const std::shared_ptr<RadioMember>& member);
  // setRadioSelected(false) on every other member, in order.
  void onItemSelected(const RadioMember* member);
  // setRadioSelected(true) on every member whose tag equals the tag, in order.
  void broadcast(const nlohmann::json& tag);
  void clear() { items_.clear(); }
  std::size_t size() const { return items_.size(); }

 private:
  // The live members, in order (a copy: members may change the group while
  // they are being told).
  std::vector<std::shared_ptr<RadioMember>> live() const;

  std::vector<std::weak_ptr<RadioMember>> items_;
};
