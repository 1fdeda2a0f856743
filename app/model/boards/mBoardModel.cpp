/*
 * Does the shared work of the board models: event listeners, the mode and its rule table, tile
 * queries, and calls passed on to the save and largest-tile plug-ins. The constructor only stores
 * its arguments, so a derived model has to call bindEventsAndRules for the events and rules, and
 * make the grid before tiles are queried or the board is logged. Until a plug-in is bound, its
 * calls do nothing or give an empty result.
 */
#include "app/model/boards/mBoardModel.h"

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/db/RefusedData.h"
#include "app/model/player/mGuanka.h"
#include "app/model/plugins/pluginGamePersistence.h"
#include "app/model/plugins/pluginRecordMaxTile.h"
#include "app/utilities/qvLog.h"

mBoardModel::mBoardModel(std::shared_ptr<mGuanka> g, int r, int c, std::string type)
    : guanka(std::move(g)), gameType(std::move(type)), rows(r), cols(c) {}

mBoardModel::~mBoardModel() = default;

void mBoardModel::bindEventsAndRules(const char* who) {
  // Until this is set, listeners are dropped and adding one returns an empty handle.
  events_ = dynamic_cast<components::Event*>(addComponent(components::Event::kName));
  if (!guanka) {
    qv::log::error(std::string(who) + " - no level record");
    std::abort();
  }
  // A negative mode is one not filled in yet; item id 101004010 then gives mode 10.
  gamemode = guanka->gamemode >= 0 ? guanka->gamemode : static_cast<int>(guanka->itemid - 101004000);
  gameconf_ = GameConf::lookup(gamemode);
  if (!gameconf_) {
    qv::log::error(std::string(who) + " - no rule table for mode", gamemode);
    std::abort();
  }
}

std::string mBoardModel::addEventListener(const std::string& name, qv::QvListener listener) {
  return events_ ? events_->addEventListener(name, std::move(listener)) : std::string();
}

std::string mBoardModel::addEventListenerOnce(const std::string& name, qv::QvListener listener) {
  return events_ ? events_->addEventListenerOnce(name, std::move(listener)) : std::string();
}

void mBoardModel::removeEventListener(const std::string& name, const std::string& handle) {
  if (events_) events_->removeEventListener(name, handle);
}

void mBoardModel::keepRefusedLayout(const nlohmann::json& layout) const {
  // The item id names the entry; the mode stands in only when there is no level record.
  const std::string level = guanka ? std::to_string(guanka->itemid) : std::to_string(gamemode);
  RefusedData::keepAside("layout_" + level + "_" + gameType,
                         layout.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "tile model - a stored layout the board cannot place, a new board replaces it");
}

TilePtr mBoardModel::getTileAt(CellPoint cell) const { return grid->getCellContent(cell); }

std::optional<bool> mBoardModel::isNormalTile(const mTile& tile) const {
  // No value means there is no such test, which differs from a tile that fails it.
  if (!gameconf_ || !gameconf_->isNormalTile) return std::nullopt;
  return gameconf_->isNormalTile(tile);
}

bool mBoardModel::canDeleteTile(CellPoint cell) const {
  const TilePtr& t = grid->getCellContent(cell);
  // An empty cell is refused too.
  return t && t->deletable();
}

// --- plug-ins ---------------------------------------------------------------------

void mBoardModel::bindPersistence() {
  const char* plugin = "pluginGameNM";
  if (gameType == kvq::GAMETYPE_WEEKY_SKILL) {
    plugin = "pluginGameWkSkill";
  } else if (gameType == kvq::GAMETYPE_WEEKY_NORMAL) {
    plugin = "pluginGameWkNormal";
  }
  // The cast gives null when the component is of another type, and the calls below then act as if
  // none were bound.
  persistence_ = dynamic_cast<pluginGamePersistence*>(addComponent(plugin));
}

void mBoardModel::bindMaxTileRecord() {
  maxcat_ = dynamic_cast<pluginRecordMaxTile*>(addComponent(pluginRecordMaxTile::kName));
}

void mBoardModel::_setSavedGameData(const SavedGame* record) {
  if (persistence_) persistence_->_setSavedGameData(record);
}

std::optional<nlohmann::json> mBoardModel::_getSavedGameData() {
  return persistence_ ? persistence_->_getSavedGameData() : std::nullopt;
}

long long mBoardModel::_getSavedBestScore() { return persistence_ ? persistence_->_getSavedBestScore() : 0; }

void mBoardModel::_reportScore(long long s) {
  if (persistence_) persistence_->_reportScore(s);
}

void mBoardModel::_refreshMaxTile(const char* reason, const TilePtr& tile) {
  if (maxcat_) maxcat_->_refreshMaxTile(reason, tile);
}

// --- the debug log of the board -----------------------------------------------------

void mBoardModel::logBoard(int round) const {
  // Checked first so that no line is formatted when debug logging is off.
  if (!qv::log::enabled(qv::log::kDebug)) return;
  qv::log::debug(fmt::format("-- Round {}", round));
  qv::log::debug(":)   1   2   3   4");
  qv::log::debug(std::string(18, '-'));
  for (int r = 1; r <= rows; ++r) {
    std::string line;
    for (int c = 1; c <= cols; ++c) {
      const TilePtr& t = grid->getCellContent({r, c});
      // Padded to two characters, as wide as "NA", so the columns line up.
      line += t ? fmt::format("{:2d}", t->key()) : "NA";
      if (c < cols) line += "  ";
    }
    qv::log::debug(line);
  }
}
