#pragma once
// umeng: the game's side of the Umeng analytics SDK. A pure platform choice at
// each call: iPhone or iPad call class methods of UMengBridge with one record,
// Android calls static methods of Taverlind/UMengBridge, any other platform
// sends nothing. Every operation is fire-and-forget.
#include <string>

#include <nlohmann/json.hpp>

namespace umeng {

// Source codes of gold and item flows.
inline constexpr int BONUS_HUANGZI = 2;
inline constexpr int BONUS_KTPLAY = 3;
inline constexpr int BONUS_QUENLO = 4;
inline constexpr int BONUS_YELANYI = 5;
inline constexpr int BUY_DAOJU = 6;
inline constexpr int BUY_DAOJUPACK = 7;
inline constexpr int BONUS_ILLUSTRATED = 8;

void beginLogPageView(const std::string& page);
void endLogPageView(const std::string& page);
void startLevel(const std::string& level);
void finishLevel(const std::string& level);
void failLevel(const std::string& level);
void lgGameEnter(const std::string& ename);
void lgGameOver(const std::string& ename);
void bonusCoin(double coin, int source);
void bonusDaoju(const std::string& item, long long amount, double price, int source);
void use(const std::string& item, long long amount, double price);
void finishGuide(const std::string& step);
void umMarkFirstTimeEnterGame(const std::string& step);
void unlockGodness(const std::string& name);
void gameScore(const std::string& level, long long score);
void recordScoreToUnlockGodness(const std::string& level, long long score);
void recordFailuresToUnlockGodness(const std::string& level, long long count);
// Reports only for the three power-ups (the id may be a text).
void recordDaojuUsageToUnlockGodness(const std::string& level, const nlohmann::json& itemId, long long count);
void recordBuyDaojuInShop(long long itemId, long long count);
void recordBuyDaojuInLevel(long long itemId, long long count);
void buySpecialDaojuPack(const std::string& answer);
void useDaojuTipOnGameOver(const std::string& what);
void recordGuankaUnlockMode(const std::string& modeName, const std::string& how);
void recordPlayState(const std::string& level, const std::string& state);
void recordPageClicks(const std::string& page);
void recordGuankaIllustrated(const std::string& level, int index);
void recordGuankaIllustratedNewlyInstalled(const std::string& level, int index);
void recordChangeMainUiSkin(const std::string& which);
void recordCheckin7(const std::string& which);
void recordBuyYifu(const std::string& which);
void recordChangeYifu(const std::string& which);

// Offered for completeness; nothing in the game calls them.
void buy(const std::string& item, long long amount, double price);
void login(const std::string& userid);
void logout();
void unlockGamemode(const std::string& name);                                                   // iOS only
void countEvent(const std::string& eventId, const std::string& label);                          // iOS only
void countAttr(const std::string& eventId, const nlohmann::json& attributes, long long count);  // iOS only
void recordLevelCountEvent(const std::string& level, const std::string& event);                 // Android only
void recordLevelDuration(const std::string& level, double seconds);                             // Android only

// The device-integrity test: true when the native side finds the device
// modified (desktop and unanswered calls: false).
bool isDeviceModified();

// Installs umeng and ga as the player-data side's analytics link.
void installAnalyticsLink();

}  // namespace umeng
