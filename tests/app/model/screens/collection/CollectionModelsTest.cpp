// The collection's models: the collected-flag map and the offer decision,
// the strip's entries and the fill bar's arithmetic.
#include <gtest/gtest.h>

#include <set>

#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mCharIllustrated.h"
#include "app/model/screens/mIllustratedFill.h"
#include "app/model/screens/mIllustratedStrip.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Checks the collection models against a small card table loaded before each test. The fixture
// writes its own illustrated.json rows, so the loops below fix which cards exist in a mode.
// Ownership goes in as a predicate, which lets the map and offer tests run without a player; just
// the strip test that looks entries up by mode registers one. The fill bar tests are plain
// arithmetic and read nothing from the table.
class CollectionModelsTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // Mode 0: cards 1-11 (11 the god), card 1 owned; mode 4: its god is 10.
    json rows = json::array();
    // Odd cards carry reward item 101003001 and even cards carry 0, while the count is 5 for both.
    for (int i = 1; i <= 11; ++i)
      rows.push_back({{"id", 102000000 + i}, {"order", i}, {"rewardItemId", i % 2 ? 101003001 : 0}, {"num", 5}});
    for (int i = 1; i <= 10; ++i) rows.push_back({{"id", 102004000 + i}, {"order", i}});
    for (int i = 1; i <= 4; ++i) rows.push_back({{"id", 102014000 + i}, {"order", i}});
    // Mode 12 does have a card row, so the empty map expected for it below comes from the mode
    // being unsupported and not from a lack of rows.
    rows.push_back({{"id", 102012001}, {"order", 1}});
    setTable("client_config/illustrated.json", rows);
  }
  static bool ownsFirst(long long id) { return id == 102000001; }
};

// The table holds 26 rows in all, and just the 11 of mode 0 may enter its map. An unsupported mode
// yields an empty map and no offer.
TEST_F(CollectionModelsTest, TheMapHoldsExactlyTheModesCardsFlaggedByOwnership) {
  mCharIllustrated m(0, ownsFirst);
  EXPECT_TRUE(m.isSupport());
  ASSERT_EQ(m.collected().size(), 11u);
  EXPECT_TRUE(m.collected().at(102000001));
  EXPECT_FALSE(m.collected().at(102000002));
  mCharIllustrated princess(12, ownsFirst);
  EXPECT_FALSE(princess.isSupport());
  EXPECT_TRUE(princess.collected().empty());
  EXPECT_FALSE(princess.offer(12, 1));
}

TEST_F(CollectionModelsTest, OffersFollowTheIndexFlagAndPosition) {
  struct Case {
    int mode, index;
    std::optional<bool> dialog;
    std::optional<int> position;
    bool offered, withDialog;
    int pos;
    bool godness;
  };
  // The order of the cases matters, because one model serves them all and a granted offer changes
  // its flags. The first 0/4 is offered and the second is refused for that reason. Without an
  // explicit dialog value, cards 2 and 3 come without a dialog and cards from 4 on with one;
  // passing false for card 5 suppresses it.
  const std::vector<Case> cases = {
      {0, 1, {}, {}, false, false, -1, false},  // owned already
      {0, 2, {}, {}, true, false, -1, false},   // below the pop-up index
      {0, 3, {}, {}, true, false, -1, false},    {0, 4, {}, {}, true, true, -1, false},
      {0, 4, {}, {}, false, false, -1, false},  // offered once per scene
      {0, 5, false, {}, true, false, -1, false}, {0, 6, {}, 2, true, true, 2, false},
      {0, 10, {}, {}, true, true, -1, false},    {0, 11, {}, {}, true, true, -1, true},  // the god of mode 0
      {0, 12, {}, {}, false, false, -1, false},                                          // no card row: an obstacle
      {2, 4, {}, {}, false, false, -1, false},                                           // another mode's card
  };
  mCharIllustrated m(0, ownsFirst);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "/" << c.index);
    auto offer = m.offer(c.mode, c.index, c.dialog, c.position);
    ASSERT_EQ(offer.has_value(), c.offered);
    if (!offer) continue;
    EXPECT_EQ(offer->cardId, jxUtils::illustratedCharItemId(c.mode, c.index));
    EXPECT_EQ(offer->withDialog, c.withDialog);
    EXPECT_EQ(offer->position, c.pos);
    EXPECT_EQ(offer->godness, c.godness);
    EXPECT_EQ(offer->key, "uiUnlockCharIllustrated_" + std::to_string(c.index));
    // The offer itself sets the collected flag, in the same map the next offer consults.
    EXPECT_TRUE(m.collected().at(offer->cardId));
  }
}

TEST_F(CollectionModelsTest, ModeFoursGodIsCardTen) {
  // Card 10 is still offered with a null predicate, so null has to count as nothing owned.
  mCharIllustrated m(4, nullptr);
  auto offer = m.offer(4, 10);
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->godness);
}

TEST_F(CollectionModelsTest, StripEntriesPutOneLockedEntryLast) {
  using E = mIllustratedStrip::Entry;
  auto kinds = [](const std::vector<E>& es) {
    std::string out;
    for (const auto& e : es) out += e.kind + ":" + std::to_string(e.index) + " ";
    return out;
  };
  // Locked cards 2 and 4 collapse into a single entry with index 0 at the end, a card without a
  // reward is shown as claimed, and the other indexes are the card numbers inside the ids.
  EXPECT_EQ(kinds(mIllustratedStrip::entriesFromStates({{102000001, jxUtils::ILLUSTRATION_UNCLAIMED},
                                                        {102000002, jxUtils::ILLUSTRATION_LOCKED},
                                                        {102000003, jxUtils::ILLUSTRATION_NOREWARD},
                                                        {102000004, jxUtils::ILLUSTRATION_LOCKED},
                                                        {102000005, jxUtils::ILLUSTRATION_CLAIMED}})),
            "unclaimed:1 claimed:3 claimed:5 locked:0 ");
  EXPECT_EQ(kinds(mIllustratedStrip::entriesFromStates({{102000001, jxUtils::ILLUSTRATION_CLAIMED}})), "claimed:1 ");
  EXPECT_EQ(kinds(mIllustratedStrip::entriesFromStates({})), "");
  registerPlayer();
  // Given just a mode, entries finds the card states itself. The four cards of mode 14 are not
  // held by the new player, so they collapse into one locked entry.
  EXPECT_EQ(kinds(mIllustratedStrip::entries(14)), "locked:0 ");
}

TEST_F(CollectionModelsTest, TheFillWidthKeepsItsLeastAndMost) {
  struct Case {
    double p;
    float width;
  };
  // With a width of 653 the fill runs from 61 to 599, and 50 percent gives 538 * 0.5 + 61 = 330.
  // Percentages outside 0 to 100 are held at the ends.
  const float w = 653;
  for (const Case& c :
       std::vector<Case>{{-5, 61}, {0, 61}, {100, w - 54}, {130, w - 54}, {50, (w - 54 - 61) * 0.5f + 61}})
    EXPECT_FLOAT_EQ(mIllustratedFill::fillWidth(w, c.p), c.width) << c.p;
}

TEST_F(CollectionModelsTest, TheAnimationStepsWholePointsAndStopsBeforeTheTarget) {
  auto run = [](double from, double to) {
    double shown = from;
    int steps = 0;
    // The loop ends only when nextStep returns nothing, so a step returned at the target would
    // keep it running forever.
    while (auto next = mIllustratedFill::nextStep(shown, to)) {
      shown = *next;
      ++steps;
    }
    return std::make_pair(shown, steps);
  };
  // The target is about 63.64, so the count stops at 63 because 64 would pass it.
  EXPECT_EQ(run(0, 7.0 / 11 * 100), std::make_pair(63.0, 63));  // 7 of 11 cards
  // Going down from 80, the steps stop at 64 because 63 would pass 63.6.
  EXPECT_EQ(run(80, 63.6), std::make_pair(64.0, 16));
  EXPECT_EQ(run(40, 40), std::make_pair(40.0, 0));
}

}  // namespace
