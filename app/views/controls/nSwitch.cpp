/*
 * Draws a two-position switch and passes every state it shows to the setting behind it.
 * afterCreate builds the parts and then calls switchToOn, the one place where a state is drawn and
 * reported. Options supplies the reading and writing: audioOptions ties them to GlobalSwitch and
 * AudioHelper, settingOptions to functions of mPlayerSettings. The widget keeps no copy of the
 * state, so currentState asks the setting each time.
 */
#include "app/views/controls/nSwitch.h"

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/qvColor.h"
#include "app/views/kit/qvui.h"

namespace {

std::shared_ptr<engine::Label> caption(const std::string& text) {
  qv::ui::LabelParams p;
  p.text = text;
  p.font = kvq::FONT_YUES;
  p.size = 40;
  p.color = qv::color::c4b(0xFFFCDE);
  p.maxwidth = 1;  // one character per line
  return qv::ui::newTTFLabel(p);
}

}  // namespace

nSwitch::nSwitch(Options options) : options_(std::move(options)) {}

std::optional<bool> nSwitch::currentState() const {
  return options_.getCurState ? options_.getCurState() : std::nullopt;
}

void nSwitch::afterCreate() {
  QVView::afterCreate();
  updateSize(engine::Size{50, 200});
  // One icon alone is ignored. The two sprites share a spot, and switchToOn shows one at a time.
  iconEnabled_ = options_.iconOn && options_.iconOff;
  if (iconEnabled_) {
    spOn_ = qv::ui::addToRelAp(qv::ui::newSprite(*options_.iconOn), this, kvq::AP_CC, engine::Vec2{0.5f, 0.9f});
    spOff_ = qv::ui::addToRelAp(qv::ui::newSprite(*options_.iconOff), this, kvq::AP_CC, engine::Vec2{0.5f, 0.9f});
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto position = [&](const std::string& text, float y, bool on) {
    auto label = caption(text);
    engine::Node* placed = qv::ui::addToRelAp(label, this, kvq::AP_CC, engine::Vec2{0.5f, y});
    // The button covers the caption at the same point and keeps its own value of on, so a tap sets
    // that position rather than toggling.
    auto button = qv::ui::newButtonForSize({90, 80}, [weak, on](engine::ui::Widget*, auto, const std::any&) {
      if (auto self = std::dynamic_pointer_cast<nSwitch>(weak.lock())) self->switchToOn(on);
    });
    button->setName(on ? "btnOn" : "btnOff");
    qv::ui::addToRelAp(button, this, kvq::AP_CC, engine::Vec2{0.5f, y});
    return placed;
  };
  lblOn_ = position("开", 0.5f, true);
  lblOff_ = position("关", 0.1f, false);
  // The seal stands under the chosen caption, so the caption reads on it.
  auto ring = qv::ui::newSprite("menu_circle");
  ring->setAnchorPoint(kvq::AP_CC);
  addChild(ring, -1);
  spMask_ = ring.get();
  // This comes last because switchToOn needs the captions and the ring in place.
  switchToOn(currentState());
}

void nSwitch::switchToOn(std::optional<bool> on) {
  // The fallback to off is for drawing only; the callback receives on itself, so it can tell unset
  // from off.
  const bool shown = on.value_or(false);
  if (iconEnabled_) {
    spOn_->setVisible(shown);
    spOff_->setVisible(!shown);
  }
  // Ring and captions share a parent, so the position is copied without conversion. Before
  // afterCreate the ring is null and a call only reports.
  if (spMask_) spMask_->setPosition((shown ? lblOn_ : lblOff_)->getPosition());
  if (options_.onStatusChanged) options_.onStatusChanged(on);
}

// --- the four switches -----------------------------------------------------------
namespace {

// key is captured as a bare pointer, so it has to outlive the switch, as a string literal does.
nSwitch::Options audioOptions(const char* key, const char* iconOn, const char* iconOff, void (*apply)(bool)) {
  nSwitch::Options o;
  o.iconOn = iconOn;
  o.iconOff = iconOff;
  // There is always a value here: a key never stored reads as on, and creating the switch then
  // stores true.
  o.getCurState = [key] { return std::optional<bool>(GlobalSwitch::get<bool>(key, true)); };
  o.onStatusChanged = [key, apply](std::optional<bool> on) {
    const bool v = on.value_or(false);
    GlobalSwitch::set(key, v);
    apply(v);
  };
  return o;
}

// An unset setting shown again stays unset: nothing to store.
nSwitch::Options settingOptions(std::optional<bool> (*read)(), void (*write)(bool)) {
  nSwitch::Options o;
  o.getCurState = read;
  // Without this check, merely showing an unset setting would store it as off.
  o.onStatusChanged = [write](std::optional<bool> on) {
    if (on) write(*on);
  };
  return o;
}

}  // namespace

nMusicSwitch::nMusicSwitch()
    : nSwitch(audioOptions("music_is_on", "menu_music_icon_on", "menu_music_icon_off", &AudioHelper::enableMusic)) {}
void nMusicSwitch::afterCreate() {
  nSwitch::afterCreate();
  switchToOn(currentState());
}

nEffectSwitch::nEffectSwitch()
    : nSwitch(audioOptions("effect_is_on", "menu_sound_icon_on", "menu_sound_icon_off", &AudioHelper::enableEffect)) {}
void nEffectSwitch::afterCreate() {
  nSwitch::afterCreate();
  switchToOn(currentState());
}

// With the setting unset, the ring stands on 关 and nothing is written; a tap on 关 then passes
// false, which is stored.
nNamecardSwitch::nNamecardSwitch()
    : nSwitch(settingOptions(&mPlayerSettings::isNamecardShowedInGame, &mPlayerSettings::showNamecardInGame)) {}
void nNamecardSwitch::afterCreate() {
  nSwitch::afterCreate();
  switchToOn(currentState());
}

nRankInGameSwitch::nRankInGameSwitch()
    : nSwitch(settingOptions(&mPlayerSettings::isRankShowedInGame, &mPlayerSettings::showRankInGame)) {}
void nRankInGameSwitch::afterCreate() {
  nSwitch::afterCreate();
  switchToOn(currentState());
}
