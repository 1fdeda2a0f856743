#include "app/views/scenes/sGameHedao10WkSkill.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/mGuanka.h"
#include "app/net/Request.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/controls/uiDaojuHM.h"
#include "app/views/controls/uiDaojuJH.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/scenes/weeklyRule.h"
#include "app/views/scenes/wkSkillReplay.h"

QV_REGISTER_VIEW(sGameHedao10WkSkill)

void sGameHedao10WkSkill::afterCreate() {
  sGameHedao10::afterCreate();
  if (guanka_) daojusWk = guanka_->getDaojusWk();
}

std::string sGameHedao10WkSkill::getGameType() const { return kvq::GAMETYPE_WEEKY_SKILL; }

bool sGameHedao10WkSkill::__canReportScoreBeforeEnterRank() {
  return weeklyRule::canReportScoreBeforeEnterRank(getGameType(), guanka_.get());
}

void sGameHedao10WkSkill::createMGame() {
  if (guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *guanka_);
  sGameHedao10::createMGame();
}

std::shared_ptr<QVView> sGameHedao10WkSkill::createDaojuHM() {
  return QVView::make<uiDaojuHM>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_HM));
}
std::shared_ptr<QVView> sGameHedao10WkSkill::createDaojuHDH() {
  return QVView::make<uiDaojuHDH>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_HDH));
}
std::shared_ptr<QVView> sGameHedao10WkSkill::createDaojuJH() {
  return QVView::make<uiDaojuJH>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_JH));
}

void sGameHedao10WkSkill::onDaojuReallyUsed(long long itemId) {
  sGameHedao10::onDaojuReallyUsed(itemId);
  daojusWk = daojusWk::afterUse(daojusWk, itemId);
  if (guanka_) Request::saveDaojusWk(guanka_->itemid, wkSkillReplay::toJson(daojusWk));
}

void sGameHedao10WkSkill::_onReplay() {
  if (!guanka_ || chooser_.lock()) return;
  std::weak_ptr<sGameHedao10WkSkill> weak = std::static_pointer_cast<sGameHedao10WkSkill>(shared_from_this());
  chooser_ = wkSkillReplay::open(*this, guanka_->itemid, [weak](daojusWk::Map carried) {
    auto self = weak.lock();
    if (!self) return;
    self->daojusWk = std::move(carried);
    self->sGameHedao10::_onReplay();
  });
}
