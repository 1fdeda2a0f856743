/*
 * Turns a JSON answer into a page, all or nothing, so a caller never gets a page whose gaps were
 * filled with the struct's defaults.
 */
#include "app/model/screens/LeaderboardPage.h"

#include "app/model/services/serviceValues.h"

std::optional<LeaderboardPage> LeaderboardPage::read(const nlohmann::json& answer) {
  // value() throws on anything but an object, so this check has to come before the reads.
  if (!answer.is_object()) return std::nullopt;
  const std::optional<long long> myScore = services::wholeNumber(answer.value("myScore", nlohmann::json()));
  const std::optional<long long> myRank = services::wholeNumber(answer.value("myRank", nlohmann::json()));
  const std::optional<long long> myOriginScore = services::wholeNumber(answer.value("myOriginScore", nlohmann::json()));
  auto items = answer.find("items");
  if (!myScore || !myRank || !myOriginScore || items == answer.end() || !items->is_array()) return std::nullopt;
  return LeaderboardPage{*myScore, *myRank, *myOriginScore, *items};
}
