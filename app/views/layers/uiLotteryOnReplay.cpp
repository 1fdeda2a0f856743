/*
 * Takes the player through one draw, from the box popping in to the confirmed character. show
 * brings the box in, loadTiles or loadKeys readies it, a tap leads through onLottery to showCard,
 * and the card's confirmation sends the selection event. Each step is guarded by a flag, and apart
 * from tappable_ a flag once set stays set, so a dialog serves for one draw. Timers and callbacks
 * hold the dialog weakly and do nothing once it is gone.
 */
#include "app/views/layers/uiLotteryOnReplay.h"

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/rules/lotteryDraw.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvActions.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiLotteryPicked.h"
#include "engine/Actions.h"
#include "engine/ui/Button.h"

namespace {
// Marks the endless shake so that onLottery can stop just that action.
constexpr int kShakeTag = 0x5ac;
engine::FiniteTimeActionPtr shake(float dt) { return qv::actions::shakeAction({dt, 5.f, 5.f}); }
}  // namespace

void uiLotteryOnReplay::afterCreate() {
  uiPopDialog::afterCreate();
  // The result may be null, so each later use of events_ tests it first.
  events_ = dynamic_cast<components::Event*>(addComponent(components::Event::kName));
  // A shared pointer in the button's callback would make the dialog keep itself alive through its
  // own child.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams bp;
  bp.normal = "levelmenu/lotterybox";
  // The same picture serves both states, so the box looks no different while it cannot be tapped.
  bp.disabled = "levelmenu/lotterybox";
  bp.plist = true;
  bp.cb = [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiLotteryOnReplay>(weak.lock())) self->onLottery();
  };
  auto box = qv::ui::newButton(bp);
  box->setName("box");
  box->setEnabled(false);
  box_ = box.get();
  // The frame is sized from the box, so the button has to be made first.
  buildFrame(box->getContentSize());
  qv::ui::addToCenter(box, content());
}

std::string uiLotteryOnReplay::addEventListener(const std::string& name, qv::QvListener handler) {
  return events_ ? events_->addEventListener(name, std::move(handler)) : std::string();
}

void uiLotteryOnReplay::show() {
  if (shown_) return;
  shown_ = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  popIn(false, [weak] {
    auto self = std::dynamic_pointer_cast<uiLotteryOnReplay>(weak.lock());
    if (!self) return;
    // No one may arm the box (no characters came, or the host's moves never
    // end): it arms itself after a while, so the lottery always goes on.
    self->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kArmFallback), engine::CallFunc::create([weak] {
           auto me = std::dynamic_pointer_cast<uiLotteryOnReplay>(weak.lock());
           if (me && !me->armed_) {
             qv::log::warn("uiLotteryOnReplay - never armed; arming over an empty board", me->gamemode_);
             me->loadKeys(me->gamemode_, {});
           }
         })}));
    // A listener may arm the box right here. The fallback queued above then finds armed_ set and
    // does nothing.
    if (self->events_) self->events_->dispatchEvent(kvq::EVT_LOTTERYBOX_ONSHOW);
  });
}

void uiLotteryOnReplay::loadTiles(int gamemode, const std::vector<TilePtr>& tiles) {
  std::vector<int> keys;
  for (const auto& t : tiles)
    if (t) keys.push_back(t->key());
  loadKeys(gamemode, keys);
}

void uiLotteryOnReplay::loadKeys(int gamemode, const std::vector<int>& keys) {
  // The first arming holds: a later call, from the host or the fallback, changes neither the mode
  // nor the highest key.
  if (armed_) return;
  armed_ = true;
  gamemode_ = gamemode;
  total_ = jxUtils::normalCharCountForGameMode(gamemode);
  maxkey_ = lotteryDraw::maxKey(keys, total_);
  // One round lasts 0.6 + 0.4 + 0.4 = 1.4 s.
  auto forever = engine::RepeatForever::create(
      engine::Sequence::create({engine::DelayTime::create(0.6f), shake(0.4f), shake(0.4f)}));
  forever->setTag(kShakeTag);
  box_->runAction(forever);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kArmDelay), engine::CallFunc::create([weak] {
         auto self = std::dynamic_pointer_cast<uiLotteryOnReplay>(weak.lock());
         if (!self || self->drawing_) return;
         qv::ui::LabelParams p;
         p.text = kHint;
         p.font = kvq::FONT_LANTY;
         p.size = 35;
         p.color = qv::color::c4b(0xfffcde);
         p.align = engine::TextHAlignment::Center;
         auto hint = qv::ui::newTTFLabel(p);
         hint->setName("hint");
         self->hint_ = qv::ui::addToRelAp(hint, self->content(), kvq::AP_TC, kvq::AP_BC, {0, -30});
         // The flag and the button's state change together; onLottery tests the flag, so a direct
         // call before this point is turned away too.
         self->tappable_ = true;
         self->box_->setEnabled(true);
       })}));
}

void uiLotteryOnReplay::onLottery() {
  if (!tappable_ || drawing_) return;
  // Set before the shaking starts, so that a second tap during its 5 x 0.2 = 1 s cannot start
  // another draw.
  drawing_ = true;
  tappable_ = false;
  box_->setEnabled(false);
  // Stopped first so that the endless shake and the short ones do not move the box together.
  box_->stopActionByTag(kShakeTag);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  box_->runAction(engine::Sequence::create({engine::Repeat::create(shake(0.2f), 5), engine::CallFunc::create([weak] {
                                              if (auto self = std::dynamic_pointer_cast<uiLotteryOnReplay>(weak.lock()))
                                                self->showCard();
                                            })}));
}

void uiLotteryOnReplay::showCard() {
  // The key is kept in a member because the confirmation callback reads it later.
  drawn_ = lotteryDraw::draw(maxkey_, total_);
  auto card = QVView::make<uiLotteryPicked>(gamemode_, drawn_);
  card->setName("uiLotteryPicked");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  card->setOnConfirmCallback([weak](std::shared_ptr<engine::Node> image) {
    auto self = std::dynamic_pointer_cast<uiLotteryOnReplay>(weak.lock());
    if (!self || !self->events_ || self->selected_) return;
    // Set before the event goes out, so a listener that leads back here, or a second press, sends
    // no second selection.
    self->selected_ = true;
    // Listeners have to any_cast the payload to exactly Selection.
    self->events_->dispatchEventPayload(kvq::EVT_LOTTERYBOX_ONSELECT, std::any(Selection{self->drawn_, image}));
  });
  card_ = card.get();
  qv::ui::addToCenter(card, content());
  if (hint_) {
    hint_->removeFromParent();
    hint_ = nullptr;
  }
}
