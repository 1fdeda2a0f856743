/*
 * Supplies the dark ground and the map to the shared main screen, and runs the style's entry steps
 * after the base ones.
 */
#include "app/views/scenes/meta/sMainEasy.h"

#include "app/AppBase.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/Director.h"

QV_REGISTER_VIEW(sMainEasy)

sMainEasy::sMainEasy() : sMainBase("sMainEasy") {}

void sMainEasy::_setupBackground() {
  _placeBackground(uifunc::darkFilledSprite(engine::Director::getInstance()->getVisibleSize()));
}

void sMainEasy::_setupMainUi() { buildMap(); }

void sMainEasy::onEnterTransitionDidFinish() {
  sMainBase::onEnterTransitionDidFinish();
  _styleEntrySteps();
}

void sMainEasy::onExit() {
  // Kept before the base exit runs, so nothing done there can alter the stored position.
  _keepScrollPosition();
  sMainBase::onExit();
}
