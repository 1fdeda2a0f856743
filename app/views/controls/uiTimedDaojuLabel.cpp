/*
 * Shows a two-faced card and turns it on a global timer. afterCreate builds the faces and hooks
 * the card's open callback, which fills the label from _timeLeft when the time face comes up. The
 * timer starts once the enter transition is over and is stopped on exit and in the destructor.
 * Reading the time can itself trigger a rebuild of the item buttons, so _timeLeft is more than a
 * plain getter.
 */
#include "app/views/controls/uiTimedDaojuLabel.h"

#include <ctime>

#include "app/configs/kvq.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/model/rules/daojuRules.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvDatetime.h"
#include "app/views/controls/uiCard.h"
#include "app/views/kit/qvui.h"

namespace {
// Seconds since the epoch of a local date.
double secondsOf(const qv::datetime::DateObj& d) {
  // std::tm counts years from 1900 and months from 0, so May 2024 becomes 124 and 4.
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return static_cast<double>(std::mktime(&tm));
}
}  // namespace

uiTimedDaojuLabel::~uiTimedDaojuLabel() { stopTimer(); }

void uiTimedDaojuLabel::afterCreate() {
  auto badgeFace = qv::ui::newSprite("xianshi/bg");
  qv::ui::addToCenter(qv::ui::newSprite("xianshi/xianshi_daoju"), badgeFace.get());
  auto timeFace = qv::ui::newSprite("xianshi/bg");
  qv::ui::LabelParams p;
  p.text = " ";
  p.font = kvq::FONT_LANTY;
  p.size = 20;
  p.color = qv::color::c4b(0xfffcde);
  p.outlineWidth = 2;
  p.outlineColor = qv::color::c4b(0x68402a);
  auto label = qv::ui::newTTFLabel(p);
  label->setName("lblTimeLeft");
  // label_ and card_ are plain pointers; the node tree owns both objects.
  label_ = label.get();
  qv::ui::addToCenter(label, timeFace.get());
  auto card = uiCard::create(timeFace, badgeFace);
  card_ = card.get();
  updateSize(card->getContentSize());
  qv::ui::addToCenter(card, this);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  card->setCbOnOpen([weak](bool timeFaceUp) {
    auto self = std::dynamic_pointer_cast<uiTimedDaojuLabel>(weak.lock());
    if (self && timeFaceUp && self->label_) self->label_->setString(self->_timeLeft());
  });
}

void uiTimedDaojuLabel::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  // Entering again replaces the old timer instead of adding a second one.
  stopTimer();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  timer_ = scheduler::scheduleGlobal(
      [weak](float) {
        auto self = std::dynamic_pointer_cast<uiTimedDaojuLabel>(weak.lock());
        if (self && self->card_) self->card_->open();
      },
      kFlipInterval);
}

void uiTimedDaojuLabel::onExit() {
  stopTimer();
  QVView::onExit();
}

void uiTimedDaojuLabel::stopTimer() {
  if (timer_) scheduler::unscheduleGlobal(timer_);
  timer_ = 0;
}

std::string uiTimedDaojuLabel::_timeLeft() {
  auto& manager = mTimedDaojuManager::getInstance();
  const auto expiry = manager.expireDate(itemid_);
  if (!expiry) return {};
  const double now = secondsOf(qv::datetime::now());
  const double at = secondsOf(*expiry);
  if (at < now) {
    // The rebuild may drop the last other reference to this label while the method is still
    // running; keep holds it until the return.
    auto keep = getPtr();  // every button rebuilds, this card's own included
    manager.forceValidate();
    return daojuRules::kExpiredText;
  }
  // One second is taken off: an expiry 61 s ahead is passed on as 60.
  return daojuRules::timeLeftText(at - 1 - now);
}
