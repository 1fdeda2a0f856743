/*
 * Holds the player's state and merges response bodies into it. networkUpdate is the central path:
 * it matches the body's id with the player's, then takes over each section that is present,
 * creating or updating items and level records and raising an event for each merged item row. The
 * getters read the resulting maps, and localArchive turns them back into one document. Login and
 * social-network data come in through their own setters and are not part of that document.
 */
#include "app/model/player/User.h"

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/model/rules/busfunc.h"
#include "app/net/PublisherLink.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvLog.h"

std::shared_ptr<User> CurUser;

void mergeRequestAnswer(const nlohmann::json& body) {
  if (!CurUser) return;
  // Some answers carry no id, and networkUpdate would ignore them for a player who already has
  // one, because a missing id reads as -1. The body is const, so the id goes into a copy.
  if (body.is_object() && !body.contains("id")) {
    nlohmann::json withId = body;
    withId["id"] = CurUser->getId();
    CurUser->networkUpdate(withId);
  } else {
    CurUser->networkUpdate(body);
  }
}

namespace {
// Gives -1 both for a missing id and for one that is not a number; networkUpdate tells the two
// apart with contains().
long long idOf(const nlohmann::json& row) {
  auto it = row.find("id");
  return it != row.end() && it->is_number() ? it->get<long long>() : -1;
}
}  // namespace

User::User() {
  events_ = static_cast<components::Event*>(addComponent(components::Event::kName));
  // The other methods use events_ without a null test, so construction must fail here if there is
  // no component.
  if (!events_) throw qv::AssertionError("User - no event component");
}

User::~User() = default;

// A body has three possible fates. An id that is present but unusable throws; an id other than the
// player's is ignored, so player 12 skips a body for 15; otherwise the sections are merged. A
// player still at -1 adopts the id of the first body.
void User::networkUpdate(const nlohmann::json& body) {
  if (!body.is_object()) return;
  const long long bodyId = idOf(body);
  if (body.contains("id") && bodyId == -1) throw qv::AssertionError("User::networkUpdate - body with id -1");
  if (qv::log::enabled(qv::log::kDebug)) qv::log::debug("User::networkUpdate", body);
  if (id_ != -1 && id_ != bodyId) {
    qv::log::debug(fmt::format("User not match {} with {}, ignore", id_, bodyId));
    return;
  }
  // Set after the id test, so a body for another player does not mark the archive for upload.
  publisherLink().setUploadDirty(true);
  id_ = bodyId;

  if (auto it = body.find("localuser"); it != body.end() && it->is_object()) {
    const nlohmann::json& lu = *it;
    auto ut = lu.find("usertype");
    // A localuser section without usertype clears the old value; archiveTS below works the same
    // way.
    usertype_ = ut != lu.end() && ut->is_string() ? std::optional<std::string>(ut->get<std::string>()) : std::nullopt;
    auto ts = lu.find("archiveTS");
    archiveTS_ = ts != lu.end() && ts->is_number() ? std::optional<long long>(ts->get<long long>()) : std::nullopt;
  }
  if (auto it = body.find("items"); it != body.end() && it->is_array()) {
    for (const nlohmann::json& row : *it) {
      if (!row.is_object()) continue;
      const long long itemid = row.value("itemid", 0LL);
      if (itemid == 0) continue;
      const long long rowId = idOf(row);
      ItemPtr item;
      // Items are keyed by row id, not item id, so two rows of the same item can exist side by
      // side.
      if (auto found = items_.find(rowId); found != items_.end()) {
        item = found->second;
      } else {
        item = busfunc::createItemByItemid(itemid);
        items_[rowId] = item;
      }
      item->fullUpdate(row);
      // fullUpdate raises negative counts to 0, so a row with num -2 also removes the item. The
      // local pointer keeps the object alive past the erase.
      if (item->getNum() == 0) items_.erase(rowId);
      auto delta = row.find("delta");
      // The delta is merely reported to listeners; the count itself comes from num. The event goes
      // out after the map has changed, so listeners read the new state.
      const long long dnum = delta != row.end() && delta->is_number() ? delta->get<long long>() : 0;
      events_->dispatchEvent(kvq::EVT_ITEM_UPDATED, nlohmann::json{{"itemid", itemid}, {"dnum", dnum}});
    }
  }
  if (auto it = body.find("guankas"); it != body.end() && it->is_array()) {
    for (const nlohmann::json& row : *it) {
      if (!row.is_object()) continue;
      const long long itemid = row.value("itemid", 0LL);
      GuankaPtr g;
      // Unlike items, level records are keyed by their item id.
      if (auto found = guankas_.find(itemid); found != guankas_.end()) {
        g = found->second;
      } else {
        g = mGuanka::create(itemid);
        guankas_[itemid] = g;
      }
      g->fullUpdate(row);
    }
  }
  if (auto it = body.find("ktuser"); it != body.end() && it->is_string()) setKTPlayUserId(it->get<std::string>());
  if (auto it = body.find("cloudKV"); it != body.end() && it->is_object()) cloudKV::getInstance().deserialize(*it);
  if (auto it = body.find("checkinHistory"); it != body.end() && it->is_object()) {
    for (auto d = it->begin(); d != it->end(); ++d) {
      // A day already known keeps its first value; the body can add days but not change them.
      if (!checkinHistory_.contains(d.key())) checkinHistory_[d.key()] = d.value();
    }
    qv::log::info("Update checkinHistory:", checkinHistory_);
  }
  if (auto it = body.find("kvstore"); it != body.end() && it->is_object()) {
    // Replaced as a whole, so a key missing from the body is gone afterwards.
    kvstore_ = *it;
    qv::log::info("update kvstore:", kvstore_);
  }
}

User::ItemPtr User::getItemById(long long rowId) const {
  auto it = items_.find(rowId);
  return it == items_.end() ? nullptr : it->second;
}

// The map is ordered by row id, so the lowest row wins. With rows 5 and 9 of one item, row 5 is
// returned, and countForItemid gives the count of row 5 alone, not the sum.
User::ItemPtr User::getItemByItemId(long long itemid) const {
  for (const auto& [rowId, item] : items_) {
    if (item->getItemId() == itemid) return item;
  }
  return nullptr;
}

long long User::countForItemid(long long itemid) const {
  ItemPtr item = getItemByItemId(itemid);
  return item ? item->getNum() : 0;
}

long long User::gold() const { return countForItemid(kvq::ITEMID_GOLD); }

bool User::hasItem(long long itemid) const { return getItemByItemId(itemid) != nullptr; }

// The filter must hold a function: calling an empty std::function throws as soon as there is an
// item.
std::vector<User::ItemPtr> User::getItems(const std::function<bool(const ItemBase&)>& filter) const {
  std::vector<ItemPtr> out;
  for (const auto& [rowId, item] : items_) {
    if (filter(*item)) out.push_back(item);
  }
  return out;
}

std::vector<User::ItemPtr> User::getAllItemsArray() const {
  std::vector<ItemPtr> out;
  for (const auto& [rowId, item] : items_) out.push_back(item);
  return out;
}

User::GuankaPtr User::getGuankaByItemid(long long guankaItemId) const {
  auto it = guankas_.find(guankaItemId);
  return it == guankas_.end() ? nullptr : it->second;
}

// A level without a record counts as locked.
bool User::isGuankaUnlocked(long long guankaItemId) const {
  GuankaPtr g = getGuankaByItemid(guankaItemId);
  return g && g->unlocked;
}

bool User::isGodnessUnlocked(long long guankaItemId) const {
  GuankaPtr g = getGuankaByItemid(guankaItemId);
  return g && g->godUnlocked;
}

int User::unlockedGuankaCount() const {
  int n = 0;
  for (const auto& [id, g] : guankas_) n += g->unlocked ? 1 : 0;
  return n;
}

nlohmann::json User::getKV(const std::string& key, const nlohmann::json& def) const {
  auto it = kvstore_.find(key);
  // Null and false count as absent, but 0 and "" are returned as stored.
  if (it == kvstore_.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) return def;
  return *it;
}

// The keys of the history are the dates; the values play no part.
bool User::hasCheckedInToday() const {
  for (auto it = checkinHistory_.begin(); it != checkinHistory_.end(); ++it)
    if (TimeService::isTodate(it.key())) return true;
  return false;
}

long long User::getArchiveTS() const { return archiveTS_.value_or(-1); }

// Login types 1 and 2 are full accounts; any other number, or a missing type, makes the player a
// tourist. The brief is replaced or dropped with each login, so a nickname set before does not
// survive. The event comes last, so listeners see the finished state.
void User::onQuenloLogin(const nlohmann::json& loginResult) {
  isLoggedIn_ = true;
  const long long loginType = loginResult.is_object() ? loginResult.value("loginType", 0LL) : 0;
  isTourist_ = !(loginType == 1 || loginType == 2);
  if (loginResult.is_object() && loginResult.contains("loginData")) {
    tovelUserBrief_ = loginResult["loginData"];
  } else {
    tovelUserBrief_.reset();
  }
  events_->dispatchEvent(kvq::EVT_USER_LOGIN);
}

std::string User::getUserId() const {
  if (!tovelUserBrief_ || !tovelUserBrief_->is_object()) return "";
  auto it = tovelUserBrief_->find("user_id");
  return it != tovelUserBrief_->end() && it->is_string() ? it->get<std::string>() : "";
}

std::optional<std::string> User::getNickname() const {
  if (!tovelUserBrief_ || !tovelUserBrief_->is_object()) return std::nullopt;
  auto it = tovelUserBrief_->find("nickname");
  if (it == tovelUserBrief_->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void User::setNickname(const std::string& nickname) {
  // Without a login brief an empty one is made, so getNickname can return the name; getUserId
  // still gives "" then.
  if (!tovelUserBrief_ || !tovelUserBrief_->is_object()) tovelUserBrief_ = nlohmann::json::object();
  (*tovelUserBrief_)["nickname"] = nickname;
}

void User::setKTUser(const nlohmann::json& ktuser) { ktuser_ = ktuser; }
nlohmann::json User::getKTUser() const { return ktuser_.is_null() ? nlohmann::json::object() : ktuser_; }
void User::addKTUserId(const std::string& id) {
  if (!ktuserids_) ktuserids_.emplace();
  ktuserids_->push_back(id);
}
std::vector<std::string> User::getKTUserIds() const { return ktuserids_.value_or(std::vector<std::string>{}); }
void User::setKTPlayUserId(const std::string& id) {
  qv::log::info("setKTPlayUserId to ", id);
  ktplayUserId_ = id;
}

// The maps are emptied first because networkUpdate leaves rows the body does not mention
// untouched. Check-in history is not emptied, so known days stay.
void User::replaceWithArchiveV1(const nlohmann::json& body) {
  items_.clear();
  guankas_.clear();
  networkUpdate(body);
}

// Item rows are written without their row id, and empty ones are left out. Optional saved games
// appear only when present.
nlohmann::json User::localArchive() const {
  nlohmann::json items = nlohmann::json::array();
  for (const auto& [rowId, item] : items_) {
    if (item->getNum() <= 0) continue;
    items.push_back({{"itemid", item->getItemId()}, {"num", item->getNum()}, {"state", item->getState()}});
  }
  nlohmann::json guankas = nlohmann::json::array();
  for (const auto& [itemid, g] : guankas_) {
    nlohmann::json entry{{"gamemode", g->gamemode},
                         {"itemid", g->itemid},
                         {"unlocked", g->unlocked ? 1 : 0},
                         {"godUnlocked", g->godUnlocked ? 1 : 0},
                         {"hisBestScoreNm", g->hisBestScoreNm},
                         {"hisBestScoreLg", g->hisBestScoreLg},
                         {"wkyBestScoreNm", g->wkyBestScoreNm},
                         {"wkyBestScoreLg", g->wkyBestScoreLg},
                         {"wkyBestScoreSk", g->wkyBestScoreSk}};
    // Saved games go in as JSON text, not as nested records, and so does the daojus map below.
    if (g->savedNm) entry["savedNm"] = g->savedNm->dump();
    if (g->savedWkNormal) entry["savedWkNormal"] = g->savedWkNormal->dump();
    if (g->savedWkSkill) entry["savedWkSkill"] = g->savedWkSkill->dump();
    nlohmann::json daojus = nlohmann::json::object();
    // JSON object keys are strings, so the numeric id is converted: id 3 with count 2 becomes
    // {"3": 2}.
    for (const auto& [id, n] : g->getDaojusWk()) daojus[std::to_string(id)] = n;
    entry["daojusWkSkill"] = daojus.dump();
    guankas.push_back(std::move(entry));
  }
  return {{"version", archiveVersion_},    {"items", std::move(items)},
          {"guankas", std::move(guankas)}, {"checkinHistory", checkinHistory_},
          {"kvstore", kvstore_},           {"cloudKV", cloudKV::getInstance().serialize()}};
}

void User::onCreated() {}
void User::onDestroy() { events_->removeAllEventListeners(); }
