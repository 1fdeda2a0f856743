#pragma once
// ga: the second analytics channel, shaped for GameAnalytics. On every
// platform it takes its silent variant: every operation accepts its arguments
// and sends nothing (a few write a debug line), so callers report freely.
#include <string>

#include <nlohmann/json.hpp>

namespace ga {

// Currencies.
inline constexpr const char* gold = "gold";
inline constexpr const char* hedinghong = "hedinghong";
inline constexpr const char* qiankun = "qiankun";
inline constexpr const char* huimeng = "huimeng";
// Level kinds.
inline constexpr const char* level_normal = "normal";
inline constexpr const char* level_princess = "princess";
inline constexpr const char* level_lenggong = "lenggong";
inline constexpr const char* level_week = "week";
inline constexpr const char* level_skill = "skill";

// "gold", "hedinghong", "huimeng", "qiankun", or "notDefined".
std::string currencyForItemId(long long itemId);

void init();
void beginLevel(const std::string& levelKind, const std::string& levelName);
void failLevel(const std::string& levelKind, const std::string& levelName, long long score);
void useDaoju(long long itemId, long long amount, const std::string& levelKind, const std::string& levelName);
void unlockGodness(const std::string& levelKind, const std::string& levelName);
void unlockGuanka(const std::string& levelKind, const std::string& levelName);
void recordGuankaTime(const std::string& levelKind, const std::string& levelName, double seconds);
void recordGuankaTimeNewlyInstalled(const std::string& levelKind, const std::string& levelName, double seconds);
void recordGuankaInsideVisitsNewlyInstalled(const std::string& levelKind, const std::string& levelName,
                                            const std::string& click);
void recordGuankaIllustrated(const std::string& levelKind, const std::string& levelName, int index);
void recordGuankaIllustratedNewlyInstalled(const std::string& levelKind, const std::string& levelName, int index);
void onEnterGame(const std::string& step);
void buyDaoju(long long itemId, long long amount, long long price);
// `items`: list of {itemid, num}.
void buyDaojuPack(const nlohmann::json& items, long long price);
void buyGuanka(long long guankaItemId, long long price);
// `items`: list of {itemid, num}; the source defaults to "server".
void receiveRewards(const nlohmann::json& items, const std::string& source = "server");

}  // namespace ga
