#include "app/model/boards/mBoardModel.h"

#include <cstdlib>
#include <string>

#include "app/components/behavior/Event.h"
#include "app/db/RefusedData.h"
#include "app/model/player/mGuanka.h"
#include "app/utilities/qvLog.h"

mBoardModel::mBoardModel(std::shared_ptr<mGuanka> g, int r, int c, std::string type)
    : guanka(std::move(g)), gameType(std::move(type)), rows(r), cols(c) {}

mBoardModel::~mBoardModel() = default;

void mBoardModel::bindEventsAndRules(const char* who) {
  events_ = dynamic_cast<components::Event*>(addComponent(components::Event::kName));
  if (!guanka) {
    qv::log::error(std::string(who) + " - no level record");
    std::abort();
  }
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
  const std::string level = guanka ? std::to_string(guanka->itemid) : std::to_string(gamemode);
  RefusedData::keepAside("layout_" + level + "_" + gameType,
                         layout.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "tile model - a stored layout the board cannot place, a new board replaces it");
}
