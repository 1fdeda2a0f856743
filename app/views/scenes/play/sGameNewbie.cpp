/*
 * Fills the swipe scene's hooks for the tutorial. setupHud binds the lesson control, which works
 * on the scene through the NewbieHost methods, while merges and the end of the game come in
 * through onMerge and onGameOver. A replay goes to an "onReplay" member set on the object if there
 * is one, else to newbieOwnReplay. onExit does its own leave work before the base's, since it
 * still needs the game and the sprite pool.
 */
#include "app/views/scenes/play/sGameNewbie.h"

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/boards/mGame.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/views/kit/SpritePool.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiGameOverNewbie.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginGameNewbieControl.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/play/uiGame14.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

QV_REGISTER_VIEW(sGameNewbie)

namespace {
// Level name for the statistics: mode 14 gives "nm_game_14". onGameOver and onExit both build it
// here, so a failed and a finished level carry the same name.
std::string levelName(int mode) { return fmt::format("nm_game_{}", mode); }
}  // namespace

sGameNewbie::sGameNewbie() = default;
sGameNewbie::~sGameNewbie() = default;

void sGameNewbie::afterCreate() {
  sGame::afterCreate();
  umOnFirstTimeEnterGame("OnEnterXinxiu");
}

void sGameNewbie::createUiGame() { createUiGameOf<uiGame14>(); }

void sGameNewbie::setupHud() {
  // The collection (bound by the swipe scene) first, then the lesson: it
  // drops the saved tutorial game and lays its opening board before the
  // model deals.
  addComponent(std::make_shared<pluginGameNewbieControl>(this));
  setupUIAroundNewbie();
}

// Empty, so nothing of an inherited start step runs here.
void sGameNewbie::_begin() {}

// Only stores the number, which onGameOver hands to its panel.
void sGameNewbie::setCurScore(long long n) { score_ = n; }

void sGameNewbie::onMerge(const TilePtr& merged, const TilePtr&, const TilePtr&) {
  auto* audio = component<pluginAudio>();
  if (!audio || !merged) return;
  const std::string voice = jxUtils::effect(*conf_, std::to_string(merged->score()));
  std::optional<std::string> file;
  // The voice named by the score wins; the tile's second name is tried only when that file is
  // missing. With neither file the method returns before it silences anything.
  if (engine::FileUtils::getInstance()->isFileExist(voice))
    file = voice;
  else if (auto other = jxUtils::effect2(*conf_, *merged);
           other && engine::FileUtils::getInstance()->isFileExist(*other))
    file = other;
  if (!file) return;
  // The merge's own voice cuts the spoken guidance short.
  audio->stopAllEffects();
  audio->playEffect(*file);
}

void sGameNewbie::onGameOver(const TilePtr& tile) {
  // Calls GameBaseScene directly, so this skips whatever sGame itself would do at the end of a
  // game.
  GameBaseScene::onGameOver();
  // A null tile leaves the earlier maxTile standing.
  if (tile) maxTile = tile;
  umeng::failLevel(levelName(gamemode_));
  auto panel = QVView::make<uiGameOverNewbie>(score_);
  panel->setName("uiGameOverNewbie");
  // The panel may hang on the running scene instead of this node, so its buttons hold the scene
  // weakly and do nothing once it is gone.
  std::weak_ptr<sGameNewbie> weak = std::static_pointer_cast<sGameNewbie>(shared_from_this());
  panel->onEvents(
      [weak] {
        if (auto self = weak.lock()) self->onReplay();
      },
      [weak] {
        if (auto self = weak.lock()) self->onBack();
      });
  if (auto* running = engine::Director::getInstance()->getRunningScene())
    qv::ui::addToCenter(panel, running);
  else
    qv::ui::addToCenter(panel, this);
}

void sGameNewbie::onReplay(const std::string&) {
  // Neither branch passes the reason on.
  if (hasOwnMember("onReplay"))
    call<void>("onReplay");
  else
    newbieOwnReplay();
}

void sGameNewbie::newbieOwnReplay() {
  // Stopping the scene's actions ends the lesson's cycling tips.
  stopAllActions();
  _onReplay("");
}

void sGameNewbie::clearGameData() {
  if (game) game->_setSavedGameData(nullptr);
}

void sGameNewbie::umOnFirstTimeEnterGame(const std::string& step) { pluginUM::umOnFirstTimeEnterGame(step); }

void sGameNewbie::onExit() {
  // Cleared at the end of the block, so a second exit does not save, upload and report again.
  if (started_) {
    if (game) game->save();
    if (pool_) pool_->cleanup();
    umeng::finishLevel(levelName(gamemode_));
    Request::uploadCloudArchive();
    // A missing user counts as not unlocked, so the event is sent then too.
    if (!(CurUser && CurUser->isGuankaUnlocked(101004000))) umOnFirstTimeEnterGame("OnBackToMainSceneHalfWay");
    started_ = false;
  }
  // The lesson goes with the scene, putting back the rule table's functions.
  if (checkComponent(pluginGameNewbieControl::kName)) removeComponent(pluginGameNewbieControl::kName);
  sGame::onExit();
}
