#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// The handler behind the Request facade. Each operation takes its arguments
// and one completion function, and calls that function exactly once with a
// response record:
//   {"ok": true, "body": {...}}            success (the body may be absent)
//   {"ok": false, "error": {errcode, errmsg}}  failure with an error record
//   {"ok": false}                          failure without a record
// The local handler answers before the call returns, the cloud-archive
// operations excepted.
class RequestHandler {
 public:
  using Response = nlohmann::json;
  using Done = std::function<void(const Response&)>;

  virtual ~RequestHandler() = default;

  // Registration and resume.
  virtual void fastRegister(Done done) = 0;
  virtual void resumePlay(Done done) = 0;
  virtual void addGuankas(Done done) = 0;

  // Items. `items` is a list of {itemid, num, state}.
  virtual void accquireItems(const nlohmann::json& items, Done done) = 0;
  virtual void syncItems(const nlohmann::json& items, Done done) = 0;
  virtual void buy(long long itemid, long long num, Done done) = 0;
  // `items` is a list of {itemid, num}; `price` the gold of the whole pack.
  virtual void buyDaojus(const nlohmann::json& items, long long price, Done done) = 0;
  virtual void costItem(long long itemid, long long num, Done done) = 0;
  // One piece of clothing or one hairstyle for its price in gold, at most one
  // piece owned. Handlers that keep no wardrobe refuse it.
  virtual void buyHuanzhuangItem(long long itemid, Done done);

  // Unlocks.
  virtual void unlockGamemodeByGold(int gamemode, Done done) = 0;
  virtual void unlockGamemode(int gamemode, bool flag, Done done) = 0;
  virtual void unlockGodness(int gamemode, bool flag, Done done) = 0;
  virtual void unlockGamemodeByGuankaId(long long guankaItemId, bool flag, Done done) = 0;
  virtual void unlockGodnessByGuankaId(long long guankaItemId, bool flag, Done done) = 0;
  virtual void unlockCharIllustrated(long long cardItemId, Done done) = 0;
  virtual void claimIllustratedReward(long long cardItemId, Done done) = 0;
  virtual void clearLevelDataNM(int gamemode, Done done) = 0;
  virtual void migrateData(Done done) = 0;
  virtual void migrateKtplayData(Done done) = 0;

  // Saved games (null = no game) and scores.
  virtual void saveGameDataNM(long long guankaItemId, const nlohmann::json& saved, Done done) = 0;
  virtual void saveGameDataWkNormal(long long guankaItemId, const nlohmann::json& saved, Done done) = 0;
  virtual void saveGameDataWkSkill(long long guankaItemId, const nlohmann::json& saved, Done done) = 0;
  // `daojus` maps item ids (decimal texts) to counts; null = none.
  virtual void saveDaojusWk(long long guankaItemId, const nlohmann::json& daojus, Done done) = 0;
  virtual void reportScoreNM(int gamemode, long long score, Done done) = 0;
  virtual void reportScoreWkNormal(int gamemode, long long score, Done done) = 0;
  virtual void reportScoreWkSkill(int gamemode, long long score, Done done) = 0;
  virtual void reportScoreLG(int gamemode, long long moves, Done done) = 0;
  virtual void syncScore(long long guankaItemId, const std::string& rankId, long long score, Done done) = 0;
  virtual void clearGameDataWkNormal(long long guankaItemId, Done done) = 0;
  virtual void clearGameDataWkSkill(long long guankaItemId, Done done) = 0;
  virtual void checkValidityOfGuankaDataWkNormal(long long guankaItemId, Done done) = 0;
  virtual void checkValidityOfGuankaDataWkSkill(long long guankaItemId, Done done) = 0;

  // Check-in and the player's key-value store (null value removes the key).
  virtual void checkin(Done done) = 0;
  virtual void setKV(const std::string& key, const nlohmann::json& value, Done done) = 0;
  virtual void setKVs(const nlohmann::json& pairs, Done done) = 0;

  // Cloud archive and social network. A handler that does not carry them
  // answers failure.
  virtual void uploadCloudArchive(Done done);
  virtual void uploadCloudArchiveForce(Done done);
  virtual void downloadCloudArchive(Done done);
  virtual void onKtplayLogin(const nlohmann::json& ktuser, Done done);
  virtual void syncKTPlayDataToQuenlo(bool force, Done done);
  virtual void syncKTNickname(const std::string& nickname, Done done);
};
