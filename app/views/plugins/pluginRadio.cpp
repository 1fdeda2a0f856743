/*
 * Keeps one member's selection state and passes each change on to the group and the watcher. The
 * group is optional: without one the state still changes and the watcher still hears of it.
 */
#include "app/views/plugins/pluginRadio.h"

#include "app/utilities/qvLog.h"

pluginRadio::pluginRadio() {
  defineMethod("setRadioGroup", this, &pluginRadio::setRadioGroup);
  defineMethod("setRadioTag", this, &pluginRadio::setRadioTag);
  defineMethod("getRadioTag", this, &pluginRadio::getRadioTag);
  defineMethod("addRadioWatcher", this, &pluginRadio::addRadioWatcher);
  defineMethod("isRadioSelected", this, &pluginRadio::isRadioSelected);
  defineMethod("setRadioSelected", this, &pluginRadio::setRadioSelected);
}

QV_REGISTER_COMPONENT(pluginRadio)

void pluginRadio::setRadioGroup(std::shared_ptr<mRadioGroup> group) {
  if (!group) {
    qv::log::error("pluginRadio::setRadioGroup - no group given");
    return;
  }
  auto self = weak_from_this().lock();
  if (!self) {
    qv::log::error("pluginRadio::setRadioGroup - member not held by a host");
    return;
  }
  g_ = std::move(group);
  // This pointer shares ownership with the component but points at its RadioMember base, so it
  // needs a component already held by a shared_ptr.
  g_->addItem(std::shared_ptr<RadioMember>(self, static_cast<RadioMember*>(this)));
}

void pluginRadio::setRadioSelected(bool on) {
  if (selected_ == on) return;
  const std::optional<bool> previous = selected_;
  // Stored before anyone is told, so a nested call with the same value returns at the check above.
  selected_ = on;
  if (on) {
    if (g_)
      g_->onItemSelected(this);
    else
      qv::log::warn("pluginRadio::setRadioSelected - member of no group", tag_);
  }
  if (watcher_) watcher_(on, previous, tag_);
}
