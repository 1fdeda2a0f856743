// The dress-up models: piece states, slots, the wardrobe's lists, the grid,
// the preview selection and the buy decision.
#include <gtest/gtest.h>

#include <set>

#include "app/configs/ConfRow.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/screens/mHuanzhuang.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "support/RequestTestSupport.h"

namespace {

using namespace mHuanzhuang;
using nlohmann::json;

// Checks the dress-up rules in two groups. The first tests call plain functions and a preview
// object with hand-made owners, prices and ids, so they need no player. The fixture tests below
// register a player and then read the wardrobe, the worn slots and the shop through the synced
// items, the cloud store and the configured rows. A piece belongs to the slot whose number its id
// starts with, and both groups depend on that.
TEST(mHuanzhuangPieceState, FirstRuleThatHoldsWins) {
  // The player owns 101015003 and card 102004001 is not owned; the god of mode 4 is unlocked.
  struct Case {
    const char* what;
    long long id;
    long long unlockItemId;
    bool godOfMode4;
    PieceState state;
  };
  // The cases run from the strongest rule to the weakest. Ownership wins even over an unlock id of
  // -1, and 0 means no condition. A negative id stays locked although the god of mode 4 is
  // unlocked.
  const Case cases[] = {
      {"owned, whatever unlocks it", 101015003, -1, false, PieceState::Owned},
      {"free to buy", 101015002, 0, false, PieceState::Unlocked},
      {"unlocked by an owned item", 101015002, 101015003, false, PieceState::Unlocked},
      {"unlocked by an item not owned", 101015002, 101001001, false, PieceState::Locked},
      {"card of mode 4, its god unlocked", 101015002, 102004001, true, PieceState::Unlocked},
      {"card of mode 4, its god locked", 101015002, 102004001, false, PieceState::Locked},
      {"negative unlock id", 101015002, -1, true, PieceState::Locked},
  };
  for (const Case& c : cases) {
    std::set<long long> asked;
    // The first callback answers whether an item is owned, the second whether a level is unlocked.
    // The second also records its argument, so the test can see which level was asked about.
    Owner owner{[](long long id) { return id == 101015003; },
                [&](long long guanka) {
                  asked.insert(guanka);
                  return c.godOfMode4 && guanka == 101004004;
                }};
    EXPECT_EQ(pieceState(c.id, c.unlockItemId, owner), c.state) << c.what;
    if (c.unlockItemId == 102004001) {
      // Card 102004001 has to be turned into level 101004004 before the lookup, and no other level
      // may be asked about. The check holds in the locked case too.
      EXPECT_EQ(asked, std::set<long long>{101004004}) << c.what;
    }
  }
}

TEST(mHuanzhuangGrid, ThreeColumnsAndSplitLines) {
  // Rows are pieces divided by three and rounded up, so 6 pieces fill 2 rows and a seventh opens
  // row 3.
  const std::pair<std::size_t, int> rows[] = {{0, 0}, {1, 1}, {3, 1}, {6, 2}, {7, 3}};
  for (auto [pieces, expected] : rows) EXPECT_EQ(gridRows(pieces), expected) << pieces;
  // A closing separator leaves an empty last line, but an empty text gives no lines at all.
  EXPECT_EQ(lines("一行$二行$"), (std::vector<std::string>{"一行", "二行", ""}));
  EXPECT_EQ(lines("独行"), (std::vector<std::string>{"独行"}));
  EXPECT_TRUE(lines("").empty());
  EXPECT_EQ(slotOfTab(1), SLOT_WEAR_ID);
  EXPECT_EQ(slotOfTab(2), SLOT_HAIR_ID);
  EXPECT_EQ(slotOfTab(3), 0);
}

TEST(mHuanzhuangBuy, DecisionByOwnershipAndGold) {
  // Gold equal to the price is enough. Ownership is tested before gold, so an owned piece is never
  // bought again however much gold there is.
  EXPECT_EQ(decideBuy(false, 100, 100), BuyDecision::Buy);
  EXPECT_EQ(decideBuy(false, 99, 100), BuyDecision::GoldShort);
  EXPECT_EQ(decideBuy(true, 1000, 100), BuyDecision::AlreadyOwned);
  EXPECT_EQ(decideBuy(false, 0, 0), BuyDecision::Buy);
}

TEST(mHuanzhuangPreview, EachTabKeepsThePieceLastPreviewedInItsSlot) {
  Preview preview({{"101015", 101015001}, {"101016", 101016001}});
  // select takes no tab and finds the slot from the id, so 101016002 replaces the hair piece and
  // leaves the clothes alone. The size of 2 below shows that pieces are replaced and not added.
  preview.select(101016002);  // hair tab
  preview.select(101015002);  // then the clothes tab
  EXPECT_EQ(preview.selectedOf(1), 101015002);
  EXPECT_EQ(preview.selectedOf(2), 101016002);
  EXPECT_EQ(preview.selection().size(), 2u);
  EXPECT_FALSE(Preview({}).selectedOf(1).has_value());
}

class mHuanzhuangPlayerTest : public requesttest::RequestWorld {};

// The overload with a list filters by slot as well as by known rows: hair piece 101016001 is
// dropped from the clothes list, and the rest come back in id order whatever order they went in.
TEST_F(mHuanzhuangPlayerTest, WardrobeListsOwnedPiecesOfTheSlotSortedAndSkipsUnknownOnes) {
  registerPlayer();
  // The default pieces only: one in each tab.
  Request::syncItems(json::array({{{"itemid", 101016001}, {"num", 1}}}));
  EXPECT_EQ(wardrobeItems(SLOT_WEAR_ID), std::vector<long long>{101015001});
  EXPECT_EQ(wardrobeItems(SLOT_HAIR_ID), std::vector<long long>{101016001});
  // 101015099 has no row: left out.
  EXPECT_EQ(wardrobeItems(SLOT_WEAR_ID, {101015002, 101015099, 101016001, 101015001}),
            (std::vector<long long>{101015001, 101015002}));
}

TEST_F(mHuanzhuangPlayerTest, SlotEntriesThatAreNotKnownItemsAreSkipped) {
  registerPlayer();
  // The hair slot holds text instead of an id and must read as nothing worn, without spoiling the
  // clothes slot beside it.
  cloudKV::getInstance().set(kvq::kHuanzhuangSlots,
                             json{{"101015", 101015002}, {"101016", "x"}, {"101017", 101015001}});
  EXPECT_EQ(wornItem(SLOT_WEAR_ID), 101015002);
  EXPECT_FALSE(wornItem(SLOT_HAIR_ID).has_value());
  // A well-formed id with no row counts as nothing worn, the same as a bad value.
  cloudKV::getInstance().set(kvq::kHuanzhuangSlots, json{{"101015", 101015099}});
  EXPECT_FALSE(wornItem(SLOT_WEAR_ID).has_value());
  // The stored value may be of the wrong JSON type altogether; an array gives an empty map instead
  // of an error.
  cloudKV::getInstance().set(kvq::kHuanzhuangSlots, json::array());
  EXPECT_TRUE(slotMap().empty());
}

TEST_F(mHuanzhuangPlayerTest, ShopRowsAreSortedById) {
  registerPlayer();
  auto rows = shopRows(1);
  // The size is asserted so that a short list ends the test before the indexing below.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->id(), 101015001);
  EXPECT_EQ(rows[1]->id(), 101015002);
  EXPECT_TRUE(shopRows(3).empty());
}

}  // namespace
