/*
 * Counts a finished game and opens the dialog that fits its game type over the scene. Binding
 * looks up the host and, if no day key exists yet, fixes one, so popupGameOverTip needs onBind_ to
 * have run first. The popup updates the counters, then builds the dialog and routes its callbacks
 * to the host or the event bus. The day key lives outside the component and is shared by its
 * instances.
 */
#include "app/views/plugins/pluginOnGameOver.h"

#include <fmt/format.h>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvDatetime.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiGameOverNm.h"
#include "app/views/layers/uiGameOverNormal.h"
#include "app/views/plugins/GameOverHost.h"

namespace {
// One string for the whole process: onBind_ fills it, dayKey reads it and resetDayKey clears it.
// Empty means that the next binding must make a key.
std::string& runDayKey() {
  static std::string key;
  return key;
}
}  // namespace

pluginOnGameOver::Dialog pluginOnGameOver::dialogFor(const std::string& gameType) {
  if (gameType == kvq::GAMETYPE_NORMAL || gameType == kvq::GAMETYPE_WEEKY_NORMAL || gameType == kvq::GAMETYPE_PRINCESS)
    return Dialog::Nm;
  return Dialog::Normal;
}

// The numbers are not padded: (2024, 3, 5) gives "GameOverCounter_2024_3_5". The underscores keep
// 1_11 and 11_1 apart.
std::string pluginOnGameOver::dayCounterKey(int year, int month, int day) {
  return fmt::format("GameOverCounter_{}_{}_{}", year, month, day);
}

const std::string& pluginOnGameOver::dayKey() { return runDayKey(); }
void pluginOnGameOver::resetDayKey() { runDayKey().clear(); }

pluginOnGameOver::pluginOnGameOver() { defineMethod("popupGameOverTip", this, &pluginOnGameOver::popupGameOverTip); }

void pluginOnGameOver::onBind_() {
  host_ = dynamic_cast<GameOverHost*>(target);
  if (!host_) qv::log::error("pluginOnGameOver - the host is no game-over host");
  if (runDayKey().empty()) {
    const auto today = qv::datetime::timeTable();
    runDayKey() = dayCounterKey(today.year, today.month, today.day);
  }
}

void pluginOnGameOver::popupGameOverTip(bool countIt, TilePtr maxTile) {
  maxTile_ = std::move(maxTile);
  if (countIt) {
    const auto total = GlobalSwitch::accum(kTimerKey, 1, 0);
    const auto today = GlobalSwitch::accum(runDayKey(), 1, 0);
    qv::log::debug("pluginOnGameOver - game overs", total, runDayKey(), today);
  }
  // The counters are already updated here, so without a host or a scene node the game over is
  // recorded but no dialog opens.
  auto* scene = dynamic_cast<engine::Node*>(target);
  if (!host_ || !scene) return;
  GameOverHost* host = host_;
  const std::string gameType = host->getGameType();
  auto trigger = [](const DaojuiosConf& row) { uifunc::dispatchEvent(kvq::EVT_TRIGGER_DAOJU_OUTSIDE, row.data()); };

  if (dialogFor(gameType) == Dialog::Nm) {
    auto dialog = QVView::make<uiGameOverNm>(host->getGamemode(), gameType);
    dialog->setName("uiGameOverNm");
    // The replay callback is kept by the dialog itself; a strong pointer in it would make a cycle
    // that keeps the dialog alive.
    std::weak_ptr<engine::Node> weak = dialog;
    dialog->setOnUseDaojuCallback(trigger);
    dialog->setOnDaojuRunoutCallback([host](int itemid) { host->onDaojuRunOut(itemid); });
    dialog->setOnReplayCallback([host, weak] {
      if (auto d = weak.lock(); d && d->getParent()) d->removeFromParent();
      host->onReplay("gameover_replay");
    });
    qv::ui::addToCenter(dialog, scene)->setLocalZOrder(kDialogZOrder);
    dialog->show();
    return;
  }
  // Only this dialog receives the largest tile, and no run-out callback is set on it.
  auto dialog = QVView::make<uiGameOverNormal>(maxTile_, gameType);
  dialog->setName("uiGameOverNormal");
  std::weak_ptr<engine::Node> weak = dialog;
  dialog->setOnUseDaojuCallback(trigger);
  dialog->setOnReplayCallback([host, weak] {
    if (auto d = weak.lock(); d && d->getParent()) d->removeFromParent();
    host->onReplay("gameover_replay");
  });
  qv::ui::addToCenter(dialog, scene)->setLocalZOrder(kDialogZOrder);
  dialog->show();
}

QV_REGISTER_COMPONENT(pluginOnGameOver)
