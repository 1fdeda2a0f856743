/*
 * Builds a toast box around a label, runs its whole life as one action sequence on the running
 * scene and remembers a single key to drop repeats. The key is shared by all toasts of the
 * process: makeText sets it, while the sequence's end, the box's exit event and reset clear it.
 * Delayed toasts go through the same makeText when their timer fires.
 */
#include "app/views/layers/Toast.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "app/views/kit/qvui.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

namespace {

std::optional<std::string>& key() {
  static std::optional<std::string> k;
  return k;
}

constexpr float kRiseTime = 0.4f;
constexpr float kFadeOutTime = 0.3f;
constexpr std::uint8_t kShownOpacity = 128;

}  // namespace

const std::optional<std::string>& Toast::curKey() { return key(); }

void Toast::reset() { key().reset(); }

engine::Node* Toast::makeText(const std::string& text, float seconds, std::optional<std::string> withKey) {
  if (text.empty()) {
    qv::log::error("Toast.makeText - text is required");
    return nullptr;
  }
  // Only a keyed toast can be dropped here; one without a key passes even while another is up.
  if (withKey && key() == withKey) return nullptr;  // that toast is still up
  auto* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  if (!scene) {
    qv::log::error("Toast.makeText - no running scene", text);
    return nullptr;
  }
  // Stored after the checks above, and also when empty, which wipes the key of an earlier toast.
  key() = std::move(withKey);

  qv::ui::LabelParams params;
  params.text = text;
  params.font = kvq::FONT_YUES;
  params.size = 30;
  params.color = qv::color::c4b(0xFFFCDE);
  params.maxwidth = director->getWinSize().width * 0.8f;
  auto label = qv::ui::newTTFLabel(params);
  const engine::Size ls = label->getContentSize();
  // The box follows the measured label: a label of 300 by 40 gets a box of 350 by 48.
  auto box = qv::ui::newLayerColor({ls.width + 50.f, ls.height * 1.2f}, engine::Color4B{0, 0, 0, 255});
  qv::ui::addToCenter(label, box.get());
  box->setName("Toast");
  // Covers a box that goes before its sequence ends, as when its scene is left; otherwise the key
  // would stay set and block later toasts with it.
  box->setNodeEventHandler([](std::string_view event) {
    if (event == engine::kNodeEventExit) key().reset();
  });
  qv::ui::addToRelAp(box, scene, kvq::AP_TC, kvq::AP_BC);
  // Lets the label fade together with the box, since the fades run on the box alone.
  box->setCascadeOpacityEnabled(true);
  box->setOpacity(0);
  const engine::Vec2 target = qv::ui::positionAt(scene, {0.5f, 0.15f});
  // With the default of 1 second this takes 0.4 + 1 + 0.3 = 1.7 s; the key is cleared just before
  // the box removes itself.
  box->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::EaseIn::create(engine::MoveTo::create(kRiseTime, target), 0.6f),
                              engine::FadeTo::create(kRiseTime, kShownOpacity)}),
       engine::DelayTime::create(seconds), engine::FadeOut::create(kFadeOutTime),
       engine::CallFunc::create([] { key().reset(); }), engine::RemoveSelf::create()}));
  return box.get();
}

// The text is captured by value because the caller's string may be gone when the timer fires; the
// running scene is also looked up only then.
int Toast::makeTextDelayed(const std::string& text, float seconds, float delay) {
  return scheduler::performWithDelayGlobal([text, seconds] { makeText(text, seconds); }, delay);
}
