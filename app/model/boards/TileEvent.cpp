/*
 * Hands out event payloads from a process-wide pool and takes them back. The tile_event shorthands
 * get an empty payload from make and fill it; listeners read it through TileEvent::of; when the
 * last TileEventRef goes, recycle clears it and puts it on the free list. The count is a plain int
 * and the pool has no lock, so payloads must stay on one thread.
 */
#include "app/model/boards/TileEvent.h"

#include <memory>
#include <vector>

namespace {

// The free list of payload objects. The objects live as long as the process.
struct Pool {
  // Owns the payloads through pointers, so growth of the vector never moves one that is in use.
  std::vector<std::unique_ptr<TileEvent>> all;
  std::vector<TileEvent*> free;
};

// Never destroyed: references held by other static objects may be released
// after the end of main.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

nlohmann::json tileView(const TilePtr& t) { return t ? t->view() : nlohmann::json(nullptr); }

}  // namespace

const TileEvent* TileEvent::of(const qv::QvEvent& e) {
  // The pointer adds no reference, so it is good only while some TileEventRef keeps the payload.
  if (const auto* r = e.data<TileEventRef>()) return r->get();
  return nullptr;
}

nlohmann::json TileEvent::view() const {
  nlohmann::json j = nlohmann::json::object();
  if (tile) j["tile"] = tileView(tile);
  if (tile2) j["tile2"] = tileView(tile2);
  if (tile3) j["tile3"] = tileView(tile3);
  if (hasCell) j["cell"] = {{"x", cell.x}, {"y", cell.y}};
  if (number != 0) j["number"] = number;
  if (speed != 0) j["speed"] = speed;
  if (!direction.empty()) j["direction"] = direction;
  if (emptyList) j["empty"] = true;
  if (target.has_value()) j["target"] = "<object>";
  if (!extra.is_null()) j["extra"] = extra;
  if (!name.empty()) j["name"] = name;
  if (!tiles.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : tiles) list.push_back(tileView(t));
    j["tiles"] = std::move(list);
  }
  if (!cells.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& c : cells) list.push_back({{"x", c.x}, {"y", c.y}});
    j["cells"] = std::move(list);
  }
  if (!entered.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (bool b : entered) list.push_back(b);
    j["entered"] = std::move(list);
  }
  return j;
}

// A field left out here would carry its old value into a later event that reuses the payload.
void TileEvent::reset() {
  if (tile) tile.reset();
  if (tile2) tile2.reset();
  if (tile3) tile3.reset();
  cell = {};
  hasCell = false;
  number = 0;
  speed = 0;
  direction.clear();
  emptyList = false;
  if (target.has_value()) target.reset();
  if (!extra.is_null()) extra = nullptr;
  name.clear();
  tiles.clear();
  cells.clear();
  entered.clear();
}

TileEventRef TileEventRef::make() {
  Pool& p = pool();
  TileEvent* e;
  if (p.free.empty()) {
    p.all.push_back(std::make_unique<TileEvent>());
    e = p.all.back().get();
    // Room for every payload made means the push in recycle never allocates, which its noexcept
    // relies on.
    p.free.reserve(p.all.capacity());
  } else {
    e = p.free.back();
    p.free.pop_back();
  }
  // Set directly: the new reference takes over this count of 1 and adds none.
  e->refs_ = 1;
  TileEventRef r;
  r.p_ = e;
  return r;
}

void TileEventRef::recycle(TileEvent* e) noexcept {
  // Cleared first, so nothing run by the release of its contents can be handed a half-cleared
  // payload.
  e->reset();
  pool().free.push_back(e);
}

namespace tile_event {

TileEventRef none() { return TileEventRef::make(); }

TileEventRef tile(TilePtr t) {
  auto r = TileEventRef::make();
  r->tile = std::move(t);
  return r;
}

TileEventRef number(long long n) {
  auto r = TileEventRef::make();
  r->number = n;
  return r;
}

TileEventRef moved(TilePtr t, CellPoint from) {
  auto r = TileEventRef::make();
  r->tile = std::move(t);
  r->cell = from;
  // view prints the cell only with this flag.
  r->hasCell = true;
  return r;
}

TileEventRef merged(TilePtr product, TilePtr standing, TilePtr moving) {
  auto r = TileEventRef::make();
  r->tile = std::move(product);
  r->tile2 = std::move(standing);
  r->tile3 = std::move(moving);
  return r;
}

}  // namespace tile_event
