/*
 * Shows a column of menu entries and runs the callback of the one chosen, then closes. addMenu
 * collects the entries, entering the scene builds the panel, and show then makes a caption and a
 * touch area for each entry, so entries have to be added before show. An index n means the same
 * entry in menus_ and buttons_. Choosing and dismissing both end in close, after which further
 * taps do nothing.
 */
#include "app/views/layers/uiMenu.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/uiBottomMenu.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/removeDialog.h"
#include "app/views/plugins/pluginUM.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Random.h"

QV_REGISTER_VIEW(uiMenu)

std::shared_ptr<uiMenu> uiMenu::create() { return QVView::create<uiMenu>(nullptr, std::string(kName), std::nullopt); }

uiMenu::uiMenu() = default;

void uiMenu::afterCreate() { updateSize(engine::Director::getInstance()->getWinSize()); }

void uiMenu::addMenu(int kind, std::function<void()> callback) {
  // Unknown kinds are turned away here, so show and onChoose can use what find returns without a
  // null test.
  if (!mMenuPanel::find(kind)) {
    qv::log::warn("uiMenu - unknown menu kind", kind);
    return;
  }
  menus_.push_back({kind, std::move(callback)});
}

void uiMenu::setOnQuitCallback(std::function<void()> callback) { onQuit_ = std::move(callback); }

void uiMenu::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  // panel_ also marks the build as done, so entering a scene again adds no second frame.
  if (panel_) return;
  // The column panel: a tap anywhere outside the entries dismisses it.
  auto frame = QVView::make<uiBottomMenu>();
  frame->setName("uiBottomMenu");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  frame->setDismissCallback([weak] {
    if (auto self = std::dynamic_pointer_cast<uiMenu>(weak.lock())) self->onQuit();
  });
  qv::ui::addToCenter(frame, this);
  panel_ = frame->getPlaceArea();
  addComponent(pluginUM::kName);
}

void uiMenu::show() {
  if (shown_) return;
  if (!panel_) {
    qv::log::error("uiMenu - show before the panel is on the screen");
    return;
  }
  // Set after the panel test, so a call that came too early can be made again.
  shown_ = true;
  const engine::Size area = panel_->getContentSize();
  const bool gift = jxUtils::hasUnclaimedIlluReward();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (std::size_t n = 0; n < menus_.size(); ++n) {
    const auto* kind = mMenuPanel::find(menus_[n].kind);
    const auto place = mMenuPanel::place(n);
    // The place is a fraction of the panel: 0.5 and 0.8 in an area of 400 by 600 give 200 and 480.
    const engine::Vec2 at{area.width * place.x, area.height * place.y};
    qv::ui::LabelParams lp;
    lp.text = kind->caption;
    lp.font = kvq::FONT_YUES;
    lp.size = mMenuPanel::kCaptionSize;
    lp.maxwidth = 1;
    auto caption = qv::ui::newTTFLabel(lp);
    caption->setName("caption");
    qv::ui::addTo(caption, panel_, kvq::AP_CC, at);
    const engine::Size cs = caption->getContentSize();
    // The touch area is sized from the finished caption, so the caption is made first. The
    // callback holds the index and not a reference, since a later addMenu may move the vector's
    // items.
    auto touch = qv::ui::newButtonForSize({cs.width * mMenuPanel::kTouchWidth, cs.height * mMenuPanel::kTouchHeight},
                                          [weak, n](auto*, auto, const std::any&) {
                                            if (auto self = std::dynamic_pointer_cast<uiMenu>(weak.lock()))
                                              self->onChoose(n);
                                          });
    touch->setName("menu_" + std::to_string(kind->kind));
    buttons_.push_back(qv::ui::addTo(touch, panel_, kvq::AP_CC, at));
    if (kind->kind == mtIllustrated && gift) {
      auto box = qv::ui::newSprite(kGift);
      box->setName(kGift);
      qv::ui::addToRelNode(box, panel_, kvq::AP_TC, caption.get(), kvq::AP_BC, {0, -mMenuPanel::kGiftBelow});
      // The pause is drawn once for the box, so each round takes the same time: the pause plus 4 x
      // 0.2 = 0.8 s.
      const float d = mMenuPanel::giftPause(engine::random::uniform01());
      box->runAction(engine::RepeatForever::create(engine::Sequence::create(
          {engine::DelayTime::create(d), engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.f),
           engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.f)})));
    }
  }
}

// Gives null before show has run, as there are no buttons yet.
engine::Node* uiMenu::entryButton(std::size_t n) const { return n < buttons_.size() ? buttons_[n] : nullptr; }

void uiMenu::onChoose(std::size_t n) {
  if (closed_ || n >= menus_.size()) return;
  const auto* kind = mMenuPanel::find(menus_[n].kind);
  // The click is recorded only if the member is there, and before the callback runs.
  if (hasMember("umRecordPageClicks")) call<void>("umRecordPageClicks", std::string(kind->page));
  // The callback may drop the last outside hold on the menu; this keeps it alive until close is
  // done.
  auto keep = getPtr();
  // A copy, so that it stays whole even if the callback changes menus_.
  auto callback = menus_[n].callback;
  if (callback) callback();
  // An entry without a callback closes the menu too. If the callback has already closed it, this
  // call returns at once.
  close();
}

void uiMenu::onQuit() {
  if (closed_) return;
  auto keep = getPtr();
  if (onQuit_) onQuit_();
  close();
}

void uiMenu::close() {
  if (closed_) return;
  // Set before the removal, so that a call coming back here during it stops at the test above.
  closed_ = true;
  removeDialog(*this, kName);
}
