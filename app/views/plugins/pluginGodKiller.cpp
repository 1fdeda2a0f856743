/*
 * Turns the god tiles on the board into gold in two stages: onTap counts and asks, then kill,
 * started by the dialog's event, removes and pays. Both begin with a fresh scan by godTiles, so
 * nothing counted for the question is carried over to the kill, and the sum paid follows the board
 * as it stands at the confirmation. The host supplies mode, tiles and removal, godKillerRules the
 * amounts. The button must be created before the show and hide methods have an effect.
 */
#include "app/views/plugins/pluginGodKiller.h"

#include <fmt/format.h>

#include "app/QVView.h"
#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/rules/godKillerRules.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/uiGodKillerHelp.h"
#include "app/views/layers/uiKillGodTip.h"
#include "app/views/scenes/play/DaojuDelegate.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/particles/ParticleSystem.h"

QV_REGISTER_COMPONENT(pluginGodKiller)

pluginGodKiller::pluginGodKiller(DaojuDelegate* host) : host_(host) {
  defineMethod("createGodKillerBtn", this, &pluginGodKiller::createGodKillerBtn);
  defineMethod("showGodKillerBtn", this, &pluginGodKiller::showGodKillerBtn);
  defineMethod("hideGodKillerBtn", this, &pluginGodKiller::hideGodKillerBtn);
}

std::vector<std::string> pluginGodKiller::_exportedMethods() {
  return {"createGodKillerBtn", "showGodKillerBtn", "hideGodKillerBtn"};
}

// Drops only this plug-in's share of the button. From here on showGodKillerBtn and
// hideGodKillerBtn find ui_ empty and do nothing.
void pluginGodKiller::onUnbind_() { ui_.reset(); }

std::shared_ptr<engine::Node> pluginGodKiller::createGodKillerBtn() {
  // The button can outlive the plug-in, so its callbacks hold the component weakly and do nothing
  // once it is gone. shared_from_this needs a shared_ptr owner, so this can't be called from the
  // constructor.
  std::weak_ptr<Component> weak = std::static_pointer_cast<Component>(shared_from_this());
  qv::ui::ButtonParams bp;
  bp.normal = "daoju/ss_1";
  bp.pressed = "daoju/ss_2";
  bp.cb = [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<pluginGodKiller>(weak.lock())) self->onTap();
  };
  auto button = qv::ui::newButton(bp);
  button->setName("btnGodKiller");
  qv::ui::ButtonParams hp;
  hp.normal = "levelui/wenhao";
  hp.cb = [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<pluginGodKiller>(weak.lock())) self->onHelp();
  };
  auto help = qv::ui::newButton(hp);
  help->setName("btnGodKillerHelp");
  qv::ui::addToRelAp(help, button.get(), kvq::AP_CC, kvq::AP_TR);
  ui_ = button;
  return button;
}

void pluginGodKiller::showGodKillerBtn() {
  if (ui_) ui_->setVisible(true);
}

void pluginGodKiller::hideGodKillerBtn() {
  if (ui_) ui_->setVisible(false);
}

// Collects the cells whose model tile carries the mode's god key, in the order the host traverses
// them. A tile without a sprite is listed too, with drawn false, because it still takes a place in
// the gold row. Without a host or a god key the list is empty.
std::vector<pluginGodKiller::GodTile> pluginGodKiller::godTiles() const {
  std::vector<GodTile> out;
  if (!host_) return out;
  const auto key = godKillerRules::godKey(host_->gamemode());
  if (!key) return out;
  host_->traverse([&](int x, int y, engine::Sprite*) {
    const CellPoint cell{x, y};
    auto tile = host_->getmTileAt(cell);
    if (tile && tile->key() == *key) out.push_back({cell, host_->getTileAt(cell) != nullptr});
  });
  return out;
}

long long pluginGodKiller::countGold() const {
  const auto tiles = godTiles();
  if (tiles.empty() || !host_) return 0;
  const auto row = godKillerRules::goldRow(host_->gamemode());
  // The flags go in for the whole list, undrawn tiles included, so that places are numbered as in
  // kill.
  std::vector<bool> drawn;
  for (const auto& t : tiles) drawn.push_back(t.drawn);
  return godKillerRules::total(drawn, row.get());
}

void pluginGodKiller::onTap() {
  const long long gold = countGold();
  if (gold <= 0) {
    TOAST(kNoGodToast);
    return;
  }
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  auto tip = QVView::make<uiKillGodTip>(gold);
  tip->setName("uiKillGodTip");
  std::weak_ptr<Component> weak = std::static_pointer_cast<Component>(shared_from_this());
  if (auto* events = tip->component<components::Event>())
    events->addEventListenerOnce("confirm", [weak](const qv::QvEvent&) {
      if (auto self = std::dynamic_pointer_cast<pluginGodKiller>(weak.lock())) self->kill();
    });
  qv::ui::addToCenter(tip, scene);
  tip->setLocalZOrder(100);
}

void pluginGodKiller::onHelp() {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  auto help = QVView::make<uiGodKillerHelp>();
  help->setName("uiGodKillerHelp");
  qv::ui::addToCenter(help, scene);
  help->setLocalZOrder(100);
}

long long pluginGodKiller::kill() {
  if (!host_) return 0;
  // The list is complete before the first removal, so deleting tiles below can't disturb the scan
  // or shift the places.
  const auto tiles = godTiles();
  if (tiles.empty()) return 0;
  const auto row = godKillerRules::goldRow(host_->gamemode());
  if (!row) {
    // A level that offers the killer but has no gold row: nothing to pay,
    // so nothing is removed either.
    qv::log::warn("pluginGodKiller - no gold row for the mode", host_->gamemode());
    return 0;
  }
  auto* board = host_->getUiGrid();
  long long total = 0;
  int place = 0;
  for (const auto& t : tiles) {
    // Counted before the skip, so an undrawn tile uses up its place. With drawn, undrawn, drawn,
    // the payment is the amounts for places 1 and 3, not 1 and 2.
    ++place;
    if (!t.drawn) continue;
    const long long amount = godKillerRules::amountFor(place, row.get());
    total += amount;
    const engine::Vec2 at = host_->tilepos(t.cell, kvq::AP_CC);
    if (board) {
      if (auto burst = qv::ui::newParticle("KillGod3")) {
        burst->setName("KillGod3");
        burst->setPosition(at);
        burst->setAutoRemoveOnFinish(true);
        board->addChild(burst, 100);
      }
      auto badge = uifunc::createKillGodGoldUi(amount);
      badge->setName("killGodGold");
      badge->setAnchorPoint(kvq::AP_CC);
      badge->setPosition(at);
      board->addChild(badge, 101);
      // The badge swells, settles, stays for two seconds and removes itself, 2.45 s in all;
      // nothing here keeps track of it.
      badge->runAction(
          engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.5f), engine::ScaleTo::create(0.15f, 1.f),
                                    engine::DelayTime::create(2.f), engine::RemoveSelf::create()}));
    }
    uifunc::dispatchEvent(daojuEvents::kMakeDaojuUsable, nlohmann::json{{"usable", false}, {"itemid", kvq::ITEMID_HM}});
    host_->deleteTileNoSaving(t.cell);
  }
  // One request for the whole sum, after the loop; with no drawn tile there is neither a tip nor a
  // request.
  if (total > 0) {
    uifunc::goldTip(total);
    Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", total}}}));
  }
  return total;
}
