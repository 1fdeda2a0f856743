/*
 * Exchanges the player's archive with the cloud through quenlo. An upload sends the local archive
 * as text, then stores the timestamp the cloud answers with and empties the item queue. A download
 * is compared by that timestamp: a newer cloud archive is checked and normalised in full before
 * one transaction merges it, otherwise the local data stays. Two change marks, the publisher
 * link's and the pending flag kept here, decide whether a plain upload has work to do. Cloud
 * answers arrive in callbacks, which look the handler up again instead of holding it.
 */
#include "app/model/services/LocalRequestHandlerV1Archive.h"

#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PUser.h"
#include "app/db/dbHelpers.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/SavedGameShape.h"
#include "app/model/player/User.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/model/services/mItemOperations.h"
#include "app/model/services/mOfflineSync.h"
#include "app/model/services/serviceValues.h"
#include "app/net/PublisherLink.h"
#include "app/net/Request.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "engine/JsonReader.h"

namespace cloudArchive {

namespace {

// A change was merged while the last successful upload was under way: the
// publisher link's mark is cleared by the bridge once that upload's answer
// is merged, so the change is remembered here until the next upload takes it.
bool& pendingChange() {
  static bool pending = false;
  return pending;
}

// A list of the archive: absent or null gives an empty one, and so does an
// empty record (the JSON writer writes an empty list that way).
std::optional<nlohmann::json> listOf(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return nlohmann::json::array();
  if (it->is_array()) return *it;
  if (it->is_object() && it->empty()) return nlohmann::json::array();
  return std::nullopt;
}

// The counterpart of listOf for maps: an absent key, null or an empty list [] gives {}, while a
// list with entries or a scalar gives nullopt, which makes checkArchive refuse the document.
std::optional<nlohmann::json> mapOf(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return nlohmann::json::object();
  if (it->is_object()) return *it;
  if (it->is_array() && it->empty()) return nlohmann::json::object();
  return std::nullopt;
}

// An empty text passes and means that no game is saved. The repair below works on a copy, so it
// only helps the check and the archive keeps the text as it came.
bool savedGameText(const nlohmann::json& value) {
  if (!value.is_string()) return false;
  std::string s = value.get<std::string>();
  if (s.empty()) return true;
  // A number missing after a colon would make the text unparsable, so 0 is filled in. In
  // {"a":,"b":1} the match is at 4, the text becomes {"a":0,"b":1}, and the search goes on at 7,
  // just behind the inserted ":0,".
  for (std::size_t pos = s.find(":,"); pos != std::string::npos; pos = s.find(":,", pos + 3)) s.replace(pos, 2, ":0,");
  // Stored as it stands, it must load as a game later.
  return savedGameShape::check(engine::json::parse(s));
}

// Accepts an empty text or a JSON record of item id to count. JSON keys are strings, so each key
// is wrapped as a JSON value to go through the same wholeNumber conversion as the counts; one bad
// id or negative count refuses the whole text.
bool daojuMapText(const nlohmann::json& value) {
  if (!value.is_string()) return false;
  const std::string& s = value.get_ref<const std::string&>();
  if (s.empty()) return true;
  nlohmann::json decoded = engine::json::parse(s);
  if (decoded.is_discarded() || !decoded.is_object()) return false;
  for (auto it = decoded.begin(); it != decoded.end(); ++it) {
    std::optional<long long> id = services::wholeNumber(nlohmann::json(it.key()));
    std::optional<long long> n = services::wholeNumber(it.value());
    if (!id || !services::isItemIdInScheme(*id) || !n || *n < 0) return false;
  }
  return true;
}

// Returns the reason for a refusal, or nullopt once out is filled. Only itemid, num and a non-null
// state are copied, so other keys of the entry do not reach the merge.
std::optional<std::string> checkItem(const nlohmann::json& entry, nlohmann::json& out) {
  if (!entry.is_object()) return "an item entry is not a record";
  std::optional<long long> itemid = services::wholeNumber(entry.value("itemid", nlohmann::json()));
  if (!itemid || !services::isItemIdInScheme(*itemid))
    return fmt::format("unknown item id {}", entry.value("itemid", nlohmann::json()).dump());
  std::optional<long long> num = services::wholeNumber(entry.value("num", nlohmann::json()));
  // Zero is a valid count, and 1000000000 is the largest one accepted.
  if (!num || *num < 0 || *num > 1000000000LL) return fmt::format("bad count of item {}", *itemid);
  out = {{"itemid", *itemid}, {"num", *num}};
  if (auto it = entry.find("state"); it != entry.end() && !it->is_null()) {
    if (!it->is_string()) return fmt::format("bad state of item {}", *itemid);
    out["state"] = *it;
  }
  return std::nullopt;
}

// Follows the convention of checkItem: a reason on refusal, nullopt on success. On success out
// holds every flag, score and text that mergeArchive reads, because missing ones get a default
// here; the merge indexes these keys without checking for them.
std::optional<std::string> checkGuanka(const nlohmann::json& entry, nlohmann::json& out) {
  if (!entry.is_object()) return "a level entry is not a record";
  std::optional<long long> itemid = services::wholeNumber(entry.value("itemid", nlohmann::json()));
  // The range test must come before the lookup: it keeps the id within int, so the cast in the
  // second operand cannot change its value.
  if (!itemid || *itemid <= 0 || *itemid > 2000000000LL ||
      !ConfigManager::getInstance().getGuankaConfById(static_cast<int>(*itemid))) {
    return fmt::format("unknown level {}", entry.value("itemid", nlohmann::json()).dump());
  }
  out = {{"itemid", *itemid}};
  for (const char* flag : {"unlocked", "godUnlocked"}) {
    nlohmann::json v = entry.value(flag, nlohmann::json(0));
    // Flags may come as booleans or as numbers; true becomes 1 and false 0, so that the merge can
    // combine them with a bitwise or.
    if (v.is_boolean()) v = v.get<bool>() ? 1 : 0;
    std::optional<long long> n = services::wholeNumber(v);
    if (!n || (*n != 0 && *n != 1)) return fmt::format("bad {} of level {}", flag, *itemid);
    out[flag] = *n;
  }
  for (const char* score : {"hisBestScoreNm", "hisBestScoreLg", "wkyBestScoreNm", "wkyBestScoreLg", "wkyBestScoreSk"}) {
    // A cold-palace best counts moves, fewest first: a missing one is "none"
    // (9999), not a best of 0 moves.
    const bool fewest = std::string(score).find("Lg") != std::string::npos;
    // With 9999 as the default, a missing cloud value loses against a real best when the merge
    // takes the smaller one: 40 stored locally and 9999 from the cloud stay 40.
    const nlohmann::json none = fewest ? 9999 : 0;
    nlohmann::json v = entry.value(score, none);
    if (v.is_null()) v = none;
    std::optional<long long> n = services::wholeNumber(v);
    if (!n || *n < 0) return fmt::format("bad {} of level {}", score, *itemid);
    out[score] = *n;
  }
  for (const char* saved : {"savedNm", "savedWkNormal", "savedWkSkill"}) {
    auto it = entry.find(saved);
    if (it == entry.end() || it->is_null()) {
      out[saved] = "";
    } else if (!savedGameText(*it)) {
      return fmt::format("bad {} of level {}", saved, *itemid);
    } else {
      out[saved] = *it;
    }
  }
  // The text is checked here but stored unparsed; absent and null both become the empty text.
  auto d = entry.find("daojusWkSkill");
  if (d == entry.end() || d->is_null()) {
    out["daojusWkSkill"] = "";
  } else if (!daojuMapText(*d)) {
    return fmt::format("bad daojusWkSkill of level {}", *itemid);
  } else {
    out["daojusWkSkill"] = *d;
  }
  return std::nullopt;
}

}  // namespace

// A text is parsed once and must hold a bare number, so "1500" gives 1500, while a text that holds
// a quoted string gives nullopt.
std::optional<long long> timestampOf(const nlohmann::json& value) {
  if (value.is_string()) {
    nlohmann::json parsed = engine::json::parse(value.get<std::string>());
    if (!parsed.is_number()) return std::nullopt;
    return timestampOf(parsed);
  }
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  // The limit lies below 2^53, where a double still holds each whole number exactly. It also has
  // to precede the conversions below, which would otherwise meet values outside long long.
  if (!std::isfinite(d) || d < 0 || d > 9.0e15) return std::nullopt;
  if (value.is_number_integer()) return value.get<long long>();
  // Fractions are cut downwards: 12.9 becomes 12.
  return static_cast<long long>(std::floor(d));
}

// Builds a new document instead of editing the given one, so unknown top-level keys are dropped.
// The first fault ends the check with its reason and no archive, which means a caller gets either
// a complete normal form or nothing to merge. Entries keep their order, and repeated ids are not
// folded together.
Checked checkArchive(const nlohmann::json& document) {
  if (!document.is_object()) return {std::nullopt, "the archive is not a record"};
  nlohmann::json version = document.value("version", nlohmann::json());
  if (!version.is_string() || version.get<std::string>() != kvq::ARCHIVE_V1) {
    return {std::nullopt, "archive of another version " + version.dump()};
  }
  std::optional<nlohmann::json> items = listOf(document, "items");
  std::optional<nlohmann::json> guankas = listOf(document, "guankas");
  if (!items || !guankas) return {std::nullopt, "items or guankas is not a list"};
  nlohmann::json out{
      {"version", kvq::ARCHIVE_V1}, {"items", nlohmann::json::array()}, {"guankas", nlohmann::json::array()}};
  for (const nlohmann::json& entry : *items) {
    nlohmann::json checked;
    if (auto why = checkItem(entry, checked)) return {std::nullopt, *why};
    out["items"].push_back(std::move(checked));
  }
  for (const nlohmann::json& entry : *guankas) {
    nlohmann::json checked;
    if (auto why = checkGuanka(entry, checked)) return {std::nullopt, *why};
    out["guankas"].push_back(std::move(checked));
  }
  for (const char* key : {"checkinHistory", "kvstore", "cloudKV"}) {
    std::optional<nlohmann::json> map = mapOf(document, key);
    if (!map) return {std::nullopt, fmt::format("{} is not a record", key)};
    // Everything merged is written as JSON text again: a text that is not
    // UTF-8 (or a key the settings store cannot hold) is refused here, before
    // anything is written.
    for (auto it = map->begin(); it != map->end(); ++it) {
      if (it.key().empty() || !GlobalSwitch::hasJsonForm(nlohmann::json(it.key())) ||
          !GlobalSwitch::hasJsonForm(it.value())) {
        return {std::nullopt, fmt::format("{} holds a key or value with no JSON form", key)};
      }
    }
    out[key] = std::move(*map);
  }
  return {std::move(out), {}};
}

bool isDirty() { return publisherLink().isUploadDirty() || pendingChange(); }

void resetForTests() { pendingChange() = false; }

bool takePendingChange();
void rememberChange();

// Shared with the handler's members below.
bool takePendingChange() {
  // Reading and clearing belong together: a remembered change is handed to one upload, and a
  // change noted after this counts for the next.
  const bool was = pendingChange();
  pendingChange() = false;
  return was;
}
void rememberChange() { pendingChange() = true; }

}  // namespace cloudArchive

namespace {

using Done = RequestHandler::Done;

const char* const kBadArchiveText = "云存档无效";

void answerEmpty(const Done& done) {
  if (done) done(Request::success(nlohmann::json::object()));
}

void answerFailure(const Done& done, int code, const std::string& msg) {
  if (done) done(Request::failure(code, msg));
}

void setUploading(bool on) { GlobalSwitch::setMem(cloudArchive::kQuenloIsUploading, on); }

// The code must fit an int; an error that is no record, has no whole-number code or exceeds the
// range gives -1. For example, 102001 passes unchanged and 3000000000 becomes -1.
int errorCode(const nlohmann::json& error) {
  std::optional<long long> code =
      error.is_object() ? services::wholeNumber(error.value("code", nlohmann::json())) : std::nullopt;
  return code && *code >= -2147483647LL && *code <= 2147483647LL ? static_cast<int>(*code) : -1;
}

// A missing message or one that is not a string becomes an empty text, so the failure callbacks
// can pass it on without a type check.
std::string errorMessage(const nlohmann::json& error) {
  nlohmann::json msg = error.is_object() ? error.value("msg", nlohmann::json()) : nlohmann::json();
  return msg.is_string() ? msg.get<std::string>() : std::string();
}

// Gives null when no handler is installed or the installed one is of another class. The cloud
// callbacks call this when the answer arrives, because the handler that started the request may
// have been replaced by then.
LocalRequestHandlerV1* installedHandler() { return dynamic_cast<LocalRequestHandlerV1*>(Request::getHandler()); }

}  // namespace

// --- upload ----------------------------------------------------------------------------------

void LocalRequestHandlerV1::uploadCloudArchive(Done done) { uploadArchive(false, std::move(done)); }

// Forcing skips the tests for changes, login and an upload under way, and leaves the uploading
// flag alone; a current player is still needed.
void LocalRequestHandlerV1::uploadCloudArchiveForce(Done done) { uploadArchive(true, std::move(done)); }

void LocalRequestHandlerV1::uploadArchive(bool force, Done done) {
  // Points to a string literal, so the callbacks may keep the bare pointer until the cloud
  // answers.
  const char* op = force ? "uploadCloudArchiveForce" : "uploadCloudArchive";
  if (!force) {
    // A plain upload that has nothing to do, or cannot run now, answers with an empty success
    // rather than an error, so callers may ask for one at any time.
    if (!cloudArchive::isDirty()) {
      qv::log::debug("uploadCloudArchive - local archive is clean, ignore uploading request");
      answerEmpty(done);
      return;
    }
    if (!CurUser || !CurUser->isLoggedIn()) {
      qv::log::debug("uploadCloudArchive - not logged in, ignore");
      answerEmpty(done);
      return;
    }
    if (GlobalSwitch::getMem(cloudArchive::kQuenloIsUploading, false) == nlohmann::json(true)) {
      qv::log::debug("uploadCloudArchive - is uploading, wait for next time");
      answerEmpty(done);
      return;
    }
  }
  if (!CurUser) {
    qv::log::error(std::string(op) + " - no current player, nothing to upload");
    answerFailure(done, Request::ERR_NOT_AVAILABLE, "暂不可用");
    return;
  }
  // Set only after the last early return. From here both onOk and onFail must clear it, or later
  // plain uploads would be skipped as if this one were still running.
  if (!force) setUploading(true);
  const nlohmann::json archive = CurUser->localArchive();
  qv::log::info("localArchive - ", archive);
  // With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
  // default handler would throw here, after the uploading flag was set.
  const std::string text = archive.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  // From here on a merged response sets the mark again: a change made while
  // this upload is under way is seen when it answers.
  const bool wasDirty = publisherLink().isUploadDirty() || cloudArchive::takePendingChange();
  publisherLink().setUploadDirty(false);
  // Shared by the copies of onFail, since the call can report a failure through the callback and
  // also throw: the first report is answered and later ones are ignored.
  auto failed = std::make_shared<bool>(false);
  auto onFail = [force, wasDirty, done, failed](const nlohmann::json& error) {
    if (*failed) return;
    *failed = true;
    if (!force) setUploading(false);
    // The mark was cleared before sending, so a failed upload has to restore it; otherwise the
    // unsent change would look uploaded and the next plain upload would be skipped.
    if (wasDirty || publisherLink().isUploadDirty()) publisherLink().setUploadDirty(true);
    answerFailure(done, errorCode(error), errorMessage(error));
  };
  auto onOk = [force, op, wasDirty, done, onFail](const nlohmann::json& answer) {
    std::optional<long long> ts = cloudArchive::timestampOf(answer);
    if (!ts) {
      qv::log::error(std::string(op) + " - unreadable timestamp from the cloud, nothing stored", answer);
      // The bridge clears the mark after this returns: keep the change here.
      if (wasDirty || publisherLink().isUploadDirty()) cloudArchive::rememberChange();
      // Passing through onFail also clears the uploading flag and answers the caller, so this
      // branch must do neither itself.
      onFail(nlohmann::json{{"code", -1}, {"msg", "上传存档失败"}});
      return;
    }
    if (!force) setUploading(false);
    // The mark was cleared before sending, so finding it set now means that something changed
    // after the text was taken. That change is not in the uploaded archive and needs another
    // upload.
    if (publisherLink().isUploadDirty()) cloudArchive::rememberChange();
    qv::log::debugf(force ? "uploadCloudArchiveForce - succeed, ts = %d" : "uploadCloudArchive - succeed, ts = %d",
                    *ts);
    LocalRequestHandlerV1* self = installedHandler();
    if (!self) {
      qv::log::error(std::string(op) + " - the local handler is gone, timestamp not stored");
      answerFailure(done, Request::ERR_NOT_AVAILABLE, "暂不可用");
      return;
    }
    const long long stamp = *ts;
    // The timestamp is stored and the queue emptied in one run, so the local side matches the
    // cloud's copy in both respects. The answer carries the updated user record under localuser.
    self->run(op, done, [stamp](Change&) {
      PUser user = currentUser();
      user.archiveTS = stamp;
      save(user);
      qv::log::info("----- 清空增量数据，本地和云已同步 -----");
      mItemOperations::clear();
      nlohmann::json answer = body(*user.id);
      answer["localuser"] = user.toJson();
      return Request::success(std::move(answer));
    });
  };
  // An exception from the call itself takes the same path as a failure from the cloud, so the flag
  // and the mark are restored in this case too.
  try {
    quenlo::uploadCloudArchive(text, onOk, onFail);
  } catch (const std::exception& e) {
    qv::log::error(std::string(op) + " - the upload call failed", e.what());
    onFail(nlohmann::json{{"code", -1}, {"msg", "上传存档失败"}});
  }
}

// --- download --------------------------------------------------------------------------------

void LocalRequestHandlerV1::downloadCloudArchive(Done done) {
  qv::log::debug("Download cloud archive ...");
  SCHEDULE_DELAY(
      [done] {
        // One flag serves both callbacks: whichever comes first answers the caller, and any later
        // one does nothing.
        auto finished = std::make_shared<bool>(false);
        auto onOk = [done, finished](const nlohmann::json& result) {
          if (*finished) return;
          *finished = true;
          LocalRequestHandlerV1* self = installedHandler();
          if (!self) {
            qv::log::error("downloadCloudArchive - the local handler is gone, archive not examined");
            answerFailure(done, Request::ERR_NOT_AVAILABLE, "暂不可用");
            return;
          }
          self->onArchiveDownloaded(result, done);
        };
        auto onFail = [done, finished](const nlohmann::json& error) {
          if (*finished) return;
          *finished = true;
          const int code = errorCode(error);
          // Having no archive in the cloud is a normal outcome. It counts as downloaded and
          // answers with success, unlike other errors, which show a toast and leave the player
          // unmarked.
          if (code == cloudArchive::kNoArchiveCode) {
            qv::log::debug("No archive in cloud, do nothing");
            if (CurUser) CurUser->setHasDownloadedArchive(true);
            answerEmpty(done);
            return;
          }
          const std::string msg = errorMessage(error);
          bridges::toast(fmt::format("下载存档失败：{}", msg));
          answerFailure(done, code, msg);
        };
        quenlo::downloadCloudArchive(onOk, onFail);
      },
      1.0f);
}

// Filters the answer step by step: its shape, the document, the timestamp, then the version. Only
// a document that passes all of them is compared by timestamp, and each refusal answers
// ERR_BAD_ARCHIVE without touching local data.
void LocalRequestHandlerV1::onArchiveDownloaded(const nlohmann::json& result, const Done& done) {
  auto refuse = [&done](const std::string& why, const nlohmann::json& what) {
    qv::log::error("downloadCloudArchive - archive refused: " + why, what);
    answerFailure(done, cloudArchive::ERR_BAD_ARCHIVE, kBadArchiveText);
  };
  if (!result.is_object() || !result.contains("data") || !result.contains("ts")) {
    refuse("the answer has no data and ts", result);
    return;
  }
  nlohmann::json document;
  const nlohmann::json& data = result["data"];
  // The archive may arrive as JSON text or already decoded. Any other type, or a record nested
  // deeper than kMaxDepth, leaves document null, which the test below refuses.
  if (data.is_string()) {
    document = engine::json::parse(data.get<std::string>());
  } else if (data.is_object() && engine::json::depthOf(data) <= engine::json::kMaxDepth) {
    document = data;
  }
  if (document.is_discarded() || !document.is_object()) {
    // At most the first 200 bytes of a refused text are logged.
    refuse("the archive is not a JSON record (or nests too deep)",
           data.is_string() ? nlohmann::json(data.get<std::string>().substr(0, 200)) : nlohmann::json());
    return;
  }
  if (!dbHelpers::getCurUser()) throw qv::AssertionError("downloadCloudArchive - no current player");
  std::optional<long long> tsCloud = cloudArchive::timestampOf(result["ts"]);
  if (!tsCloud) {
    refuse("unreadable cloud timestamp", result["ts"]);
    return;
  }
  // Without a CurUser the local side counts as -1. Cloud timestamps are at least 0, so the cloud
  // is then newer and gets merged.
  const long long tsLocal = CurUser ? CurUser->getArchiveTS() : -1;
  qv::log::info("tsLocal, tsCloud", tsLocal, *tsCloud);
  nlohmann::json version = document.value("version", nlohmann::json());
  if (!version.is_string() || version.get<std::string>() != kvq::ARCHIVE_V1) {
    // Not examined: it does not count as downloaded.
    refuse("archive of another version", version);
    return;
  }
  // Recording is off during the merge, so that item counts coming from the cloud are not queued as
  // operations of the player. It is switched on again at the end, after all three branches.
  mItemOperations::setEnabled(false);
  // Equal timestamps mean both sides come from the same upload or merge. With 100 locally, a cloud
  // value of 100 changes nothing, 200 is merged, and 50 leaves the newer local data for the next
  // upload.
  if (*tsCloud == tsLocal) {
    qv::log::info("本地存档ts和云端ts相同，不合并");
    answerEmpty(done);
    if (CurUser) CurUser->setHasDownloadedArchive(true);
  } else if (tsLocal < *tsCloud) {
    qv::log::info("本地存档ts<云端ts，合并本地存档");
    mergeArchive(document, *tsCloud, done);
  } else {
    qv::log::info("本地存档ts>云端ts，怀疑是上次同步失败，等待下次同步");
    answerEmpty(done);
    if (CurUser) CurUser->setHasDownloadedArchive(true);
  }
  mItemOperations::setEnabled(true);
}

// The whole archive is checked before run starts, so a fault in its last entry still leaves every
// local row as it was. Inside run, the rows, the user record and the settings are written, and the
// resulting rows are collected for the answer.
void LocalRequestHandlerV1::mergeArchive(const nlohmann::json& document, long long tsCloud, const Done& done) {
  cloudArchive::Checked checked = cloudArchive::checkArchive(document);
  if (!checked.archive) {
    qv::log::error("downloadCloudArchive - archive refused: " + checked.reason);
    answerFailure(done, cloudArchive::ERR_BAD_ARCHIVE, kBadArchiveText);
    return;
  }
  const nlohmann::json archive = std::move(*checked.archive);
  // The archive is captured by reference, so this body has to run before mergeArchive returns. The
  // callbacks queued further down run later and therefore capture nothing.
  run("downloadCloudArchive", done, [&archive, tsCloud](Change& change) {
    PUser user = currentUser();
    nlohmann::json items = nlohmann::json::array();
    for (const nlohmann::json& entry : archive["items"]) {
      std::optional<std::string> state;
      if (entry.contains("state")) state = entry["state"].get<std::string>();
      // A state is passed on only when the cloud entry has one; otherwise syncItem receives an
      // empty optional.
      items.push_back(syncItem(entry["itemid"].get<long long>(), entry["num"].get<long long>(), state));
    }
    nlohmann::json guankas = nlohmann::json::array();
    for (const nlohmann::json& cloud : archive["guankas"]) {
      guankas.push_back(guankaByItemid(cloud["itemid"].get<long long>(), [&cloud](PGuanka& row, const GuankaiosConf&) {
        auto n = [&cloud](const char* key) { return cloud[key].get<std::int64_t>(); };
        // A level opened on either side stays open: 1 locally and 0 in the cloud gives 1.
        row.unlocked = row.unlocked.value_or(0) | n("unlocked");
        row.godUnlocked = row.godUnlocked.value_or(0) | n("godUnlocked");
        // The higher score wins for these three, so a local 120 survives a cloud 90.
        row.hisBestScoreNm = std::max(row.hisBestScoreNm.value_or(0), n("hisBestScoreNm"));
        row.wkyBestScoreNm = std::max(row.wkyBestScoreNm.value_or(0), n("wkyBestScoreNm"));
        row.wkyBestScoreSk = std::max(row.wkyBestScoreSk.value_or(0), n("wkyBestScoreSk"));
        row.hisBestScoreLg = std::min(row.hisBestScoreLg.value_or(0), n("hisBestScoreLg"));
        row.wkyBestScoreLg = std::min(row.wkyBestScoreLg.value_or(0), n("wkyBestScoreLg"));
        // Saved games cannot be combined, so the cloud's texts replace the local ones, even when
        // they are empty.
        row.savedNm = cloud["savedNm"].get<std::string>();
        row.savedWkNormal = cloud["savedWkNormal"].get<std::string>();
        row.savedWkSkill = cloud["savedWkSkill"].get<std::string>();
        row.daojusWkSkill = cloud["daojusWkSkill"].get<std::string>();
      }));
    }
    // Taking over the cloud's timestamp makes the next download of the same archive end in the
    // equal branch instead of merging again.
    user.archiveTS = tsCloud;
    const nlohmann::json& history = archive["checkinHistory"];
    const nlohmann::json& store = archive["kvstore"];
    // An empty map is stored as an empty text, not as {}.
    user.checkinHistory = history.empty() ? std::string() : history.dump();
    user.kvstore = store.empty() ? std::string() : store.dump();
    // The cloud map goes into the settings table in this same transaction:
    // the new timestamp is never on disk without it, so a process killed at
    // any instant leaves the old data (and the next download merges again)
    // or all of the merged data.
    for (const auto& [key, value] : archive["cloudKV"].items()) storeSetting(key, value);
    save(user);
    nlohmann::json answer = body(*user.id);
    answer["localuser"] = user.toJson();
    answer["items"] = std::move(items);
    answer["guankas"] = std::move(guankas);
    answer["checkinHistory"] = history;
    answer["kvstore"] = store;
    answer["cloudKV"] = archive["cloudKV"];
    change.onCommit.push_back([] {
      qv::log::info("----- 下载云存档完毕，本地数据被重置 -----");
      qv::log::info("----- 将增量数据与云存档版本合并 -----");
    });
    // The follow-up waits until the answer is out and then a little longer; score reporting and
    // the refresh event thus work on merged data.
    change.afterAnswer.push_back([] {
      SCHEDULE_DELAY(
          [] {
            mOfflineSync::_syncOfflineUpstream();
            if (CurUser) CurUser->setHasDownloadedArchive(true);
            uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
          },
          0.1f);
    });
    return Request::success(std::move(answer));
  });
}
