/*
 * Runs the weekly-skill variant of the swipe scene around one map, daojusWk, from item id to
 * carried count. The map is read from the level on creation, feeds the three item buttons, shrinks
 * with each use and is replaced when a restart is confirmed. A restart is asynchronous: _onReplay
 * only opens the chooser, and its callback does the real work.
 */
#include "app/views/scenes/play/sGameWkSkill.h"

#include "app/AppBase.h"

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/weeklyRule.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/controls/uiDaojuHM.h"
#include "app/views/controls/uiDaojuJH.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/plugins/pluginOnGameOver.h"

QV_REGISTER_VIEW(sGameWkSkill)

void sGameWkSkill::afterCreate() {
  sGame::afterCreate();
  if (guanka_) daojusWk = guanka_->getDaojusWk();
}

std::string sGameWkSkill::getGameType() const { return kvq::GAMETYPE_WEEKY_SKILL; }

std::optional<std::string> sGameWkSkill::getCellBackgroundImage(CellPoint) { return std::string("cellBgWkSkill"); }

bool sGameWkSkill::_canReportScoreBeforeEnterRank() {
  return weeklyRule::canReportScoreBeforeEnterRank(getGameType(), guanka_.get());
}

void sGameWkSkill::createMGame() {
  if (guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *guanka_);
  sGame::createMGame();
}

std::shared_ptr<QVView> sGameWkSkill::createDaojuHM() {
  return QVView::make<uiDaojuHM>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_HM));
}
std::shared_ptr<QVView> sGameWkSkill::createDaojuHDH() {
  return QVView::make<uiDaojuHDH>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_HDH));
}
std::shared_ptr<QVView> sGameWkSkill::createDaojuJH() {
  return QVView::make<uiDaojuJH>(this, daojusWk::countOf(daojusWk, kvq::ITEMID_JH));
}

namespace {
// JSON keys must be strings, so an id 5 with count 2 becomes {"5": 2}. Starting from object()
// makes an empty map {} and not null.
nlohmann::json toJson(const daojusWk::Map& m) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [id, n] : m) j[std::to_string(id)] = n;
  return j;
}
}  // namespace

void sGameWkSkill::onDaojuReallyUsed(long long itemId) {
  sGame::onDaojuReallyUsed(itemId);
  daojusWk = daojusWk::afterUse(daojusWk, itemId);
  // Sends the whole map, not the difference, so it has to follow the update above.
  if (guanka_) Request::saveDaojusWk(guanka_->itemid, toJson(daojusWk));
}

void sGameWkSkill::_onReplay(const std::string&) {
  if (!guanka_) return;
  if (chooser_.lock()) return;  // one chooser at a time
  auto chooser = QVView::make<uiBeforePlayWkSkill>(guanka_->itemid);
  std::weak_ptr<sGameWkSkill> weak = std::static_pointer_cast<sGameWkSkill>(shared_from_this());
  // The chooser holds this callback; a strong pointer to itself in it would keep the chooser alive
  // for good.
  std::weak_ptr<uiBeforePlayWkSkill> weakChooser = chooser;
  chooser->setOnConfirmToPlayCallback([weak, weakChooser](std::shared_ptr<const ConfRow> row) {
    auto self = weak.lock();
    if (!self) return;
    // Stays empty when the player confirms without a row, and both rule calls below accept that.
    std::optional<long long> chosen;
    if (row) chosen = static_cast<long long>(row->integer("id"));
    for (const auto& [num, itemid] : daojusWk::replayCounts(chosen))
      uifunc::dispatchEvent("setDaojuNum", nlohmann::json{{"num", num}, {"itemid", itemid}});
    self->daojusWk = daojusWk::forChoice(chosen);
    // The new counts are in place before the restart. The qualified call matters: an unqualified
    // one would come back to this override, not to the base's restart.
    self->sGame::_onReplay("");
    if (auto c = weakChooser.lock()) c->removeFromParent();
  });
  // Held weakly, so once the closed chooser is freed the guard above lets the next one open.
  chooser_ = chooser;
  qv::ui::addToCenter(chooser, this)->setLocalZOrder(pluginOnGameOver::kDialogZOrder);
}
