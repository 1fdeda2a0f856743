/*
 * Keeps a lantern's marker in step with the check-in record. The state is read once at creation
 * and again at each change event, both through checkState, so the record stays the only source and
 * no copy of the state is kept here.
 */
#include "app/views/controls/uiBtnCheckin.h"

#include "app/AppBase.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiCheckins.h"
#include "app/views/plugins/pluginEvent.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scene.h"

QV_REGISTER_VIEW(uiBtnCheckin)

void uiBtnCheckin::afterCreate() {
  uiLantern::afterCreate();
  addComponent(pluginEvent::kName);
  if (auto* events = component<pluginEvent>(pluginEvent::kName)) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    events->registerEvent(&mCheckInRecord::getInstance(), mCheckInRecord::kStateChanged, [weak](const qv::QvEvent&) {
      if (auto self = std::dynamic_pointer_cast<uiBtnCheckin>(weak.lock())) self->checkState();
    });
  }
  checkState();
}

void uiBtnCheckin::checkState() {
  // Clearing first keeps repeated checks from stacking markers.
  removeMarker();
  if (!mCheckInRecord::getInstance().hasCheckedInToday()) _showCornerMark();
}

engine::FiniteTimeActionPtr uiBtnCheckin::markerBeat() const {
  // One beat lasts 1 s and ends at scale 1, so repeats join without a jump.
  return engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.f)});
}

void uiBtnCheckin::_checkIn() {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  qv::ui::addToCenter(uiCheckins::create(), scene);
}
