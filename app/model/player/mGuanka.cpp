/*
 * A level record is built from its configuration row and then filled by merging level rows. create
 * sets the identity and flags; fullUpdate overwrites scores, unlocks and weekly items, and passes
 * each saved-game column through mergeSaved, which decodes text by way of decodeSaved and skips
 * text it has already decoded. The weekly tests then compare a saved game's begin time with the
 * server time.
 */
#include "app/model/player/mGuanka.h"

#include "app/db/PGuanka.h"

#include <string>

#include <fmt/format.h>

#include "app/configs/ConfigManager.h"
#include "app/db/RefusedData.h"
#include "app/model/player/SavedGameShape.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/qvDatetime.h"
#include "app/utilities/qvLog.h"
#include "engine/CheckedCast.h"
#include "engine/JsonReader.h"

namespace {

long long numberOr(const nlohmann::json& row, const char* key, long long absent) {
  auto it = row.find(key);
  if (it == row.end() || !it->is_number()) return absent;
  // A float outside the integer range has no defined conversion, so the checked cast falls back to
  // the absent value.
  if (it->is_number_float()) return engine::checkedCast<long long>(it->get<double>()).value_or(absent);
  return it->get<long long>();
}

// Only the number 1 counts; a JSON true is not a number and gives false.
bool isOne(const nlohmann::json& row, const char* key) { return numberOr(row, key, 0) == 1; }

}  // namespace

mGuanka::mGuanka(long long guankaItemId) : itemid(guankaItemId) {}

std::shared_ptr<mGuanka> mGuanka::create(long long guankaItemId) {
  auto row = ConfigManager::getInstance().getGuankaConfById(static_cast<int>(guankaItemId));
  if (!row) throw qv::AssertionError(fmt::format("Guanka conf not found for id:{}", guankaItemId));
  // The constructor is private, so make_shared can't be used here.
  std::shared_ptr<mGuanka> g(new mGuanka(row->id()));
  g->gamemode = row->gamemode();
  // The row is moved, so its id and game mode are read first. conf must be set before
  // readConfFlags, which reads through it.
  g->conf = std::move(row);
  g->readConfFlags();
  return g;
}

void mGuanka::readConfFlags() {
  hasGodness = conf->hasGodness();
  hasLenggong = conf->hasLenggong();
  hasWeekyNormal = conf->hasWeekyNormal();
  hasWeekySkill = conf->hasWeekySkill();
}

std::optional<nlohmann::json> mGuanka::decodeSaved(const nlohmann::json& text, const std::string& what) {
  if (!text.is_string()) return std::nullopt;
  std::string s = text.get<std::string>();
  if (s.empty()) return std::nullopt;
  // A number left empty by an earlier writer becomes 0.
  for (std::size_t pos = s.find(":,"); pos != std::string::npos; pos = s.find(":,", pos + 3)) {
    // Turns {"a":,"b":1} into {"a":0,"b":1}; the search resumes after the three characters just
    // written.
    s.replace(pos, 2, ":0,");
  }
  // Bad JSON comes back as a discarded value, tested below, so this step needs no exception
  // handling.
  nlohmann::json decoded = engine::json::parse(s);
  std::string why;
  if (decoded.is_discarded()) {
    why = "a saved game is not JSON (or nests too deep)";
  } else if (!savedGameShape::readable(decoded, &why)) {
    decoded = nlohmann::json();
  }
  // A non-empty reason is the one sign of refusal for both cases above. The text kept aside is the
  // original, not the repaired copy.
  if (!why.empty()) {
    // The level starts a new game, as with no saved game; the refused text
    // stays in the data folder, so the next save loses nothing for good.
    RefusedData::keepAside(what, text.get<std::string>(), "mGuanka - " + why + ", a new game replaces it");
    return std::nullopt;
  }
  return decoded;
}

// Expects a complete row: a missing score, unlock flag or saved game resets that field, while a
// missing gamemode or itemid keeps the old value.
void mGuanka::fullUpdate(const nlohmann::json& row) {
  if (!row.is_object()) return;
  const long long rowId = numberOr(row, "id", -1);
  // The first row gives the record its id. Later rows must carry the same one, and a mismatch
  // throws before any field changes.
  if (id_ != -1) {
    if (rowId != id_)
      throw qv::AssertionError(fmt::format("mGuanka::fullUpdate - row {} is not record {}", rowId, id_));
  } else {
    id_ = rowId;
  }
  if (auto it = row.find("gamemode"); it != row.end() && it->is_number()) gamemode = it->get<int>();
  // Read before the merges, which use itemid to name a refused text.
  if (auto it = row.find("itemid"); it != row.end() && it->is_number()) itemid = it->get<long long>();
  unlocked = isOne(row, "unlocked");
  godUnlocked = isOne(row, "godUnlocked");
  hisBestScoreNm = numberOr(row, "hisBestScoreNm", 0);
  hisBestScoreLg = numberOr(row, "hisBestScoreLg", PGuanka::kNoColdPalaceResult);
  wkyBestScoreNm = numberOr(row, "wkyBestScoreNm", 0);
  wkyBestScoreLg = numberOr(row, "wkyBestScoreLg", PGuanka::kNoColdPalaceResult);
  wkyBestScoreSk = numberOr(row, "wkyBestScoreSk", 0);
  auto text = [&row](const char* key) -> const nlohmann::json& {
    // Static, so the reference returned for a missing column outlives the lambda call.
    static const nlohmann::json none;
    auto it = row.find(key);
    return it == row.end() ? none : *it;
  };
  mergeSaved(savedNm, savedNmText_, text("savedNm"), "savedNm");
  mergeSaved(savedWkNormal, savedWkNormalText_, text("savedWkNormal"), "savedWkNormal");
  mergeSaved(savedWkSkill, savedWkSkillText_, text("savedWkSkill"), "savedWkSkill");
  // Cleared first, so items missing from the new row don't linger.
  daojusWkSkill.clear();
  const nlohmann::json& daojus = text("daojusWkSkill");
  if (daojus.is_string() && !daojus.get<std::string>().empty()) {
    nlohmann::json decoded = engine::json::parse(daojus.get<std::string>());
    if (decoded.is_object()) {
      for (auto it = decoded.begin(); it != decoded.end(); ++it) {
        if (!it.value().is_number()) continue;
        try {
          // Item ids are JSON keys and so arrive as text. A key stoll can't read throws, and just
          // that entry is skipped.
          daojusWkSkill[std::stoll(it.key())] = it.value().get<long long>();
        } catch (const std::exception&) {}
      }
    }
  }
  readConfFlags();
}

void mGuanka::mergeSaved(std::optional<nlohmann::json>& slot, std::string& kept, const nlohmann::json& value,
                         const char* column) {
  if (value.is_object()) {
    // A game the handler has just stored, handed over as it stored it.
    std::string why;
    if (savedGameShape::readable(value, &why)) {
      slot = value;
    } else {
      qv::log::error("mGuanka - a stored game handed over is not a saved game: " + why, column);
      slot.reset();
    }
    // The field no longer comes from a text, so the next text must be decoded even if it equals
    // the old one.
    kept.clear();
    return;
  }
  // A text the record has decoded already (the other games of the row at
  // every save) is not decoded again.
  if (value.is_string() && !kept.empty() && value.get_ref<const std::string&>() == kept) return;
  slot = decodeSaved(value, std::string(column) + "_" + std::to_string(itemid));
  // Remembered only after a successful decode; a refused text is tried and refused again at the
  // next merge.
  kept = slot && value.is_string() ? value.get<std::string>() : std::string();
}

std::optional<mGuanka::Score> mGuanka::score(const std::string& gameType) const {
  auto cur = [](const nlohmann::json& saved) {
    auto it = saved.find("curscore");
    // A saved game without a numeric score counts as 0, which differs from having no saved game.
    return it != saved.end() && it->is_number() ? it->get<long long>() : 0LL;
  };
  if (gameType == "GAMEATYPE_NORMAL" || gameType == "GAMEATYPE_PRINCESS") {
    if (savedNm) return Score{cur(*savedNm), hisBestScoreNm};
  } else if (gameType == "GAMEATYPE_WEEKY_NORMAL") {
    if (savedWkNormal) return Score{cur(*savedWkNormal), wkyBestScoreNm};
  }
  return std::nullopt;
}

bool mGuanka::isValidWeekly(const std::optional<nlohmann::json>& saved, double serverTimeMs) {
  // Points into the saved game passed in, so no copy is made; it stays null when the begin time is
  // missing or not a number.
  const nlohmann::json* begin = nullptr;
  if (saved && saved->is_object()) {
    auto it = saved->find("beginTS");
    if (it != saved->end() && it->is_number()) begin = &*it;
  }
  if (!begin) {
    qv::log::debug("saved/beginTs is nil, not valid");
    return false;
  }
  const double beginTS = begin->get<double>();
  // A time of -1 on either side means there is nothing to compare, so the game is not valid.
  if (serverTimeMs == -1 || beginTS == -1) return false;
  // The same week of the same year: a game begun in week 12 is not valid
  // again in week 12 of the next year.
  const auto beginSec = static_cast<std::int64_t>(beginTS / 1000);
  const auto nowSec = static_cast<std::int64_t>(serverTimeMs / 1000);
  const int beginWeek = qv::datetime::weeknumber(beginSec);
  const int nowWeek = qv::datetime::weeknumber(nowSec);
  const int beginYear = qv::datetime::createDateObj(beginSec).year;
  const int nowYear = qv::datetime::createDateObj(nowSec).year;
  qv::log::debug("isValidGameWk - ", beginTS, serverTimeMs, beginWeek, nowWeek);
  return beginWeek == nowWeek && beginYear == nowYear;
}

bool mGuanka::isValidGameWkNormal() const { return isValidWeekly(savedWkNormal, TimeService::getServerTime()); }
bool mGuanka::isValidGameWkSkill() const { return isValidWeekly(savedWkSkill, TimeService::getServerTime()); }
// Looks at presence alone: a saved game from an earlier week still gives false here, and
// isValidGameWkSkill tells its age.
bool mGuanka::newGameWkSkillRequired() const { return !savedWkSkill.has_value(); }
