// The endings galleries off screen, entered by name: pages of 12 cells,
// arrows that reach every page, an earned ending's story, the condition
// card's timing, and the older gallery's thumbnails and picture card.
#include <gtest/gtest.h>

#include <functional>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/views/layers/uiEndingInfo.h"
#include "app/views/scenes/meta/sEnding.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// The tests generate ending rows, open a gallery by its registered name and drive it through
// arrows, taps and timed frames. Both the newer and the older gallery are handled through the
// sEnding type, so the same helpers find cells, cards and labels in either. The table, the player
// and the earned items have to be in place before the view is created, because its cells are built
// from them. Time moves only through tick, which lets a test stop in the middle of an animation.
json endings(int count, int gamemode = 0) {
  json rows = json::array();
  for (int i = 1; i <= count; ++i) {
    // Ids run from 101006001 upwards, so endings(3) gives 101006001 to 101006003, and a test can
    // name a cell by its id.
    rows.push_back({{"id", 101006000 + i},
                    {"name", "结局" + std::to_string(i)},
                    {"gamemode", gamemode},
                    {"index", i},
                    {"charname", "贵妃"},
                    {"key", 7},
                    {"word", "怨"},
                    {"date", "秋分"},
                    {"story", "一$二"}});
  }
  return rows;
}

class EndingGalleryTest : public requesttest::RequestWorld {
 protected:
  void TearDown() override {
    // The scene leaves before the app that created its view, and the app before the world beneath
    // both.
    leaveScene();
    app_.reset();
    RequestWorld::TearDown();
  }
  // The gallery pushed over a plain scene, with that many endings.
  sEnding& open(const char* name, const json& rows, const std::vector<long long>& earned = {}) {
    setTable("client_config/jieju.json", rows);
    registerPlayer();
    // An ending counts as earned when the player holds one item whose id is the ending's id.
    for (long long id : earned) Request::syncItems(json::array({{{"itemid", id}, {"num", 1}}}));
    app_ = std::make_unique<AppBase>();
    base_ = runScene();
    // The view comes from the app by name, and the cast accepts "sEnding" as well as "sEndingOld".
    auto view = std::dynamic_pointer_cast<sEnding>(app_->createView(name));
    EXPECT_NE(view, nullptr) << name;
    director().pushScene(view->wrapScene());
    tick(0.f);
    tick(0.f);
    // The local pointer ends here, so the reference is good only while the pushed scene keeps the
    // view.
    return *view;
  }
  engine::ui::Widget* cell(sEnding& gallery, long long id) {
    return dynamic_cast<engine::ui::Widget*>(gallery.findDescendantByName("cell_" + std::to_string(id)));
  }
  // Counts through the whole running scene, so a card or blocker is found wherever it was
  // attached, and a duplicate shows as 2.
  int countNamed(const std::string& name) {
    int n = 0;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
      if (node->getName() == name) ++n;
      for (const auto& c : node->getChildren()) walk(c.get());
    };
    walk(director().getRunningScene());
    return n;
  }
  static std::string text(engine::Node* root, const std::string& name) {
    auto* l = root ? dynamic_cast<engine::Label*>(root->findDescendantByName(name)) : nullptr;
    return l ? l->getString() : "<none>";
  }
  std::unique_ptr<AppBase> app_;
  engine::Scene* base_ = nullptr;
};

TEST_F(EndingGalleryTest, PagesHoldTwelveAndTheArrowsReachEveryPage) {
  struct Case {
    int endings;
    int pages;
    int lastPageRows;
    int lastRowCells;
  };
  // A page holds 4 rows of 3 cells. With 23 endings the second page has 23 - 12 = 11, which makes
  // 4 rows with 2 cells in the last; with 30 the third page has 30 - 24 = 6, which makes 2 full
  // rows.
  const Case cases[] = {{12, 1, 4, 3}, {13, 2, 1, 1}, {23, 2, 4, 2}, {30, 3, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endings);
    auto& gallery = open("sEnding", endings(c.endings));
    auto* pages = gallery.pageView();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageCount(), static_cast<std::size_t>(c.pages));
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FALSE(gallery.prevArrow()->isVisible());
    EXPECT_EQ(gallery.nextArrow()->isVisible(), c.pages > 1);

    auto* last = pages->getPage(static_cast<std::size_t>(c.pages - 1))->getChildByName("grid");
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->getChildrenCount(), static_cast<std::size_t>(c.lastPageRows));
    // Rows are added from the top down, so the last child is the row that may be short.
    engine::Node* lastRow = last->getChildren().back().get();
    EXPECT_EQ(lastRow->getChildrenCount(), static_cast<std::size_t>(c.lastRowCells));
    EXPECT_FLOAT_EQ(lastRow->getPositionX(), 0.f) << "rows stand on the grid's left";

    // Next to the last page, then no further; previous back to the first.
    for (int p = 1; p <= c.pages + 1; ++p) {
      gallery.onNextPage();
      // Long enough for one page turn to finish before the next press; the empty frame after it
      // lets the index and arrows settle.
      tick(0.35f);
      tick(0.f);
    }
    EXPECT_EQ(pages->getCurrentPageIndex(), c.pages - 1);
    EXPECT_FALSE(gallery.nextArrow()->isVisible());
    EXPECT_EQ(gallery.prevArrow()->isVisible(), c.pages > 1);
    for (int p = 1; p <= c.pages + 1; ++p) {
      gallery.onPrevPage();
      tick(0.35f);
      tick(0.f);
    }
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    // Each case needs a new table, player and app. Ending the loop body with SetUp leaves a live
    // world for the TearDown that the test framework runs itself.
    TearDown();
    SetUp();
  }
}

TEST_F(EndingGalleryTest, AnEarnedEndingShowsItsWordAndOpensItsStoryWithItsCellDisabledUntilItCloses) {
  auto& again = open("sEnding", endings(3), {101006002});
  auto* earned = cell(again, 101006002);
  ASSERT_NE(earned, nullptr);
  EXPECT_EQ(text(earned, "word"), "怨");
  EXPECT_NE(cell(again, 101006001)->findDescendantByName("questionMark"), nullptr);

  tap(earned);
  ASSERT_EQ(countNamed("uiEndingInfo"), 1);
  // While the story is open its cell stays disabled, so another tap cannot stack a second story on
  // the first.
  EXPECT_FALSE(earned->isEnabled());
  // Any tap closes the story; its "quit" enables the cell again.
  auto* story = dynamic_cast<uiEndingInfo*>(again.findDescendantByName("uiEndingInfo"));
  ASSERT_NE(story, nullptr);
  tap(story->panel());
  EXPECT_EQ(countNamed("uiEndingInfo"), 0);
  EXPECT_TRUE(earned->isEnabled());
}

TEST_F(EndingGalleryTest, TheConditionCardGrowsOpensOnceAndClosesOnTheFirstTapAfterItOpened) {
  auto& gallery = open("sEnding", endings(3));
  auto* locked = cell(gallery, 101006001);
  ASSERT_NE(locked, nullptr);
  tap(locked);
  tap(locked);  // a quick second tap: the cell is disabled while the card grows
  EXPECT_EQ(countNamed("endingCard"), 1);
  EXPECT_EQ(countNamed("cardBlocker"), 1);
  EXPECT_FALSE(locked->isEnabled());
  engine::Node* card = gallery.card();
  ASSERT_NE(card, nullptr);
  // No time has passed since the taps, so the card is present but has not begun to grow.
  EXPECT_FLOAT_EQ(card->getScale(), 0.f);
  // The mode's name in this sentence comes from the level row of mode 0, and the second line is
  // the ending's charname.
  EXPECT_EQ(text(card, "lblCondition1"), "名davuduzi模式结束时最高等级为");
  EXPECT_EQ(text(card, "lblCondition2"), "贵妃");
  EXPECT_EQ(text(card, "lblCondition3"), "则解锁");
  auto* name = dynamic_cast<engine::Label*>(card->findDescendantByName("lblCondition2"));
  EXPECT_EQ(name->getTextColor(), (engine::Color4B{0xAF, 0x36, 0x34, 255}));

  tick(0.1f);
  tap(card);  // still growing: nothing
  // 0.1 s and 0.2 s add up to the 0.3 s of growth, after which the card has its full size, the
  // blocker is gone and the cell can be tapped again.
  tick(0.2f);
  tick(0.f);
  EXPECT_FLOAT_EQ(card->getScale(), 1.f);
  EXPECT_TRUE(locked->isEnabled());
  EXPECT_EQ(countNamed("cardBlocker"), 0);

  tap(card);
  // The first tap starts the closing; a second one during it must do no harm.
  tap(card);
  tick(0.3f);
  tick(0.f);
  EXPECT_EQ(countNamed("endingCard"), 0);
}

TEST_F(EndingGalleryTest, AnEndingOfAModeWithoutItsLevelRowOpensNoCard) {
  // Mode 99 has no row in the level table, so there is no mode name to write on a card. The cell
  // must stay enabled, as no card would ever close to enable it again.
  auto& gallery = open("sEnding", endings(2, 99));
  tap(cell(gallery, 101006001));
  EXPECT_EQ(countNamed("endingCard"), 0);
  EXPECT_TRUE(cell(gallery, 101006001)->isEnabled());
}

TEST_F(EndingGalleryTest, BackPopsTheGallery) {
  auto& gallery = open("sEnding", endings(1));
  tap(gallery.findDescendantByName("btnBack"));
  tick(0.f);
  // The gallery was pushed, not swapped in, so the same base scene object is there to return to.
  EXPECT_EQ(director().getRunningScene(), base_);
}

TEST_F(EndingGalleryTest, TheOlderGalleryShowsThumbnailsAPictureCardAndTheBottomMenu) {
  auto& gallery = open("sEndingOld", endings(2), {101006001});
  EXPECT_EQ(text(&gallery, "lblTitle"), "结局");
  EXPECT_NE(gallery.findDescendantByName("nBottomMenu"), nullptr);
  auto* earned = cell(gallery, 101006001);
  ASSERT_NE(earned, nullptr);
  auto* thumb = earned->findDescendantByName("thumb");
  ASSERT_NE(thumb, nullptr);
  EXPECT_FLOAT_EQ(thumb->getScale(), 0.75f);
  EXPECT_NE(cell(gallery, 101006002)->findDescendantByName("questionMark"), nullptr);

  tap(earned);
  engine::Node* card = gallery.card();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->findDescendantByName("endingImage"), nullptr);
  auto* ground = dynamic_cast<engine::LayerColor*>(card->findDescendantByName("cardGround"));
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->getColor(), (engine::Color3B{0xE5, 0xE1, 0xD7}));
  // In this gallery an earned ending opens the picture card, and the story layer of the newer one
  // must not appear.
  EXPECT_EQ(countNamed("uiEndingInfo"), 0);
}

}  // namespace
