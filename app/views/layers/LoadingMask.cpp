/*
 * Keeps one dimming node at a time and drives it with an action sequence. A show builds the node
 * through getMask, hangs it invisibly on the running scene and lets the sequence reveal it; a
 * timed sequence ends by calling hide on the shared instance. Hide gives the node up, so the next
 * show starts from a fresh one.
 */
#include "app/views/layers/LoadingMask.h"

#include <algorithm>

#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

LoadingMask* LoadingMask::getInstance() {
  static LoadingMask* instance = new LoadingMask();  // lives for the process
  return instance;
}

engine::Node::Ptr LoadingMask::getMask() {
  if (!mask_) {
    const engine::Size ds = engine::Director::getInstance()->getWinSize();
    auto layer = qv::ui::newLayerColor(ds, engine::Color4B{0, 0, 0, 180});
    layer->setName("LoadingMask");
    // The empty callback is deliberate: the window-sized button is there to take touches, not to
    // act on them.
    qv::ui::addToCenter(qv::ui::newButtonForSize(ds, [](engine::ui::Widget*, auto, const std::any&) {}), layer.get());
    mask_ = layer;
  }
  return mask_;
}

void LoadingMask::show(Options options) {
  if (isShowing_) return;
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) {
    qv::log::error("LoadingMask - no running scene");
    return;
  }
  // Set only once a scene is found, so a failed show does not block the next one.
  isShowing_ = true;
  auto mask = getMask();
  qv::ui::addToCenter(mask, scene);
  mask->setVisible(false);
  std::vector<engine::FiniteTimeActionPtr> steps;
  if (options.delay > 0) steps.push_back(engine::DelayTime::create(options.delay));
  steps.push_back(engine::CallFunc::create([](engine::Node* n) {
    n->setVisible(true);
    n->setOpacity(0);
  }));
  steps.push_back(engine::FadeTo::create(0.3f, 180));
  if (options.duration != -1.f) {
    // The hold is counted from the start of the fade-in: a duration of 2 holds 1.7 s after the 0.3
    // s fade. The floor of 0.1 keeps the delay positive for short durations such as 0.2.
    steps.push_back(engine::DelayTime::create(std::max(options.duration - 0.3f, 0.1f)));
    steps.push_back(engine::FadeTo::create(0.3f, 0));
    steps.push_back(engine::CallFunc::create([] { LoadingMask::getInstance()->hide(); }));
  }
  mask->runAction(engine::Sequence::create(std::move(steps)));
}

void LoadingMask::hide() {
  if (isShowing_ && mask_) {
    // Removing stops the sequence that may be calling this.
    auto keep = std::move(mask_);
    keep->removeFromParent();
  }
  isShowing_ = false;
}
