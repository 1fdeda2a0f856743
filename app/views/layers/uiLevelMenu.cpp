/*
 * Fills the pop-up frame of uiPopDialog with a panel and wires its five buttons by name. The order
 * in afterCreate matters: the layout's size sets the frame, and layout_ must be set before the
 * strip, the buttons and the switches are looked up in it. Three buttons run callbacks given from
 * outside; the two switches keep their state in GlobalSwitch, so every redraw reads the stored
 * value.
 */
#include "app/views/layers/uiLevelMenu.h"

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/ui/Button.h"

bool uiLevelMenu::musicOn() { return GlobalSwitch::getBool(kMusicKey, true); }
bool uiLevelMenu::effectOn() { return GlobalSwitch::getBool(kEffectKey, true); }

void uiLevelMenu::afterCreate() {
  uiPopDialog::afterCreate();
  engine::Node::Ptr layout;
  if (auto loaded = qv::ui::createLayout("lBottomMenu")) layout = loaded->root;
  if (!layout) {
    qv::log::error("uiLevelMenu - no layout lBottomMenu");
    // An empty panel of the same size keeps the dialog usable: the roof strip is then left out and
    // each missing button is only logged.
    layout = qv::ui::newLayer({400, 600});
  }
  const engine::Size size = layout->getContentSize();
  buildFrame(size);
  // Taps on the panel between its buttons stay on the panel.
  auto under = qv::ui::newButtonForSize(size);
  under->setPressedActionEnabled(false);
  under->setName("panelCatcher");
  qv::ui::addToCenter(under, content());
  qv::ui::addToCenter(uifunc::shallowFilledSprite(size), content());
  layout_ = qv::ui::addToCenter(layout, content());
  buildRoofStrip();
  bindButtons();
  redrawSwitches();
  popIn(true);
}

// The roof strip between the two roof ends, in the layout's space: from the
// right edge of the left roof end to the left edge of the right one, standing
// on the left one's lower edge.
void uiLevelMenu::buildRoofStrip() {
  auto* roofL = layout_->findDescendantByName("roofL");
  auto* roofR = layout_->findDescendantByName("roofR");
  if (!roofL || !roofR) return;
  const engine::Rect l = roofL->getBoundingBox();
  const engine::Rect r = roofR->getBoundingBox();
  const float from = l.origin.x + l.size.width;
  // With a left end at x 0 and 50 wide and a right end starting at 350, the gap is 300, and a
  // strip 100 wide is stretched by 3. Ends that touch or overlap get no strip.
  const float gap = r.origin.x - from;
  if (gap > 0) {
    auto strip = qv::ui::newSprite("levelui/wuding_2");
    strip->setName("roofStrip");
    const engine::Size ss = strip->getContentSize();
    if (ss.width > 0) strip->setScaleX(gap / ss.width);
    strip->setAnchorPoint(kvq::AP_BL);
    strip->setPosition({from, l.origin.y});
    layout_->addChild(strip, roofL->getLocalZOrder());
  }
}

void uiLevelMenu::bindButtons() {
  // act is a plain function pointer, so the actions below cannot capture anything and get the menu
  // as an argument, locked for the length of the tap.
  auto bind = [this, weak = selfLocker(this)](const char* name, void (*act)(uiLevelMenu&)) {
    auto* b = button(name);
    if (!b) {
      qv::log::warn("uiLevelMenu - no button", name);
      return;
    }
    qv::ui::bindbuttonhandler(b, [weak, act](auto*, auto, const std::any&) {
      if (auto self = weak()) act(*self);
    });
  };
  bind("btnBack", [](uiLevelMenu& m) {
    // The callback may remove the menu, which would destroy the very function being run; keep
    // holds the menu until it returns. It is read at the tap, so it can be set after creation.
    if (auto keep = m.getPtr(); m.cbOnBack_) m.cbOnBack_();
  });
  bind("btnReplay", [](uiLevelMenu& m) {
    if (auto keep = m.getPtr(); m.cbOnReplay_) m.cbOnReplay_();
  });
  bind("btnRank", [](uiLevelMenu& m) {
    if (auto keep = m.getPtr(); m.cbOnRank_) m.cbOnRank_();
  });
  bind("btnMusic", [](uiLevelMenu& m) { m.onMusic(); });
  bind("btnEffect", [](uiLevelMenu& m) { m.onEffect(); });
}

engine::ui::Button* uiLevelMenu::button(const std::string& name) const {
  return layout_ ? dynamic_cast<engine::ui::Button*>(layout_->findDescendantByName(name)) : nullptr;
}

void uiLevelMenu::redrawSwitches() {
  if (auto* b = button("btnMusic")) b->setBright(musicOn());
  if (auto* b = button("btnEffect")) b->setBright(effectOn());
}

void uiLevelMenu::onMusic() {
  const bool on = !musicOn();
  // Stored before the redraw, which reads the value back.
  GlobalSwitch::set(kMusicKey, on);
  redrawSwitches();
  AudioHelper::enableMusic(on);
}

void uiLevelMenu::onEffect() {
  const bool on = !effectOn();
  GlobalSwitch::set(kEffectKey, on);
  redrawSwitches();
  AudioHelper::enableEffect(on);
}
