/*
 * Runs a swipe game whose merges pay gold while it is played. A merge plays its voice and then
 * books the gold, and score changes are sent on as events. Game over saves the game, sets over_
 * and opens a panel whose buttons lead to replay or back. That flag is shared with the exit, which
 * resets a finished game, while a replay clears it. A global timer spins the cell backgrounds from
 * the enter transition until the exit.
 */
#include "app/views/scenes/play/sGame9.h"

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/ga/ga.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/boards/mGame.h"
#include "app/model/player/mUserStat.h"
#include "app/model/rules/huangziGold.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/uiGameOverHuangzi.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginOnGameOver.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"

QV_REGISTER_VIEW(sGame9)

gameSceneRules::BoardGeometry sGame9::boardGeometry() const {
  const float s = static_cast<float>(scale);
  // Both pairs follow the tile scale: at 0.5 they become {75, 55} and {0, 15}.
  return {{150 * s, 110 * s}, {0, 30 * s}};
}

void sGame9::onEnterTransitionDidFinish() {
  over_ = false;
  sGame::onEnterTransitionDidFinish();
  // Emptied first, so that a second entry does not list the same cells twice.
  cellimages.clear();
  if (uigrid)
    for (auto* bg : uigrid->findAllByName("cellbg")) cellimages.push_back(bg->shared_from_this());
  std::weak_ptr<sGame9> weak = std::static_pointer_cast<sGame9>(shared_from_this());
  // The timer belongs to the global scheduler, not to this scene, so onExit has to cancel it; the
  // weak reference keeps it from holding the scene alive.
  spinTimer_ = scheduler::scheduleGlobal(
      [weak](float) {
        if (auto self = weak.lock()) self->spinOneCell();
      },
      kSpinInterval);
}

void sGame9::spinOneCell() {
  // An empty list must leave here, as the upper bound below would be -1.
  if (cellimages.empty()) return;
  const int i = engine::random::uniformInt(0, static_cast<int>(cellimages.size()) - 1);
  // 720 degrees are two full turns, so the cell ends upright; a cell that is already gone is
  // skipped.
  if (auto cell = cellimages[static_cast<std::size_t>(i)].lock()) cell->runAction(engine::RotateBy::create(1.f, 720));
}

void sGame9::setCurScore(long long n) {
  _setCurScore(n);
  uifunc::dispatchEvent(kvq::EVT_HUANGZI_CUR_GOLD, nlohmann::json{{"n", n}});
}

void sGame9::onMerge(const TilePtr& merged, const TilePtr&, const TilePtr&) {
  if (!merged || !conf_) return;
  // First the voice, numbered 2^key.
  const std::string voice = jxUtils::effect(*conf_, std::to_string(huangziGold::voiceNumber(merged->key())));
  if (auto* audio = component<pluginAudio>(); audio && engine::FileUtils::getInstance()->isFileExist(voice))
    audio->playEffect(voice);
  // Then the gold, at once.
  const long long gold = huangziGold::goldForMerge(merged->score());
  // A merge without gold ends here, so no empty reward is reported or requested.
  if (gold <= 0) return;
  umeng::bonusCoin(static_cast<double>(gold), umeng::BONUS_HUANGZI);
  // One list serves both the analytics and the request, so the two carry the same amount.
  const auto items = nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", gold}}});
  ga::receiveRewards(items, "huangzi");
  Request::accquireItems(items);
  mUserStat::statGoldForGamemode(kvq::GAMEMODE_HUANGZI, gold);
}

void sGame9::onGameOver(const TilePtr& tile) {
  // Calls the frame's version directly, passing over sGame's, since this scene binds no game-over
  // road and shows its own panel.
  GameBaseScene::onGameOver();
  // Without a tile the highest one known so far stays.
  if (tile) maxTile = tile;
  tryUnlockEnding();
  umeng::failLevel(fmt::format("nm_game_{}", gamemode_));
  if (auto* ga = component<pluginGA>()) ga->gaOnGameOver(score_);
  if (game) game->save();
  over_ = true;
  uifunc::dispatchEvent(kvq::EVT_HUANGZI_TOTAL_GOLD, nlohmann::json{{"gold", score_}});
  auto panel = QVView::make<uiGameOverHuangzi>(score_);
  // The panel becomes a child of this scene and keeps both callbacks, so strong references to the
  // scene would form a cycle.
  std::weak_ptr<sGame9> weak = std::static_pointer_cast<sGame9>(shared_from_this());
  panel->onEvents(
      [weak] {
        if (auto self = weak.lock()) self->onReplay();
      },
      [weak] {
        if (auto self = weak.lock()) self->onBack();
      });
  qv::ui::addToCenter(panel, this)->setLocalZOrder(pluginOnGameOver::kDialogZOrder);
}

void sGame9::_onReplay(const std::string& reason) {
  // Cleared once the replay really starts; otherwise leaving the new game midway would reset it in
  // onExit.
  over_ = false;
  sGame::_onReplay(reason);
}

void sGame9::onExit() {
  // Stopped before anything else, so no spin is started on a scene being left.
  scheduler::unscheduleGlobal(spinTimer_);
  spinTimer_ = 0;
  // A finished game is replaced by a new one (reset reports it), so that the
  // next visit starts afresh instead of ending the same game again.
  if (over_ && game) game->reset();
  over_ = false;
  if (auto* audio = component<pluginAudio>()) audio->stopMusic();
  // The base exit comes last, so it finds the game already replaced if it was over.
  sGame::onExit();
}
