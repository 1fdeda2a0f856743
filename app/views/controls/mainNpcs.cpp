/*
 * Keeps map figures pacing through an endless chain of engine actions and lets a tapped one talk.
 * _makeNpcAlive works out the first leg from a figure's place in its frame and hands it to actL2R,
 * which runs one leg through _actL2R and passes a call to itself, with the other side, as the step
 * after the leg. No state is kept here: side, distance and speed travel in the captured arguments.
 * Taps take a separate way to _onClickNpc, with the frame's name as bound data.
 */
#include "app/views/controls/mainNpcs.h"

#include <vector>

#include "app/model/screens/mNpcLines.h"
#include "app/model/screens/mNpcWalk.h"
#include "app/utilities/AudioHelper.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace mainNpcs {

namespace {

// A button draws through a separate renderer for each touch state, so all three are flipped;
// otherwise a figure would turn round while pressed.
void setMirrored(engine::Node* node, bool mirrored) {
  if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
    for (auto* face : {button->getRendererNormal(), button->getRendererClicked(), button->getRendererDisabled()})
      if (face) face->setFlippedX(mirrored);
  } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
    sprite->setFlippedX(mirrored);
  }
}

}  // namespace

bool isMirrored(const engine::Node* node) {
  // The normal face answers for the whole button, since setMirrored flips the faces together.
  if (auto* button = dynamic_cast<const engine::ui::Button*>(node))
    return button->getRendererNormal() && button->getRendererNormal()->isFlippedX();
  if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) return sprite->isFlippedX();
  return false;
}

void _actL2R(engine::Node* node, char side, float distance, float pauseLow, float pauseHigh, float speed,
             float hopLength, float hopHeight, std::function<void()> done) {
  if (!node) return;
  // An earlier walk would otherwise run beside the new one, both moving the node.
  node->stopAllActions();
  const bool right = side == 'l';
  setMirrored(node, right);
  const float dx = right ? distance : -distance;
  const float seconds = mNpcWalk::legSeconds(distance, speed);
  const int hops = mNpcWalk::hops(distance, hopLength);
  // One flat sequence: a composite nested in a sequence is given only its
  // own summed duration, which float rounding can leave a hair short of what
  // its last step needs, and the walk would stall at the far end.
  std::vector<engine::FiniteTimeActionPtr> steps;
  steps.push_back(engine::DelayTime::create(mNpcWalk::drawPause(pauseLow, pauseHigh)));
  // Each hop is two halves, up and then down, so the height evens out. A distance of 120 in 3 hops
  // over 6 seconds gives a step of 40 and a half of 1 second, each half moving 20 sideways. Zero
  // hops must not reach these divisions and glides flat instead.
  if (hops > 0) {
    const float half = seconds / static_cast<float>(hops) / 2;
    const float step = dx / static_cast<float>(hops);
    for (int i = 0; i < hops; ++i) {
      steps.push_back(engine::MoveBy::create(half, {step / 2, hopHeight}));
      steps.push_back(engine::MoveBy::create(half, {step / 2, -hopHeight}));
    }
  } else {
    steps.push_back(engine::MoveBy::create(seconds, {dx, 0}));
  }
  steps.push_back(engine::CallFunc::create(std::move(done)));
  node->runAction(engine::Sequence::create(std::move(steps)));
}

void actL2R(engine::Node* node, char side, float distance, float pauseLow, float pauseHigh, float speed,
            float hopLength, float hopHeight) {
  if (!node) return;
  // The action lives on the node, so the node outlives every call of it.
  _actL2R(node, side, distance, pauseLow, pauseHigh, speed, hopLength, hopHeight,
          [=] { actL2R(node, mNpcWalk::other(side), distance, pauseLow, pauseHigh, speed, hopLength, hopHeight); });
}

void _makeNpcAlive(const std::vector<engine::Node*>& npcs) {
  for (engine::Node* npc : npcs) {
    engine::Node* frame = npc ? npc->getParent() : nullptr;
    if (!frame) continue;
    const auto leg = mNpcWalk::start(npc->getPositionX(), frame->getContentSize().width);
    actL2R(npc, leg.side, leg.distance, mNpcWalk::kPauseLow, mNpcWalk::kPauseHigh,
           static_cast<float>(mNpcWalk::drawSpeed()), mNpcWalk::kHopLength, mNpcWalk::kHopHeight);
    // A node that is no widget still walks but gets no tap handler.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(npc)) {
      qv::ui::bindbuttonhandler(
          widget,
          [](engine::ui::Widget* sender, engine::ui::Widget::TouchEventType, const std::any& userdata) {
            _onClickNpc(sender, std::any_cast<std::string>(userdata));
          },
          frame->getName());
    }
  }
}

void _onClickNpc(engine::Node*, const std::string& frame) {
  const auto said = mNpcLines::pick(frame);
  if (!said) return;
  Toast::makeText(said->line);
  if (!said->voice) return;
  const std::string file = mNpcLines::voiceFile(*said->voice);
  if (engine::FileUtils::getInstance()->isFileExist(file)) AudioHelper::playEffect(file);
}

}  // namespace mainNpcs
