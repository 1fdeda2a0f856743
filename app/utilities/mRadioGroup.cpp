/*
 * Keeps radio members exclusive by deselecting the others when one is selected, and selects
 * members by tag.
 */
#include "app/utilities/mRadioGroup.h"

#include "app/utilities/qvLog.h"

void mRadioGroup::addItem(const std::shared_ptr<RadioMember>& member) {
  if (!member) {
    qv::log::error("mRadioGroup::addItem - no member given");
    return;
  }
  // Held weakly, so the group does not keep its members alive.
  items_.push_back(member);
}

// The strong pointers keep members alive while the callers loop over them.
std::vector<std::shared_ptr<RadioMember>> mRadioGroup::live() const {
  std::vector<std::shared_ptr<RadioMember>> out;
  out.reserve(items_.size());
  for (const auto& w : items_)
    if (auto m = w.lock()) out.push_back(std::move(m));
  return out;
}

// A null member deselects the whole group.
void mRadioGroup::onItemSelected(const RadioMember* member) {
  for (const auto& m : live())
    if (m.get() != member) m->setRadioSelected(false);
}

void mRadioGroup::broadcast(const nlohmann::json& tag) {
  for (const auto& m : live())
    if (m->getRadioTag() == tag) m->setRadioSelected(true);
}
