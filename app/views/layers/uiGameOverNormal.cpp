/*
 * Builds a message dialog sized to its content, with a replay button and a rescue button. Replay
 * runs the inherited handler, which does not itself close the dialog. Rescue goes through
 * onQuit(), which latches closing_, runs the dismiss callback and then removes the view.
 */
#include "app/views/layers/uiGameOverNormal.h"

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/uiDialog.h"
#include "engine/Director.h"
#include "engine/ui/RichText.h"

void uiGameOverNormal::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  addBackdrop();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 30;
  style.lineSpacing = 5;
  style.wrapWidth = visible.width * 0.75f;
  auto message = engine::ui::RichText::create(
      "<div fontcolor=#000000>小主已无路可走，若有</div><div fontcolor=#af3634>道具</div>"
      "<div fontcolor=#000000>尚可自救！</div><div fontcolor=#af3634>登顶技巧榜，称霸后宫！</div>",
      style);
  message->setName("lblMessage");

  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto replay = uifunc::btnRed("重新开始", [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiGameOverNormal>(weak.lock())) self->onReplayTapped();
  });
  replay->setName("btnReplay");
  auto rescue = uifunc::btnBlue("我要自救", [weak](auto*, auto, const std::any&) {
    auto self = std::dynamic_pointer_cast<uiGameOverNormal>(weak.lock());
    // onQuit() has the same guard, but testing here as well keeps a repeated tap from being
    // counted again.
    if (!self || self->closing_) return;
    umeng::useDaojuTipOnGameOver("cancel");
    self->onQuit();
  });
  rescue->setName("btnRescue");
  auto buttons = QVLayout::createWithItems({replay, rescue}, QVLayout::VerCen, 100);
  // This layout stacks upwards, so the buttons come first to stand below the message.
  auto content = QVLayout::createWithItems({buttons, message}, QVLayout::HorCen, 90);

  const engine::Size cs = content->getContentSize();
  // The content is centred, so the extra size becomes margins of 20 at the sides and 35 above and
  // below: content of 480 x 260 gets a panel of 520 x 330.
  auto panel = uiDialog::create({cs.width + 40, cs.height + 70});
  panel->setName("panel");
  qv::ui::btnExtends(panel);
  panel_ = qv::ui::addToCenter(panel, this);
  qv::ui::addToCenter(content, panel_);
}

void uiGameOverNormal::onQuit() {
  if (closing_) return;
  closing_ = true;
  // The dismiss callback may itself remove the dialog; this reference keeps it alive for the
  // parent test that follows.
  auto keep = getPtr();
  if (onDismiss_) onDismiss_();
  if (getParent()) removeFromParent();
}
