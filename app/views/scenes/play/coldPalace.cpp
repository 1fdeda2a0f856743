/*
 * Gives the cold-palace scenes their sprite sheets at the start and their reports and closing
 * panel at the end. The functions keep no state: each works on the rule table or scene passed in,
 * and the caller sets the order. The number of moves is handed in by the caller and goes unchanged
 * to the event bus, the analytics plug-in and the panel.
 */
#include "app/views/scenes/play/coldPalace.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/game/GameConf.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiGameOverLG.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginOnGameOver.h"
#include "app/views/scenes/play/GameBaseScene.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"

namespace coldPalace {

void loadSheets(const GameConf& gameconf) {
  auto* frames = engine::SpriteFrameCache::getInstance();
  // spsheetpath is an optional function of the rule table; without one the list starts empty and
  // just the level menu's sheet is loaded.
  std::vector<std::string> sheets = gameconf.spsheetpath ? gameconf.spsheetpath() : std::vector<std::string>{};
  sheets.push_back("spsheet/levelmenu");
  for (const auto& sheet : sheets) {
    const std::string plist = sheet + ".plist";
    if (engine::FileUtils::getInstance()->isFileExist(plist)) frames->addSpriteFramesWithFile(plist);
  }
}

void announceGameOver(const GameBaseScene& scene, long long moves) {
  // The listeners read the level row first and the moves second.
  uifunc::dispatchEvent(kvq::EVT_GAME_LG_GAMEOVER, nlohmann::json::array({scene.confRow(), moves}));
}

void countGameOver(GameBaseScene& scene, long long moves) {
  // A scene without a level row skips this count, and one without the plug-in skips the next;
  // neither stops the other.
  if (auto conf = scene.conf()) umeng::lgGameOver(conf->ename());
  if (auto* ga = scene.component<pluginGA>()) ga->gaOnGameOver(moves);
}

void openGameOverPanel(GameBaseScene& scene, long long moves) {
  auto panel = QVView::make<uiGameOverLG>(moves);
  // The panel becomes a child of the scene, so a strong pointer in its callbacks would make the
  // two keep each other alive. The cast is needed because shared_from_this gives a pointer to a
  // more basic type.
  std::weak_ptr<GameBaseScene> weak = std::dynamic_pointer_cast<GameBaseScene>(scene.shared_from_this());
  panel->onEvents(
      [weak] {
        if (auto self = weak.lock()) self->onReplay();
      },
      [weak] {
        if (auto self = weak.lock()) self->onBack();
      });
  qv::ui::addToCenter(panel, &scene)->setLocalZOrder(pluginOnGameOver::kDialogZOrder);
}

}  // namespace coldPalace
