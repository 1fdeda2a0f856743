#pragma once
// The weekly forms of the two tap scenes (sGameHedao10 and sGameHuanghou),
// written once over the scene they extend.
//
// tapWkNormal: the weekly-normal game type (the model binds the weekly
// persistence for it, the scene plays the weekly music), a stale weekly game
// dropped before the model loads, and the score report before the
// leaderboard only while this week's game is valid.
//
// tapWkSkill: the same for weekly-skill games, and the item buttons count
// only the items carried into the game (`daojusWk`, read from the level
// record when the scene is made); each use lowers its count and stores the
// map; a confirmed restart goes through the weekly skill item chooser.

#include <memory>
#include <string>

#include "app/configs/kvq.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/daojusWk.h"
#include "app/model/rules/weeklyRule.h"
#include "app/net/Request.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/controls/uiDaojuHM.h"
#include "app/views/controls/uiDaojuJH.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/scenes/play/wkSkillReplay.h"

template <class Scene>
class tapWkNormal : public Scene {
 public:
  std::string getGameType() const override { return kvq::GAMETYPE_WEEKY_NORMAL; }
  bool _canReportScoreBeforeEnterRank() override {
    return weeklyRule::canReportScoreBeforeEnterRank(getGameType(), this->guanka_.get());
  }
  void createMGame() override {
    if (this->guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *this->guanka_);
    Scene::createMGame();
  }
};

template <class Scene>
class tapWkSkill : public Scene {
 public:
  void afterCreate() override {
    Scene::afterCreate();
    if (this->guanka_) daojusWk = this->guanka_->getDaojusWk();
  }
  std::string getGameType() const override { return kvq::GAMETYPE_WEEKY_SKILL; }
  bool _canReportScoreBeforeEnterRank() override {
    return weeklyRule::canReportScoreBeforeEnterRank(getGameType(), this->guanka_.get());
  }
  void createMGame() override {
    if (this->guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *this->guanka_);
    Scene::createMGame();
  }
  std::shared_ptr<QVView> createDaojuHM() override {
    return QVView::make<uiDaojuHM>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_HM));
  }
  std::shared_ptr<QVView> createDaojuHDH() override {
    return QVView::make<uiDaojuHDH>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_HDH));
  }
  std::shared_ptr<QVView> createDaojuJH() override {
    return QVView::make<uiDaojuJH>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_JH));
  }
  void onDaojuReallyUsed(long long itemId) override {
    Scene::onDaojuReallyUsed(itemId);
    daojusWk = daojusWk::afterUse(daojusWk, itemId);
    if (this->guanka_) Request::saveDaojusWk(this->guanka_->itemid, wkSkillReplay::toJson(daojusWk));
  }
  void _onReplay() override {
    if (!this->guanka_ || chooser_.lock()) return;
    std::weak_ptr<tapWkSkill> weak = std::static_pointer_cast<tapWkSkill>(this->shared_from_this());
    chooser_ = wkSkillReplay::open(*this, this->guanka_->itemid, [weak](daojusWk::Map carried) {
      auto self = weak.lock();
      if (!self) return;
      self->daojusWk = std::move(carried);
      self->Scene::_onReplay();
    });
  }

  daojusWk::Map daojusWk;
  uiBeforePlayWkSkill* chooser() const { return chooser_.lock().get(); }

 private:
  std::weak_ptr<uiBeforePlayWkSkill> chooser_;
};
