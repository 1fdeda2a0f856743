/*
 * A tile is built around its type text, from which parse() derives the word and the three flags; a
 * change of text has to go through setValue or they go stale. TileRecord stands between a tile and
 * JSON, in both directions. Its optional fields keep a missing value apart from a stored 0, which
 * is how unserialize can tell whether a record was complete.
 */
#include "app/model/boards/mTile.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/model/boards/gmutils.h"

namespace {

// Counts up from 1 and has no lock, so tiles are to be created on one thread.
std::uint64_t nextUid() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// 3 and 3.0 both give 3, while 3.5, 3000000000 or a text give nothing. The range is tested before
// the cast, as a value that does not fit could not be converted reliably.
std::optional<int> wholeNumber(const nlohmann::json& j) {
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int>(d);
  }
  return std::nullopt;
}

}  // namespace

nlohmann::json TileRecord::toJson() const {
  nlohmann::json j = nlohmann::json::object();
  if (x) j["x"] = *x;
  if (y) j["y"] = *y;
  if (value) j["value"] = *value;
  if (mergedFrom) j["mergedFrom"] = *mergedFrom;
  if (userdata && !userdata->is_null()) j["userdata"] = *userdata;
  return j;
}

// Fields are read independently: one of the wrong type stays empty and does not throw or spoil the
// others.
TileRecord TileRecord::fromJson(const nlohmann::json& j) {
  TileRecord r;
  if (!j.is_object()) return r;
  if (auto it = j.find("x"); it != j.end()) r.x = wholeNumber(*it);
  if (auto it = j.find("y"); it != j.end()) r.y = wholeNumber(*it);
  if (auto it = j.find("value"); it != j.end() && it->is_string()) r.value = it->get<std::string>();
  if (auto it = j.find("mergedFrom"); it != j.end() && it->is_boolean()) r.mergedFrom = it->get<bool>();
  if (auto it = j.find("userdata"); it != j.end() && !it->is_null()) r.userdata = std::make_shared<nlohmann::json>(*it);
  return r;
}

mTile::mTile(int x_, int y_, std::string value) : x(x_), y(y_), value_(std::move(value)), uid_(nextUid()) { parse(); }

TilePtr mTile::create(int x, int y, std::string value) { return std::make_shared<mTile>(x, y, std::move(value)); }

void mTile::setValue(std::string value) {
  value_ = std::move(value);
  parse();
}

void mTile::parse() {
  word_ = gmutils::word(value_);
  flags_ = (gmutils::deletable(value_) ? kDeletable : 0u) | (gmutils::mergable(value_) ? kMergeable : 0u) |
           (gmutils::movable(value_) ? kMovable : 0u);
}

std::string mTile::desc() const {
  char buf[160];
  const std::string img = std::to_string(imgname());
  std::snprintf(buf, sizeof buf, "x[%d]y[%d]mo[%d]mg[%d]rm[%d]nidx[%2d]s[%4d]id[%2d]img[%2s]mgid[%2d]mergedFrom[%d]", x,
                y, movable() ? 1 : 0, mergable() ? 1 : 0, deletable() ? 1 : 0, nextidx(), score(), key(), img.c_str(),
                mergewith(), mergedFrom.value_or(false) ? 1 : 0);
  return buf;
}

// The copy gets a uid of its own from the constructor, but shares the userdata object with the
// original, so a change made inside that object shows in both.
TilePtr mTile::clone() const {
  auto t = std::make_shared<mTile>(x, y, value_);
  t->mergedFrom = mergedFrom;
  t->userdata_ = userdata_;
  t->combo = combo;
  return t;
}

TileRecord mTile::serialize() const {
  TileRecord r;
  serializeInto(r);
  return r;
}

void mTile::serializeInto(TileRecord& out) const {
  out.x = x;
  out.y = y;
  if (out.value) {
    // Type texts are short: a same-length text is copied in place.
    std::string& v = *out.value;
    if (const std::size_t n = value_.size(); v.size() == n) {
      std::memcpy(v.data(), value_.data(), n);
    } else {
      v.assign(value_);
    }
  } else {
    out.value = value_;
  }
  out.mergedFrom = mergedFrom;
  // Compares pointers, not contents, to skip the assignment when the record already shares this
  // object.
  if (out.userdata != userdata_) out.userdata = userdata_;
}

// The tile is overwritten even when the answer is false, with 0 for a missing row or column, so
// the caller should drop it then. The uid and combo keep their values.
bool mTile::unserialize(const TileRecord& record) {
  x = record.x.value_or(0);
  y = record.y.value_or(0);
  setValue(record.value.value_or(std::string()));
  mergedFrom = record.mergedFrom;
  userdata_ = record.userdata;
  return record.x.has_value() && record.y.has_value() && record.value.has_value();
}

// The uid appears here but not in TileRecord, so a tile loaded from a record does not get its
// former uid back.
nlohmann::json mTile::view() const { return nlohmann::json{{"uid", uid_}, {"x", x}, {"y", y}, {"value", value_}}; }

void mTileGenerator::createBySerializedData(const nlohmann::json&) {}
