/*
 * Asks a question whose answer comes back as a global event, and shows the marker from that
 * answer. The path runs from _checkIfAnyMail through the SDK to _onRewardChecked and enableTip;
 * nothing is returned directly. Without the event component the question is still asked, but this
 * lantern does not hear the answer.
 */
#include "app/views/controls/uiBtnMail.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/gUtils.h"
#include "app/views/plugins/pluginEvent.h"
#include "engine/Actions.h"

QV_REGISTER_VIEW(uiBtnMail)

void uiBtnMail::afterCreate() {
  uiLantern::afterCreate();
  // Listening comes before the question, so an answer given at once is heard.
  addComponent(pluginEvent::kName);
  if (auto* events = component<pluginEvent>(pluginEvent::kName)) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<uiBtnMail>(weak.lock()); };
    events->registerGlobal(kvq::EVT_CHECK_IF_ANY_REWARD, [self](const qv::QvEvent& e) {
      if (auto s = self()) s->_onRewardChecked(e);
    });
    // The login listener is tied to the player object present at creation.
    if (CurUser) {
      events->registerEvent(CurUser.get(), kvq::EVT_USER_LOGIN, [self](const qv::QvEvent&) {
        if (auto s = self()) s->_checkIfAnyMail();
      });
    } else {
      qv::log::warn("uiBtnMail - no player to follow the logins of");
    }
  }
  _checkIfAnyMail();
}

void uiBtnMail::_checkIfAnyMail() { quenlo::seeIfAnyRewards(); }

void uiBtnMail::_onRewardChecked(const qv::QvEvent& event) {
  const nlohmann::json answer = event.json();
  // The type is tested first because get<bool>() throws on a value that is not a boolean.
  if (!answer.is_boolean()) {
    qv::log::warn("uiBtnMail - the reward answer is not true or false, taken as none", event.describe());
    enableTip(false);
    return;
  }
  enableTip(answer.get<bool>());
}

void uiBtnMail::enableTip(bool on) {
  // The marker is removed in both cases, so two true answers in a row still leave one marker.
  removeMarker();
  if (on) addMarker();
}

engine::FiniteTimeActionPtr uiBtnMail::markerBeat() const {
  return engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.f),
                                   engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.f),
                                   engine::DelayTime::create(1.f)});
}

void uiBtnMail::onDisplayMail() {
  // The marker goes at once, without waiting for an answer; a later true answer brings it back.
  enableTip(false);
  TOAST(kOnTheWay);
  quenlo::checkRewardsManually();
}
