/*
 * Runs the princess game on the standard swipe scene by replacing a few of its hooks. The unlock
 * check reads the scene's highest tile and the player record, sends its reports at once and leaves
 * the card to the dialog queue. Merge voices and the way back are handled here without calling the
 * base scene's versions.
 */
#include "app/views/scenes/play/sGame12.h"

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/components/ui/UIQueue.h"
#include "app/configs/kvq.h"
#include "app/model/boards/mGame12.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginUM.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

QV_REGISTER_VIEW(sGame12)

std::string sGame12::getGameType() const { return kvq::GAMETYPE_PRINCESS; }

void sGame12::createMGame() { game = mGame12::create(guanka_, rows, cols, getGameType()); }

void sGame12::_testIfUnlockGodMode() {
  // The null tests come first because both pointers are read in the same condition; any highest
  // tile with a key other than 1 ends the check here.
  if (!guanka_ || guanka_->godUnlocked || !maxTile || maxTile->key() != 1) return;
  if (auto* ga = component<pluginGA>()) ga->gaOnUnlockGodness();
  if (auto* um = component<pluginUM>()) um->umOnGodnessUnlocked(gamemode_, score_);
  Request::unlockGodness(gamemode_, true);
  qv::log::info("sGame12 - god unlocked", gamemode_);
  // The god's card waits its turn among the scene's dialogs; it joins the
  // running scene when its turn comes (so its opening plays then), with the
  // unlock's sounds.
  auto card = uiUnlockGodIllustrated::create(gamemode_, 1);
  card->setName(kGodCardName);
  // The queue may call showCard long after this method returns. The scene is therefore held
  // weakly, so a late call does nothing, while the card is held strongly to survive the wait.
  std::weak_ptr<engine::Node> weak = shared_from_this();
  auto showCard = [weak, card](engine::Scene* running) {
    auto self = std::dynamic_pointer_cast<sGame12>(weak.lock());
    if (!self || !running) return;
    // A card that already has a parent is not added a second time.
    if (!card->getParent()) qv::ui::addToCenter(card, running);
    if (auto* audio = self->component<pluginAudio>()) audio->playEffect("jiesuo_xiaogongju");
    self->_playUnlockEffect();
  };
  // Without a queue the card is shown at once on the running scene.
  if (auto* queue = component<components::UIQueue>())
    queue->queueshow(card, showCard);
  else
    showCard(engine::Director::getInstance()->getRunningScene());
}

void sGame12::onMerge(const TilePtr& merged, const TilePtr&, const TilePtr&) {
  auto* audio = component<pluginAudio>();
  // The voice is optional: effect2 may give none, and a file the package lacks is skipped without
  // a sound.
  if (!audio || !merged || !conf_) return;
  if (auto voice = jxUtils::effect2(*conf_, *merged); voice && engine::FileUtils::getInstance()->isFileExist(*voice))
    audio->playEffect(*voice);
}

void sGame12::onBack() {
  if (auto* audio = component<pluginAudio>()) audio->stopMusic();
  if (auto* app = getApp())
    app->enterSceneWithOptions(kBackScene);
  else
    qv::log::warn("sGame12 - no application to go back with", kBackScene);
}
