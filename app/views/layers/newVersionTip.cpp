/*
 * Decides whether this build's tip is due and, if so, builds it as a closable box on the running
 * scene. Control runs from showIfAny, which matches the version, to _showTipAndroid, which checks
 * the persisted switch, the platform and the scene before it draws. The switch is written only
 * after those checks pass.
 */
#include "app/views/layers/newVersionTip.h"

#include <fmt/format.h>

#include "app/config.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

namespace {
std::shared_ptr<engine::Label> tipLabel(const std::string& text) {
  qv::ui::LabelParams p;
  p.text = text;
  p.font = kvq::FONT_YUES;
  p.size = 30;
  p.color = {255, 255, 255, 255};
  p.maxwidth = 500;
  return qv::ui::newTTFLabel(p);
}
}  // namespace

const newVersionTip::Tip& newVersionTip::buildTip() {
  // The column stands its first line lowest, so the lines are listed from
  // the bottom up.
  static const Tip tip{"2.0.15.6",
                       "新版本更新内容",
                       {std::string("3. 修复了若干已知问题"), std::string("2. 冷宫新增排行榜"),
                        std::string("1. 新增神魔塔两层，可与魔神一较高下")}};
  return tip;
}

// Built from the general version, not the Android one, so passing another androidVersion to
// showIfAny leaves the key unchanged.
std::string newVersionTip::shownKey() { return fmt::format("newVersionTip:{}", config::QV_BUILD_VERSION); }

engine::Node* newVersionTip::showIfAny(std::optional<std::string_view> androidVersion) {
  const std::string_view version = androidVersion.value_or(config::QV_BUILD_VERSION_ANDROID);
  if (version != buildTip().version) return nullptr;
  return _showTipAndroid(buildTip());
}

engine::Node* newVersionTip::_showTipAndroid(const Tip& tip) {
  const std::string key = shownKey();
  if (!GlobalSwitch::get(key).is_null()) return nullptr;
  if (!engine::platform::isAndroid() && !engine::platform::isMac()) return nullptr;
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) {
    qv::log::warn("newVersionTip - no running scene");
    return nullptr;
  }
  // Marks the tip as shown when it appears, not when it is closed. The returns above leave the
  // switch alone, so a start without a scene can still show the tip later.
  GlobalSwitch::set(key, true);

  QVLayout::Items lines;
  for (const auto& line : tip.desc) lines.push_back(tipLabel(line.value_or("")));
  // A tip without lines gets one blank label, so the layout has an item to measure.
  if (lines.empty()) lines.push_back(tipLabel(""));
  auto block = QVLayout::createWithItems(lines, QVLayout::HorLft, 5);
  // The title comes second because the column stacks upwards from its first item.
  auto content = QVLayout::createWithItems({block, tipLabel(tip.title)}, QVLayout::HorCen, 20);

  const engine::Size size = content->getContentSize();
  auto backdrop = qv::ui::newLayerColor({size.width + 50, size.height + 50}, engine::Color4B{0, 0, 0, 180});
  backdrop->setName("newVersionTip");
  // The button is a child of the backdrop, so a shared pointer in its callback would form a cycle
  // and keep both alive. The locked copy in turn holds the backdrop while it is being removed.
  std::weak_ptr<engine::Node> weak = backdrop;
  auto closer =
      qv::ui::newButtonForSize(engine::Director::getInstance()->getVisibleSize(),
                               [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
                                 if (auto b = weak.lock()) b->removeFromParent();
                               });
  qv::ui::addToCenter(closer, backdrop.get());
  qv::ui::addToCenter(content, backdrop.get());
  qv::ui::addToCenter(backdrop, scene);
  return backdrop.get();
}
