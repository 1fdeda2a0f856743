/*
 * Supplies the light ground, two edge images and the map to the shared main screen, and runs the
 * style's entry steps after the base ones. The edges are children of the background, so they are
 * replaced together with it.
 */
#include "app/views/scenes/meta/sMainEasy2.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/Director.h"

QV_REGISTER_VIEW(sMainEasy2)

sMainEasy2::sMainEasy2() : sMainBase("sMainEasy2") {}

void sMainEasy2::_setupBackground() {
  _placeBackground(uifunc::shallowFilledSprite(engine::Director::getInstance()->getVisibleSize()));
  // Reads bg_, so the background must have been placed first.
  _setupBaseUi(bg_.get());
}

void sMainEasy2::_setupBaseUi(engine::Node* background) {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Size size = background->getContentSize();
  // The background is centred on the visible area: its edges lie where the
  // visible area's do once the background's own overhang is allowed for.
  const float top = (size.height + visible.height) / 2;
  // A background 1400 high on a visible height of 1200 gives top 1300 and bottom 100, in the
  // background's own coordinates.
  const float bottom = (size.height - visible.height) / 2;
  for (auto [name, ap, y] : {std::tuple{"tou", kvq::AP_TC, top}, std::tuple{"wei", kvq::AP_BC, bottom}}) {
    auto edge = qv::ui::newSprite(name);
    edge->setName(name);
    const float w = edge->getContentSize().width;
    // The guard avoids dividing by zero for an image without width. The scale is uniform, so the
    // edge's height changes along with its width.
    if (w > 0) edge->setScale(visible.width / w);
    edge->setAnchorPoint(ap);
    edge->setPosition(size.width / 2, y);
    background->addChild(edge);
  }
}

void sMainEasy2::_setupMainUi() { buildMap(); }

void sMainEasy2::onEnterTransitionDidFinish() {
  sMainBase::onEnterTransitionDidFinish();
  _styleEntrySteps();
}

void sMainEasy2::onExit() {
  _keepScrollPosition();
  sMainBase::onExit();
}
