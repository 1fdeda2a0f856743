/*
 * Walks the player through a first use of the delete item, on a full-screen mask that carries the
 * panel, the flying gift, the look-alike button and the hand. phase_ moves from Reveal through
 * Continue, HandOver, Gifting and ForcedUse to Done, and decides which taps count; with nothing to
 * give, the guide starts at ForcedUse. Nodes are held weakly, since the mask's tree owns them, so
 * removing the mask ends the guide on screen. The gift timer runs outside that tree and has to be
 * cancelled separately.
 */
#include "app/views/plugins/pluginGuideOnGameOver0.h"

#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/controls/uiDaojuFake.h"
#include "app/views/kit/qvActions.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/scenes/play/GameBaseScene.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/ui/RichText.h"

namespace {

constexpr float kPanelW = 570, kPanelH = 400;

// Characters of the text outside the markup's tags (UTF-8 code points).
int plainChars(const std::string& markup) {
  int n = 0;
  bool inTag = false;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a character counts once, at
  // its lead byte: 鹤 is three bytes but adds 1. Bytes from an opening angle bracket to the closing
  // one add nothing.
  for (unsigned char c : markup) {
    if (c == '<')
      inTag = true;
    else if (c == '>')
      inTag = false;
    else if (!inTag && (c & 0xC0) != 0x80)
      ++n;
  }
  return n;
}

std::shared_ptr<engine::Label> label(const std::string& text, float size, engine::Color4B color) {
  return qv::ui::newTTFLabel(text, kvq::FONT_LANTY, size, color);
}

}  // namespace

pluginGuideOnGameOver0::pluginGuideOnGameOver0(GameBaseScene* scene) : scene_(scene) {
  defineMethod("beginGameOverGuide", this, &pluginGuideOnGameOver0::beginGameOverGuide);
  defineMethod("timeToGiveUserHDH", this, &pluginGuideOnGameOver0::timeToGiveUserHDH);
}

// Covers a plug-in destroyed while its timer still runs. The guarded callbacks need nothing here,
// as alive_ expires with the object.
pluginGuideOnGameOver0::~pluginGuideOnGameOver0() { cancelTimer(); }

void pluginGuideOnGameOver0::onBind_() {
  if (scene_) gamemode_ = scene_->gamemode();
}

void pluginGuideOnGameOver0::onUnbind_() {
  cancelTimer();
  if (auto m = mask_.lock()) m->removeFromParent();
}

// May be called at any time, also twice: a handle of 0 means that no timer is running.
void pluginGuideOnGameOver0::cancelTimer() {
  if (timer_) scheduler::unscheduleGlobal(timer_);
  timer_ = 0;
}

engine::Node* pluginGuideOnGameOver0::mask() const { return mask_.lock().get(); }
uiDaojuFake* pluginGuideOnGameOver0::fakeButton() const { return fake_.lock().get(); }

// Uses the mode cached by onBind_, which is -1 before that. Without a scene or a user the guide is
// not offered.
bool pluginGuideOnGameOver0::timeToGiveUserHDH() {
  if (!scene_ || !CurUser) return false;
  return mGameOverGuide::timeToGiveUserHDH(gamemode_, scene_->getGameType(), CurUser->isGuankaUnlocked(101004002),
                                           CurUser->countForItemid(kvq::ITEMID_HDH));
}

void pluginGuideOnGameOver0::beginGameOverGuide() {
  if (!scene_) return;
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // The mask: black 150 over everything of the game, a button that
  // swallows every tap.
  std::weak_ptr<bool> alive = alive_;
  // The callback holds a raw this, so it tests alive first; the same pattern guards the other
  // callbacks below that use this.
  auto mask = qv::ui::newButtonForSize(
      win, [this, alive](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
        if (!alive.expired()) onMaskTap();
      });
  mask->setName(kMaskName);
  mask->setPressedActionEnabled(false);
  mask->setAnchorPoint(kvq::AP_BL);
  mask->setPosition({0, 0});
  qv::ui::addTo(qv::ui::newLayerColor(win, engine::Color4B{0, 0, 0, 150}), mask.get(), kvq::AP_BL);
  // Over the board and the heads-up, as the game-over dialogs stand.
  scene_->addChild(mask, 100);
  mask_ = mask;
  // The gift: up to three.
  count_ = mGameOverGuide::giftCount(CurUser ? CurUser->countForItemid(kvq::ITEMID_HDH) : 0);
  // The look-alike over the real delete button, not seen yet.
  auto fake = QVView::make<uiDaojuFake>(kvq::ITEMID_HDH);
  fake->setName("fakeHDH");
  // Fallback place, used when the scene has no "hdh" button.
  engine::Vec2 at{win.width / 2, 120};
  if (auto* real = scene_->getUI("hdh")) at = qv::ui::worldPositionAt(real, kvq::AP_CC);
  fake->setAnchorPoint(kvq::AP_CC);
  // The mask must already be in the scene here, since the conversion from world coordinates
  // depends on where it stands.
  fake->setPosition(mask->convertToNodeSpace(at));
  // Scale 0 hides the look-alike until the gift lands on it or forcedUse shows it; clicks stay off
  // until forcedUse.
  fake->setScale(0);
  fake->setClickEnabled(false);
  fake->setOnClick([this, alive](int, uiDaojuFake*) {
    if (!alive.expired()) onFakeTapped();
  });
  mask->addChild(fake, 2);
  fake_ = fake;
  // With a gift to give, the gift panel opens; without, the hand points
  // straight at the look-alike delete button.
  if (count_ > 0)
    openPanel();
  else
    forcedUse();
}

// Builds the panel from the top down and then starts the reveal. The parts are made first because
// runReveal reads lines_ and box_.
void pluginGuideOnGameOver0::openPanel() {
  auto mask = mask_.lock();
  if (!mask) return;
  phase_ = mGameOverGuide::Phase::Reveal;
  auto panel = uifunc::cliplayer9("levelui/tankuang", {kPanelW, kPanelH}, "shallow");
  panel->setName("guidePanel");
  panel->setAnchorPoint(kvq::AP_CC);
  auto* p = qv::ui::addToCenter(panel, mask.get());
  panel_ = panel;
  auto portrait = qv::ui::newSprite("levelui/davuduzi_datu");
  portrait->setName("portrait");
  // Stands with its foot at y 350 on a panel 400 high, and the order of -1 puts it behind, so the
  // lowest 50 units are covered by the panel.
  qv::ui::addTo(portrait, p, kvq::AP_BC, {kPanelW / 2, kPanelH - 50});
  portrait->setLocalZOrder(-1);
  qv::ui::addToRelNode(qv::ui::newSprite("levelui/davuduzi_name"), p, kvq::AP_TR, portrait.get(), kvq::AP_TL);
  qv::ui::addToRelAp(qv::ui::newSprite("levelui/xiaohuahua"), p, kvq::AP_CC, kvq::AP_TL);
  qv::ui::addToRelAp(qv::ui::newSprite("levelui/xiaohuahua"), p, kvq::AP_CC, kvq::AP_BR);

  addStoryLines(p);
  addGiftBox(p);
  runReveal();
}

void pluginGuideOnGameOver0::addStoryLines(engine::Node* p) {
  QVLayout::Items items;
  lines_.clear();
  int i = 0;
  for (const auto& markup : mGameOverGuide::storyLines()) {
    engine::ui::RichText::Style style;
    style.font = kvq::FONT_LANTY;
    style.fontSize = 23;
    auto line = engine::ui::RichText::create(markup, style);
    line->setName("storyLine" + std::to_string(++i));
    line->setVisible(false);
    // Kept in story order, unlike items, because runReveal pairs lines_[k] with storyLines()[k].
    lines_.push_back(line);
    // Inserting at the front makes the first story line the last item, which puts it at the top of
    // the column.
    items.insert(items.begin(), line);  // the column grows upward
  }
  auto column = QVLayout::createWithItems(items, QVLayout::HorLft, 15);
  column->setName("storyLines");
  qv::ui::addToRelAp(column, p, kvq::AP_CC, engine::Vec2{0.5f, 0.7f});
}

void pluginGuideOnGameOver0::addGiftBox(engine::Node* p) {
  auto image = qv::ui::newSprite("daoju_hedinghong");
  image->setName("giftImage");
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY1;
  style.fontSize = 50;
  auto amount =
      engine::ui::RichText::create("<div fontcolor=#68402a fontsize=50>X</div><div fontcolor=#68402a fontsize=70>" +
                                       std::to_string(count_) + "</div>",
                                   style);
  amount->setName("giftCount");
  auto row = QVLayout::createWithItems({image, amount}, QVLayout::VerBtm, 10);
  const engine::Size rs = row->getContentSize();
  // The row is laid out first, as the box takes its height from it plus 30. The width is fixed at
  // 0.8 of 570, that is 456.
  auto box = qv::ui::newScale9Sprite("levelui/beijinglan", {kPanelW * 0.8f, rs.height + 30});
  box->setName("giftBox");
  box->setContentSize({kPanelW * 0.8f, rs.height + 30});
  qv::ui::addToCenter(row, box.get());
  auto* b = qv::ui::addToRelAp(box, p, kvq::AP_CC, engine::Vec2{0.5f, 0.25f});
  // Hidden by scale until runReveal pops it up, or endReveal sets it to full size.
  b->setScale(0);
  box_ = box;
  gift_ = image;
}

// Chains everything into one sequence on the mask, under a tag, so that endReveal can cut the
// whole reveal short with a single stop.
void pluginGuideOnGameOver0::runReveal() {
  // The reveal, line after line, then the box and the hint.
  std::vector<engine::FiniteTimeActionPtr> steps;
  std::weak_ptr<bool> alive = alive_;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    auto w = lines_[k];
    const int chars = plainChars(mGameOverGuide::storyLines()[k]);
    steps.push_back(engine::CallFunc::create([w] {
      if (auto l = w.lock()) {
        l->setVisible(true);
        l->startReveal(12.f, 0.2f);
      }
    }));
    // Waits until the line is written out: its characters at 12 a second, the 0.2 passed to
    // startReveal, and a 0.1 s gap. A line of 24 characters waits 2 + 0.3 = 2.3 s. Change the rate
    // here and in startReveal together.
    steps.push_back(engine::DelayTime::create(chars / 12.f + 0.2f + 0.1f));
  }
  steps.push_back(engine::DelayTime::create(0.2f));
  std::weak_ptr<engine::Node> wb = box_;
  steps.push_back(engine::CallFunc::create([wb] {
    if (auto bx = wb.lock())
      bx->runAction(
          engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)}));
  }));
  // The box's pop runs on the box, not in this sequence, so its 0.3 s is waited for here, plus a
  // 0.2 s pause.
  steps.push_back(engine::DelayTime::create(0.3f + 0.2f));
  steps.push_back(engine::CallFunc::create([this, alive] {
    if (!alive.expired()) endReveal();
  }));
  auto reveal = engine::Sequence::create(steps);
  reveal->setTag(kRevealActionTag);
  mask_.lock()->runAction(reveal);
}

void pluginGuideOnGameOver0::onMaskTap() {
  // The rules only tell whether a tap moves the guide on; the phase itself is changed by the
  // methods called below. In the phases after Continue a tap on the mask does nothing.
  const auto next = mGameOverGuide::afterMaskTap(phase_);
  if (next == phase_) return;
  if (phase_ == mGameOverGuide::Phase::Reveal)
    endReveal();
  else if (phase_ == mGameOverGuide::Phase::Continue)
    handOver();
}

// Reached by a tap or by the end of the sequence, whichever comes first; the phase test makes the
// later one a no-op. Everything is brought to its final look, whatever point the reveal had
// reached.
void pluginGuideOnGameOver0::endReveal() {
  if (phase_ != mGameOverGuide::Phase::Reveal) return;
  if (auto m = mask_.lock()) m->stopActionByTag(kRevealActionTag);
  for (auto& w : lines_)
    if (auto l = w.lock()) {
      l->stopReveal();
      l->setVisible(true);
    }
  if (auto b = box_.lock()) {
    // A tap in the middle of the pop would otherwise leave its scaling running against the full
    // size set next.
    b->stopAllActions();
    b->setScale(1);
  }
  showContinueHint();
}

void pluginGuideOnGameOver0::showContinueHint() {
  // Set before the panel is looked up, so the next tap hands over even if the panel is gone.
  phase_ = mGameOverGuide::Phase::Continue;
  auto panel = panel_.lock();
  if (!panel) return;
  auto hint = label("点击继续", 20, {0xff, 0xfc, 0xde, 255});
  hint->setName("lblContinue");
  qv::ui::addToRelAp(hint, panel.get(), kvq::AP_TC, kvq::AP_BC, {0, -10});
  hint->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::FadeOut::create(1.f), engine::FadeIn::create(1.f)})));
}

// Flies a copy of the gift from the panel to the look-alike. The copy is a child of the mask, so
// it survives the panel's removal halfway through.
void pluginGuideOnGameOver0::handOver() {
  phase_ = mGameOverGuide::Phase::HandOver;
  auto mask = mask_.lock();
  auto gift = gift_.lock();
  auto fake = fake_.lock();
  if (!mask || !fake) return;
  fake->setClickEnabled(false);
  fake->setAnimationEnabled(true);
  // Measured now, while the panel still holds the gift; without a gift the flight starts at the
  // mask's centre.
  engine::Vec2 from = mask->convertToNodeSpace(qv::ui::worldPositionAt(gift ? gift.get() : mask.get(), kvq::AP_CC));
  auto image = qv::ui::newSprite("daoju_hedinghong");
  image->setName("flyingGift");
  image->setPosition(from);
  mask->addChild(image, 3);
  if (gift) gift->setVisible(false);
  std::weak_ptr<bool> alive = alive_;
  // Weak, so the image's own action doesn't keep the image alive.
  std::weak_ptr<engine::Node> wi = image;
  const engine::Vec2 to = fake->getPosition();
  image->runAction(
      engine::Sequence::create({qv::actions::shakeAction({0.4f, 5.f, 5.f}), engine::CallFunc::create([this, alive] {
                                  if (alive.expired()) return;
                                  if (auto p = panel_.lock()) p->removeFromParent();
                                }),
                                engine::MoveTo::create(0.5f, to), engine::CallFunc::create([this, alive, wi] {
                                  if (alive.expired()) return;
                                  if (auto f = fake_.lock()) f->setScale(1);
                                  if (auto i = wi.lock()) i->removeFromParent();
                                  startGifting();
                                })}));
}

// Gives the items one request at a time, count_ in all, and moves on to forcedUse when the last is
// done. Unbinding midway cancels the gifts still to come.
void pluginGuideOnGameOver0::startGifting() {
  phase_ = mGameOverGuide::Phase::Gifting;
  cancelTimer();
  std::weak_ptr<bool> alive = alive_;
  timer_ = scheduler::scheduleForCount(
      [] {
        Request::accquireItems(nlohmann::json::array({{{"num", 1}, {"itemid", kvq::ITEMID_HDH}}}));
      },
      count_, mGameOverGuide::kGiftInterval,
      [this, alive] {
        if (alive.expired()) return;
        // The count has run out, so the handle is cleared and a later cancelTimer won't unschedule
        // a finished timer.
        timer_ = 0;
        forcedUse();
      });
}

// Comes after the gifts, or straight from beginGameOverGuide when there are none. In that case the
// look-alike is still at scale 0, which is why the scale is set here again.
void pluginGuideOnGameOver0::forcedUse() {
  phase_ = mGameOverGuide::Phase::ForcedUse;
  auto fake = fake_.lock();
  auto mask = mask_.lock();
  if (!fake || !mask) return;
  fake->setScale(1);
  fake->setClickEnabled(true);
  fake->setAnimationEnabled(false);
  fake->setUsable(true);
  const engine::Vec2 c = fake->getPosition();
  const float top = c.y + fake->getContentSize().height / 2;
  auto hand = qv::ui::newSprite("shou");
  hand->setName("guideHand");
  hand->setRotation(180);
  hand->setAnchorPoint(kvq::AP_BC);  // turned: its upper edge as seen
  // Hand and tip are placed from the button's top edge. With a centre at y 120 and a height of
  // 100, top is 170, the hand's upper edge swings between 240 and 200, and the tip stands at 340.
  hand->setPosition({c.x, top + 70});
  mask->addChild(hand, 3);
  hand->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::MoveBy::create(0.5f, {0, -40}), engine::MoveBy::create(0.5f, {0, 40})})));
  auto tip = label("点击下方鹤顶红", 30, {0xff, 0xfc, 0xde, 255});
  tip->setName("lblTapBelow");
  tip->setAnchorPoint(kvq::AP_BC);
  tip->setPosition({c.x, top + 170});
  mask->addChild(tip, 3);
}

void pluginGuideOnGameOver0::onFakeTapped() {
  if (phase_ != mGameOverGuide::Phase::ForcedUse) return;
  // Set first, so another tap on the look-alike is ignored. The mask is taken off before the event
  // goes out, so the real item is triggered with the guide already gone.
  phase_ = mGameOverGuide::Phase::Done;
  if (auto m = mask_.lock()) m->removeFromParent();
  uifunc::dispatchEvent(kvq::EVT_TRIGGER_DAOJU_OUTSIDE, nlohmann::json{{"id", kvq::ITEMID_HDH}});
}
