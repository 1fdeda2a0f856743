// Every item id that the tables hand out or point at resolves through the
// item-kind lookup to a row of its own kind, with the name the toasts and
// dialogs show.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/configs/ConfigManager.h"
#include "app/model/rules/busfunc.h"
#include "data/GameDataFixture.h"

namespace {

using nlohmann::json;
using namespace gamedata;

struct Reference {
  long long id;
  std::string from;  // the table and row that names it
};

std::string where(const char* file, const json& row) { return std::string(file) + " row " + row["id"].dump(); }

// The items a player can be given by the tables: card rewards, collection
// rewards, check-in days and the new player's items.
std::vector<Reference> rewardItems() {
  std::vector<Reference> refs;
  for (const json& card : table("illustrated")) {
    if (card["rewardItemId"] != 0) refs.push_back({card["rewardItemId"], where("illustrated", card)});
  }
  for (const json& row : table("illustratedReward")) {
    for (int k = 1; k <= 3; ++k) {
      const json& item = row["itemid" + std::to_string(k)];
      if (item != 0 && row["num" + std::to_string(k)] != 0) refs.push_back({item, where("illustratedReward", row)});
    }
  }
  for (const json& row : table("checkinReward")) refs.push_back({row["itemid"], where("checkinReward", row)});
  for (const json& item : table("user")[0]["items"]) refs.push_back({item["id"], "user items"});
  return refs;
}

class GameDataItemIds : public ::testing::Test {
 protected:
  void SetUp() override { ConfigManager::getInstance().setFileReader({}); }
};

TEST_F(GameDataItemIds, EveryRewardItemResolvesToANamedRow) {
  const std::vector<Reference> refs = rewardItems();
  ASSERT_FALSE(refs.empty());
  for (const Reference& ref : refs) {
    SCOPED_TRACE(ref.from + ": item " + std::to_string(ref.id));
    auto conf = busfunc::getItemConfByItemid(ref.id);
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->id(), ref.id);
    EXPECT_FALSE(conf->text("name").empty()) << "the reward toast shows the item's name";
    // The check-in cards draw every reward but gold by its icon.
    if (ref.from.rfind("checkinReward", 0) == 0 && ref.id != 101003001) {
      EXPECT_FALSE(conf->text("icon").empty());
    }
  }
}

TEST_F(GameDataItemIds, ItemsTheGameGrantsOrPointsAtResolveToTheirOwnKind) {
  // Collection cards and endings become items of the player; the wardrobe's
  // unlock items and the tower's levels are looked up by id.
  for (const json& card : table("illustrated")) {
    auto conf = std::dynamic_pointer_cast<const IllustratedConf>(busfunc::getItemConfByItemid(card["id"]));
    EXPECT_NE(conf, nullptr) << card["id"];
  }
  for (const json& ending : table("jieju")) {
    EXPECT_TRUE(busfunc::isItemJieju(ending["id"].get<long long>()));
    auto conf = std::dynamic_pointer_cast<const JiejuConf>(busfunc::getItemConfByItemid(ending["id"]));
    EXPECT_NE(conf, nullptr) << ending["id"];
  }
  for (const char* file : {"yifu", "faxing"}) {
    for (const json& row : table(file)) {
      EXPECT_NE(busfunc::getItemConfByItemid(row["id"]), nullptr) << where(file, row);
      const long long unlock = row["unlockItemId"];
      if (unlock > 0) {
        EXPECT_NE(busfunc::getItemConfByItemid(unlock), nullptr) << where(file, row);
      }
    }
    EXPECT_EQ(busfunc::getEquipSlotId(table(file)[0]["id"].get<long long>()),
              std::string(file) == "yifu" ? 101015 : 101016);
  }
  for (const json& floor : table("moshen")) {
    for (const char* key : {"guankaItemId", "smGuankaItemId"}) {
      auto level = std::dynamic_pointer_cast<const GuankaiosConf>(busfunc::getItemConfByItemid(floor[key]));
      ASSERT_NE(level, nullptr) << where("moshen", floor) << " " << key;
    }
  }
  // Reward items that unlock modes and goddesses, and the goddesses' items.
  for (const char* file : {"ctrl", "virtual", "shenmo"}) {
    for (const json& row : table(file)) {
      auto conf = busfunc::getItemConfByItemid(row["id"]);
      ASSERT_NE(conf, nullptr) << where(file, row);
      EXPECT_FALSE(conf->text("name").empty()) << where(file, row);
    }
  }
  for (const json& row : table("shenmo")) {
    EXPECT_NE(busfunc::getItemConfByItemid(busfunc::guankaIdByShenmoId(row["id"].get<long long>())), nullptr)
        << where("shenmo", row);
  }
}

TEST_F(GameDataItemIds, GoddessCardsAreTheCardsOfTheGoddessTile) {
  // The card whose index is the mode's goddess tile unlocks her; modes whose
  // chain is shorter (the prince, the tutorial) have none.
  for (const auto& [mode, level] : levelsByMode()) {
    if (mode == 12 || mode == 13 || level["hasIllustration"] != 1) continue;
    const int goddess = (mode == 4 || mode == 5) ? 10 : 11;
    const bool has = busfunc::getItemConfByItemid(102000000LL + mode * 1000 + goddess) != nullptr;
    EXPECT_EQ(has, level["hasGodness"] == 1) << "mode " << mode;
  }
}

}  // namespace
