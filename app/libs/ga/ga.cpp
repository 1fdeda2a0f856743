/*
 * Accepts analytics reports and discards them; the only effects are a few debug lines and the
 * mapping from item ids to currency names. No state is kept, so the calls may come in any order
 * and init() prepares nothing.
 */
#include "app/libs/ga/ga.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvLog.h"

namespace ga {

std::string currencyForItemId(long long itemId) {
  switch (itemId) {
    case kvq::ITEMID_GOLD: return gold;
    case kvq::ITEMID_HDH: return hedinghong;
    case kvq::ITEMID_HM: return huimeng;
    case kvq::ITEMID_JH: return qiankun;
    // An unknown id gets a name too, so callers need no null check.
    default: return "notDefined";
  }
}

// The parameters of the empty functions stay unnamed because nothing reads them, which also avoids
// unused-parameter warnings.
void init() {}
void beginLevel(const std::string&, const std::string&) {}
void failLevel(const std::string&, const std::string&, long long) {}
void useDaoju(long long, long long, const std::string&, const std::string&) {}
void unlockGodness(const std::string&, const std::string&) {}
void unlockGuanka(const std::string&, const std::string&) {}
void recordGuankaTime(const std::string&, const std::string&, double) {}

// This and the next three operations write their arguments to the debug log and stop there.
void recordGuankaTimeNewlyInstalled(const std::string& levelKind, const std::string& levelName, double seconds) {
  qv::log::debug("ga - recordGuankaTimeNewlyInstalled", levelKind, levelName, seconds);
}

void recordGuankaInsideVisitsNewlyInstalled(const std::string& levelKind, const std::string& levelName,
                                            const std::string& click) {
  qv::log::debug("ga - recordGuankaInsideVisitsNewlyInstalled", levelKind, levelName, click);
}

void recordGuankaIllustrated(const std::string& levelKind, const std::string& levelName, int index) {
  qv::log::debug("ga - recordGuankaIllustrated", levelKind, levelName, index);
}

void recordGuankaIllustratedNewlyInstalled(const std::string& levelKind, const std::string& levelName, int index) {
  qv::log::debug("ga - recordGuankaIllustratedNewlyInstalled", levelKind, levelName, index);
}

void onEnterGame(const std::string&) {}
void buyDaoju(long long, long long, long long) {}
void buyDaojuPack(const nlohmann::json&, long long) {}
void buyGuanka(long long, long long) {}
// The reward list is not inspected, so its shape does not matter here.
void receiveRewards(const nlohmann::json&, const std::string&) {}

}  // namespace ga
