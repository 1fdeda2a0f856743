/*
 * Shows the player's gold in two forms that share one subscription. GoldFollower listens to the
 * current user from the end of the enter transition to the exit and calls onGoldChanged, which
 * rewrites the label in uiGold and rebuilds the whole badge in uiGold2. Both read the count
 * through goldText when they draw, so the event only tells them that the gold changed.
 */
#include "app/views/controls/uiGold.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "engine/Actions.h"

// --- following the gold ------------------------------------------------------------
std::string GoldFollower::goldText() { return std::to_string(CurUser ? CurUser->gold() : 0); }

void GoldFollower::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  // A filled handle_ means the counter already listens, so a repeated call adds no second
  // listener.
  if (!CurUser || !handle_.empty()) return;
  // Remembers whom it subscribed to, so onExit unsubscribes from that user even if CurUser has
  // changed by then. The weak pointer does not keep the user alive.
  user_ = CurUser;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  handle_ = CurUser->addEventListener(kvq::EVT_ITEM_UPDATED, [weak](const qv::QvEvent& e) {
    const nlohmann::json& data = e.json();
    // The object test comes first because value() throws on JSON that is not an object.
    if (!data.is_object() || data.value("itemid", 0LL) != kvq::ITEMID_GOLD) return;
    if (auto self = std::dynamic_pointer_cast<GoldFollower>(weak.lock())) self->onGoldChanged();
  });
}

void GoldFollower::onExit() {
  if (auto user = user_.lock(); user && !handle_.empty()) user->removeEventListener(kvq::EVT_ITEM_UPDATED, handle_);
  // An empty handle lets the next enter transition subscribe again.
  handle_.clear();
  user_.reset();
  QVView::onExit();
}

// --- uiGold ------------------------------------------------------------------------
uiGold::uiGold(std::optional<engine::Color4B> color) : color_(color.value_or(qv::color::c4b(0xFFFCDE))) {}

void uiGold::afterCreate() {
  GoldFollower::afterCreate();
  qv::ui::LabelParams p;
  p.text = goldText();
  p.font = kvq::FONT_YUES;
  p.size = 30;
  p.color = color_;
  auto label = qv::ui::newTTFLabel(p);
  label->setAnchorPoint(kvq::AP_CL);
  label->setName("lblgold");
  lblgold_ = label.get();
  auto row = QVLayout::createWithItems({qv::ui::newSprite("yuanbao"), label}, QVLayout::VerCen, 0);
  // The size is taken from the row once; onGoldChanged replaces only the text.
  updateSize(row->getContentSize());
  qv::ui::addToCenter(row, this);
}

void uiGold::onGoldChanged() {
  if (lblgold_) lblgold_->setString(goldText());
}

// --- uiGold2 -----------------------------------------------------------------------
uiGold2::uiGold2(Options options) : options_(options) {}

engine::Size uiGold2::badgeSize(float labelWidth, std::optional<engine::Size> minimum) {
  // Leaves 130 for the icon, the plus sign and the margins. A label 90 wide needs 220 and gets the
  // least width of 250; one 150 wide gets 280.
  engine::Size s{std::max(250.f, labelWidth + 130.f), 50.f};
  if (minimum) s = qv::ui::boundsize(s, *minimum);
  return s;
}

void uiGold2::afterCreate() {
  GoldFollower::afterCreate();
  build();
}

void uiGold2::build() {
  // Frees the old frame and label, so bg_ and lblgold_ must not be used until they are assigned
  // again below. A fade running on the old frame does not carry over to the new one.
  removeAllChildren();
  qv::ui::LabelParams p;
  p.text = goldText();
  p.font = kvq::FONT_DEFAULT;
  p.size = 30;
  p.color = qv::color::c4b(0x68402A);
  auto label = qv::ui::newTTFLabel(p);
  label->setName("lblgold");
  // The label is made before the frame because its width decides the frame's size.
  const engine::Size badge = badgeSize(label->getContentSize().width, options_.size);
  auto frame = qv::ui::newScale9Sprite("levelui/biaotilan", badge);
  frame->setName("bg");
  // The frame's size; with its art missing the badge keeps its own.
  updateSize(qv::ui::boundsize(badge, frame->getContentSize()));
  bg_ = qv::ui::addToCenter(frame, this);
  qv::ui::addToRelAp(qv::ui::newSprite("yuanbao"), bg_, kvq::AP_CL, kvq::AP_CL, {20, 0});
  // The cast relies on addToRelAp giving back the node it was passed, here the label.
  lblgold_ = static_cast<engine::Label*>(qv::ui::addToRelAp(label, bg_, kvq::AP_CC, kvq::AP_CC, {5, 0}));
  qv::ui::addToRelAp(qv::ui::newSprite("jiahao"), bg_, kvq::AP_CR, kvq::AP_CR, {-10, 0});
}

void uiGold2::playInAnimation(float seconds) {
  if (!bg_) return;
  bg_->setOpacity(0);
  // Makes the icon, the count and the plus sign fade along with the frame that holds them.
  bg_->setCascadeOpacityEnabled(true);
  bg_->runAction(engine::FadeIn::create(seconds));
}

void uiGold2::playOutAnimation(float seconds) {
  if (!bg_) return;
  // Set here too, since bg_ may be a rebuilt frame that never went through playInAnimation.
  bg_->setCascadeOpacityEnabled(true);
  bg_->runAction(engine::FadeOut::create(seconds));
}
