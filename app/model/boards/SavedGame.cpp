/*
 * Turns saved layouts and games into JSON and reads layouts back, choosing between the two stored
 * shapes by whether meta is an object.
 */
#include "app/model/boards/SavedGame.h"

nlohmann::json SavedLayout::toJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& r : tiles) list.push_back(r.toJson());
  if (!meta.is_object()) return list;
  nlohmann::json j = meta;
  // Written last, so the tile list wins over a "layout" key in meta.
  j["layout"] = std::move(list);
  return j;
}

bool SavedLayout::fromJson(const nlohmann::json& j, SavedLayout& out) {
  out.tiles.clear();
  out.meta = nullptr;
  const nlohmann::json* list = &j;
  if (j.is_object()) {
    auto it = j.find("layout");
    if (it == j.end()) return false;
    list = &*it;
    out.meta = j;
    // An object holding only "layout" leaves meta as {}, not null, so toJson writes an object
    // again.
    out.meta.erase("layout");
  }
  if (!list->is_array()) return false;
  out.tiles.reserve(list->size());
  for (const auto& e : *list) out.tiles.push_back(TileRecord::fromJson(e));
  return true;
}

nlohmann::json SavedGame::toJson() const {
  nlohmann::json j = {
      {"bestscore", bestscore}, {"curscore", curscore}, {"layout", layoutDropped ? nlohmann::json() : layout.toJson()}};
  if (maxtile) j["maxtile"] = maxtile->toJson();
  return j;
}
