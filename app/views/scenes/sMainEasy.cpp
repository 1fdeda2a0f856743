/*
 * Fills in the main screen of sMainBase with a plain dark background and the map, and styles the
 * entry steps once the enter transition is over.
 */
#include "app/views/scenes/sMainEasy.h"

#include "app/AppBase.h"
#include "app/utilities/qvui.h"
#include "app/utilities/uifunc.h"
#include "engine/Director.h"

QV_REGISTER_VIEW(sMainEasy)

sMainEasy::sMainEasy() : sMainBase("sMainEasy") {}

void sMainEasy::_setupBackground() {
  // A repeated call replaces the background instead of stacking another.
  if (bg__) bg__->removeFromParent();
  bg__ = uifunc::darkFilledSprite(engine::Director::getInstance()->getVisibleSize());
  bg__->setName("bg__");
  qv::ui::addToCenter(bg__, this);
  bg__->setLocalZOrder(-1);
}

void sMainEasy::_setupMainUi() { buildMap(); }

void sMainEasy::onEnterTransitionDidFinish() {
  sMainBase::onEnterTransitionDidFinish();
  _styleEntrySteps();
}

void sMainEasy::onExit() {
  _keepScrollPosition();
  sMainBase::onExit();
}
