/*
 * Builds two tab buttons and links each to a shared radio group. A touch only reports the tab's
 * number through onTouched; the tabs move when select() broadcasts a number to the group, whose
 * watchers then slide the buttons. A caller that wants a touch to switch tabs therefore has to
 * call select() itself.
 */
#include "app/views/controls/huanzhuangTabs.h"

#include <string>

#include "app/components/GameObject.h"
#include "app/configs/kvq.h"
#include "app/utilities/mRadioGroup.h"
#include "app/views/kit/qvui.h"
#include "app/views/plugins/pluginRadio.h"
#include "engine/Actions.h"

namespace {
constexpr float kRise = 10.f;
constexpr float kSink = 20.f;  // how deep a tab stands behind the panel's edge
constexpr int kMoveTag = 291;
const char* const kImages[] = {"hz/ui/tab_fuzhuang", "hz/ui/tab_faxing"};
}  // namespace

huanzhuangTabs::huanzhuangTabs(engine::Node* parent, float top, std::function<void(int)> onTouched)
    : group_(mRadioGroup::create()) {
  float x = 40.f;
  for (int i = 1; i <= 2; ++i) {
    auto button = qv::ui::newButton({.normal = kImages[i - 1],
                                     .pressed = "",
                                     .disabled = "",
                                     .plist = false,
                                     .scale9 = false,
                                     .size = {},
                                     .presseffect = false,
                                     .cb =
                                         [onTouched, i](auto*, auto, const std::any&) {
                                           if (onTouched) onTouched(i);
                                         },
                                     .userdata = {}});
    button->setName("tab" + std::to_string(i));
    button->setLocalZOrder(-1);  // behind the panel
    qv::ui::addTo(button, parent, kvq::AP_BL, {x, top - kSink});
    // Each tab starts 10 after the one before: a first tab 100 wide puts the second at 40 + 100 +
    // 10 = 150.
    x += button->getContentSize().width + 10.f;

    auto host = std::make_unique<GameObject>();
    host->addComponent(pluginRadio::kName);
    auto* radio = host->component<pluginRadio>();
    radio->setRadioGroup(group_);
    radio->setRadioTag(i);
    engine::Node* node = button.get();
    radio->addRadioWatcher([node](bool on, std::optional<bool> previous, const nlohmann::json&) {
      // No previous state counts as off, so a tab first told it is off stays put instead of
      // sinking below its starting height.
      if (on == previous.value_or(false)) return;
      node->stopAllActionsByTag(kMoveTag);
      auto move = engine::MoveBy::create(0.2f, {0, on ? kRise : -kRise});
      move->setTag(kMoveTag);
      node->runAction(move);
    });
    hosts_.push_back(std::move(host));
    buttons_.push_back(button.get());
  }
}

// Defined here because the header only declares GameObject, and destroying the unique_ptrs needs
// the full type.
huanzhuangTabs::~huanzhuangTabs() = default;

void huanzhuangTabs::select(int index) { group_->broadcast(index); }

// Counts from 1; 0 or 3 gives nullptr.
engine::Node* huanzhuangTabs::button(int index) const {
  if (index < 1 || index > static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(index - 1)];
}
