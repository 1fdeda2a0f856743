/*
 * Declares the overrides for scores, weekly games, check-in, key-value pairs, the cloud archive
 * and KTPlay. Several public calls are thin fronts for one private worker: the four reports share
 * reportScore, and both key-value setters share setPairs, so a rule changed in a worker changes
 * for all its callers.
 */
#pragma once

#include "app/model/services/LocalRequestHandler.h"

// The handler that start-up installs into Request: the base operations plus
// the score reports, weekly games, check-in and the player's key-value store.
class LocalRequestHandlerV1 : public LocalRequestHandler {
 public:
  void reportScoreNM(int gamemode, long long score, Done done) override;
  void reportScoreWkNormal(int gamemode, long long score, Done done) override;
  void reportScoreWkSkill(int gamemode, long long score, Done done) override;
  // Unlike the other reports, a smaller number is the better result, and 0 moves leaves the stored
  // best as it is.
  void reportScoreLG(int gamemode, long long moves, Done done) override;
  // rankId selects which of the level's four bests is merged.
  void syncScore(long long guankaItemId, const std::string& rankId, long long score, Done done) override;

  void saveDaojusWk(long long guankaItemId, const nlohmann::json& daojus, Done done) override;
  void clearGameDataWkNormal(long long guankaItemId, Done done) override;
  void clearGameDataWkSkill(long long guankaItemId, Done done) override;
  // Answers success with an empty record when the game is valid; otherwise the answer is that of
  // the matching clear operation.
  void checkValidityOfGuankaDataWkNormal(long long guankaItemId, Done done) override;
  void checkValidityOfGuankaDataWkSkill(long long guankaItemId, Done done) override;

  void checkin(Done done) override;
  void setKV(const std::string& key, const nlohmann::json& value, Done done) override;
  void setKVs(const nlohmann::json& pairs, Done done) override;

  // Cloud archive (LocalRequestHandlerV1Archive.cpp).
  void uploadCloudArchive(Done done) override;
  void uploadCloudArchiveForce(Done done) override;
  void downloadCloudArchive(Done done) override;

  // The KTPlay login and its one-time score copy (app/libs/ktplay).
  void onKtplayLogin(const nlohmann::json& ktuser, Done done) override;
  void syncKTNickname(const std::string& nickname, Done done) override;
  void syncKTPlayDataToQuenlo(bool force, Done done) override;

 private:
  void uploadArchive(bool force, Done done);
  void onArchiveDownloaded(const nlohmann::json& result, const Done& done);
  void mergeArchive(const nlohmann::json& archive, long long tsCloud, const Done& done);
  // The values index the name and event tables in reportScore, so a new or moved entry needs the
  // same change there.
  enum class ScoreKind { Nm, WkNormal, WkSkill, Lg };
  void reportScore(ScoreKind kind, int gamemode, long long score, const Done& done);
  void setPairs(const char* op, const nlohmann::json& pairs, const Done& done);
};
