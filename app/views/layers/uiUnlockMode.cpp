/*
 * Builds and animates the dialog that celebrates a newly unlocked level. The constructor looks up
 * the level's row, entering the scene builds the nodes from it, and show() then moves those nodes
 * to their start states and animates them back, so it has to follow the build. The panel is the
 * parent of the fan, the texts, the flowers and the buttons, which therefore scale with it.
 * Leaving goes through the host's callback for the new level, or through plain removal for
 * staying.
 */
#include "app/views/layers/uiUnlockMode.h"

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/plateOrnament.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RichText.h"

namespace {

constexpr engine::Color4B kBrown{0x68, 0x40, 0x2a, 255};

std::shared_ptr<engine::Label> text(const std::string& s, float size, engine::Color4B color) {
  qv::ui::LabelParams p;
  p.text = s;
  p.font = kvq::FONT_LANTY;
  p.size = size;
  p.color = color;
  return qv::ui::newTTFLabel(p);
}

std::shared_ptr<engine::ui::RichText> rich(const std::string& s) {
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 20;
  // The colour in the tag is the same brown as kBrown; change both together.
  return engine::ui::RichText::create("<div fontColor=#68402a>" + s + "</div>", style);
}

// Splits at each '$' and keeps empty pieces, so blank lines survive: "a$$b" gives "a", "" and "b",
// and an empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find('$', start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

}  // namespace

// A missing row is only logged here; valid() tells the host, and the build and show() then do
// nothing.
uiUnlockMode::uiUnlockMode(int nextmode) : nextmode_(nextmode), nextconf_(jxUtils::guankaConf(nextmode)) {
  if (!nextconf_) qv::log::error("uiUnlockMode - no level row for the mode", nextmode);
}

void uiUnlockMode::afterCreate() {
  QVView::afterCreate();
  updateSize(engine::Director::getInstance()->getWinSize());
}

void uiUnlockMode::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  // Entering the scene a second time must not add a second set of nodes. Without a row panel_
  // stays null, which is what show() tests.
  if (built_ || !nextconf_) return;
  built_ = true;
  const engine::Size size = getContentSize();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  qv::ui::addToCenter(qv::ui::newButtonForSize(size), this);  // takes every touch that misses the buttons
  qv::ui::addToCenter(qv::ui::newLayerColor(visible, uifunc::kReadingVeil), this);

  auto panel = uifunc::cliplayer9("levelui/tankuang", {kPanelWidth, kPanelHeight}, "shallow");
  panel->setName("panel");
  // The four steps below attach their nodes to panel_, so it has to be set first.
  panel_ = qv::ui::addToCenter(panel, this);

  buildFan();
  buildIntro();
  buildFlowers();
  buildButtons();
}

// The fan behind the panel, its lower edge 50 under the panel's top.
void uiUnlockMode::buildFan() {
  auto fan = qv::ui::newSprite("unlock/dashanzi");
  fan->setName("fan");
  fan_ = qv::ui::addToRelAp(fan, panel_, kvq::AP_BC, kvq::AP_TC, {0, -50});
  // The negative order draws the fan before its parent, so the panel covers the 50 by which they
  // overlap.
  fan_->setLocalZOrder(-1);
  auto dot = plateOrnament::dot();
  auto palace = rich(nextconf_->gongdian());
  palace->setName("lblGongdian");
  auto name = rich(nextconf_->cnName());
  name->setName("lblCnName");
  auto row = QVLayout::createWithItems({palace, dot, name}, QVLayout::VerCen, 10);
  // The row is measured before its box is made, as the box is 40 wider and 20 higher: a row of 120
  // by 24 gets a box of 160 by 44.
  const engine::Size rs = row->getContentSize();
  auto box = qv::ui::newScale9Sprite("unlock/shixinkuang", {rs.width + 40, rs.height + 20});
  box->setName("nameBox");
  box->setContentSize({rs.width + 40, rs.height + 20});
  qv::ui::addToRelAp(box, fan_, kvq::AP_TC, kvq::AP_CC, {0, 15});
  qv::ui::addToCenter(row, box.get());
  // The ribbon stands on the name bar, not behind it: both read whole.
  auto title = qv::ui::newSprite("unlock/xinguankajiesuo");
  title->setName("title");
  // The ribbon is a child of the fan but is placed by the box: its bottom centre sits 4 above the
  // box's top centre.
  qv::ui::addToRelNode(title, fan_, kvq::AP_BC, box.get(), kvq::AP_TC, {0, 4});
}

// The palace building and the unlock text.
void uiUnlockMode::buildIntro() {
  // The picture is chosen by the mode number, so mode 3 needs a frame named "unlock/gongdian_3".
  auto building = qv::ui::newSprite(fmt::format("unlock/gongdian_{}", nextmode_));
  building->setName("building");
  building->setScale(0.8f);
  qv::ui::addToRelAp(building, panel_, kvq::AP_CC, engine::Vec2{0.25f, 0.5f});
  auto introBox = qv::ui::newScale9Sprite("levelui/yuanjiaokuang_1", {260, 184});
  introBox->setName("introBox");
  introBox->setContentSize({260, 184});
  qv::ui::addToRelAp(introBox, panel_, kvq::AP_CC, engine::Vec2{0.7f, 0.5f});
  QVLayout::Items lines;
  for (const auto& l : splitLines(nextconf_->unlockIntro())) {
    auto label = text(l, 20, kBrown);
    label->setName("introLine");
    // Each line goes in at the front, so "a$b$c" is stored as c, b, a and reads from the top as a,
    // b, c.
    lines.insert(lines.begin(), label);  // the column grows upward
  }
  auto column = QVLayout::createWithItems(lines, QVLayout::HorLft, 5);
  column->setName("introLines");
  qv::ui::addToCenter(column, introBox.get());
}

// Flowers on the top corners.
void uiUnlockMode::buildFlowers() {
  auto fl = qv::ui::newSprite("unlock/dahuahua");
  fl->setName("flowerL");
  flowerL_ = qv::ui::addTo(fl, panel_, kvq::AP_CC, {40, kPanelHeight - 20});
  auto fr = qv::ui::newSprite("unlock/dahuahua");
  fr->setName("flowerR");
  // Mirrors the picture for the right corner; show() has to preserve this sign when it scales the
  // flower.
  fr->setScaleX(-1);
  flowerR_ = qv::ui::addTo(fr, panel_, kvq::AP_CC, {kPanelWidth - 40, kPanelHeight - 20});
}

// The buttons, their top 30 under the panel's bottom.
void uiUnlockMode::buildButtons() {
  auto me = selfLocker(this);
  // Alone, the button is 500 wide. As a pair, each is 270 wide and they stand 20 apart: on the 570
  // panel they span 5 to 275 and 295 to 565.
  auto go = uifunc::btn2it(
      [me](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
        if (auto self = me()) self->onGoToNewMode();
      },
      {}, "levelui/right", "去新关", engine::Size{nextmode_ == 0 ? 500.f : 270.f, 90.f});
  go->setName("btnGoToNewMode");
  // Mode 0 offers no way to stay, so btnStay_ remains null and show() has to skip it.
  if (nextmode_ == 0) {
    btnGo_ = qv::ui::addTo(go, panel_, kvq::AP_TC, {kPanelWidth / 2, -30});
  } else {
    auto stay = uifunc::btn2it(
        [me](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
          if (auto self = me()) self->onQuit();
        },
        {}, "levelui/wrong", "再玩会", engine::Size{270.f, 90.f});
    stay->setName("btnStay");
    btnStay_ = qv::ui::addTo(stay, panel_, kvq::AP_TR, {kPanelWidth / 2 - 10, -30});
    btnGo_ = qv::ui::addTo(go, panel_, kvq::AP_TL, {kPanelWidth / 2 + 10, -30});
    btnStay_->setLocalZOrder(-1);
  }
  // Behind the panel, so that show() can let the buttons slide out from under its lower edge.
  btnGo_->setLocalZOrder(-1);
}

// Call it once the dialog is in the scene; before the build there is no panel and it returns
// without effect.
void uiUnlockMode::show() {
  if (!panel_) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The lift that hides a button behind the panel: for a height of 90 it is 120, which takes the
  // top from -30 to 90 and puts the bottom level with the panel's lower edge.
  const float rise = 30 + btnGo_->getContentSize().height;
  for (engine::Node* b : {btnStay_, btnGo_}) {
    if (!b) continue;
    // The resting place is read before the button is moved, since the action needs it as its goal.
    const engine::Vec2 home = b->getPosition();
    b->setPosition({home.x, home.y + rise});
    std::vector<engine::FiniteTimeActionPtr> steps = {
        engine::DelayTime::create(0.2f), engine::EaseQuadraticActionOut::create(engine::MoveTo::create(0.2f, home))};
    // The note about saved progress hangs under the go button and appears once that has come to
    // rest, 0.4 s after the start. Mode 0 gets none.
    if (b == btnGo_ && nextmode_ != 0)
      steps.push_back(engine::CallFunc::create([weak] {
        auto self = std::dynamic_pointer_cast<uiUnlockMode>(weak.lock());
        if (!self || !self->btnGo_) return;
        qv::ui::LabelParams p;
        p.text = kSavedNote;
        p.font = kvq::FONT_LANTY;
        p.size = 20;
        p.color = {0xff, 0xfc, 0xde, 255};
        auto note = qv::ui::newTTFLabel(p);
        note->setName("lblSavedNote");
        qv::ui::addToRelAp(note, self->btnGo_, kvq::AP_TC, kvq::AP_BC, {0, -10});
      }));
    b->runAction(engine::Sequence::create(steps));
  }
  panel_->setScale(0);
  panel_->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)}));
  // Waits until the panel has reached 1.1, then puts the particles at the middle of the fan. The
  // dialog does without them if they can't be made.
  runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), engine::CallFunc::create([weak] {
                                        auto self = std::dynamic_pointer_cast<uiUnlockMode>(weak.lock());
                                        if (!self || !self->fan_) return;
                                        auto particle = qv::ui::newParticle("flower_2");
                                        if (!particle) return;
                                        particle->setName("flowerParticle");
                                        const engine::Size fs = self->fan_->getContentSize();
                                        particle->setPosition({fs.width / 2, fs.height / 2});
                                        self->fan_->addChild(particle);
                                      })}));
  for (engine::Node* f : {flowerL_, flowerR_}) {
    if (!f) continue;
    // Read before the scale is set to 0, which would lose the mirroring: the right flower has -1
    // here, so it grows to -1.1 and settles at -1.
    const float sx = f->getScaleX();
    f->setScale(0);
    f->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.1f, 1.1f * sx, 1.1f),
                                  engine::ScaleTo::create(0.1f, sx, 1.f)}));
  }
}

// The dialog does not remove itself here; leaving the game is up to the host's callback, and
// without one the button has no effect.
void uiUnlockMode::onGoToNewMode() {
  if (cbOnGoToNewMode_) cbOnGoToNewMode_(nextconf_);
}

void uiUnlockMode::onQuit() { removeFromParent(); }
