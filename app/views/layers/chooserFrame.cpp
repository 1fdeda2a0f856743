/*
 * Supplies the parts a chooser panel is assembled from and the way it closes. The makers each
 * attach their node to the panel; the pointers returned by two of them do not own it, so they are
 * good only while the node lives.
 */
#include "app/views/layers/chooserFrame.h"

#include "app/QVView.h"
#include "app/configs/kvq.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace chooserFrame {

engine::Node* addBackdrop(engine::Node* panel) {
  auto backdrop = uifunc::shallowFilledSprite(panel->getContentSize());
  backdrop->setName("bg");
  qv::ui::addToCenter(backdrop, panel);
  qv::ui::btnExtends(backdrop);
  return backdrop.get();
}

void addTitle(engine::Node* panel, const std::string& title) {
  const engine::Size s = panel->getContentSize();
  rankViewKit::addTitleUnderBanner(panel, {s.width / 2, s.height}, title, 100);
}

engine::Node* addBackButton(engine::Node* panel, std::function<void()> onTap) {
  auto back = rankViewKit::backButton(std::move(onTap));
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  // The visible origin is added to the margin: an origin of (10, 0) puts the button at (40, 30).
  qv::ui::addToAp(back, panel, kvq::AP_BL, {origin.x + 30, origin.y + 30});
  return back.get();
}

void leave(QVView& panel) {
  auto* parent = panel.getParent();
  if (!parent) return;
  // Must be read before the removal, which changes both the parent and its child count.
  const bool alone = dynamic_cast<engine::Scene*>(parent) && parent->getChildrenCount() == 1;
  // Holds the panel alive past its removal, because getApp is still called on it afterwards.
  auto keep = panel.shared_from_this();
  panel.removeFromParent();
  if (alone) enterMainScene(panel.getApp(), "chooser");
}

}  // namespace chooserFrame
