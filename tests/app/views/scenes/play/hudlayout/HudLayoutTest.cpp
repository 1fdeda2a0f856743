// The heads-up around the board, laid out over the game's own tables and
// art: every text stands on the screen and inside the frame it belongs to,
// and nothing covers another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/model/game/GameConf.h"
#include "app/model/rules/jxUtils.h"
#include "app/views/controls/uiDaoju.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/plugins/charIllustratedSceneLinks.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "app/views/scenes/play/coldPalace.h"
#include "app/views/scenes/play/sGame.h"
#include "app/views/scenes/play/sGame12.h"
#include "app/views/scenes/play/sGame13.h"
#include "app/views/scenes/play/sGameHuanghou.h"
#include "app/views/scenes/play/sGameLG.h"
#include "app/views/scenes/play/sGameLGHedao10.h"
#include "app/views/scenes/play/sGameLGHuanghou.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "support/GameSceneFixture.h"

namespace {

using nlohmann::json;

// The node's content box on the screen.
engine::Rect worldBox(const engine::Node& n) {
  // Only two opposite corners are converted, so the box is exact for nodes that are moved, scaled
  // or mirrored, but not for one turned by an odd angle.
  const engine::Size s = n.getContentSize();
  const engine::Vec2 a = n.convertToWorldSpace({0, 0});
  const engine::Vec2 b = n.convertToWorldSpace({s.width, s.height});
  // A mirrored node swaps its corners, hence min and abs. If (0,0) lands on (100,50) and (40,20)
  // on (60,70), the box starts at (60,50) and measures 40 x 20.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  // Half a unit of slack on each side absorbs rounding: against an outer right edge of 720, an
  // inner edge of 720.5 passes and 720.6 fails.
  constexpr float e = 0.5f;
  return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
         inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
}

// Overlap with some area, not a shared edge.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
  // Here the slack works the other way: boxes must cut into each other by more than half a unit on
  // both axes. With a ending at x = 100, a b starting at 99.5 does not count, one starting at 99
  // does if the heights meet too.
  constexpr float e = 0.5f;
  return a.getMinX() < b.getMaxX() - e && b.getMinX() < a.getMaxX() - e && a.getMinY() < b.getMaxY() - e &&
         b.getMinY() < a.getMaxY() - e;
}

std::string str(const engine::Rect& r) {
  std::ostringstream out;
  out << "(" << r.getMinX() << "," << r.getMinY() << " " << r.size.width << "x" << r.size.height << ")";
  return out.str();
}

// Fixture for measuring a running game scene: enter() brings the scene up and lets it settle, then
// node() and box() find its parts by name and every comparison is made in screen coordinates.
class HudLayoutTest : public testsupport::GameSceneTest {
 protected:
  void chooseTables() override { usePackageTables({"guankaIOS", "daojuIOS", "illustrated"}); }

 public:
  // Public because the lambdas in the case tables call it through a plain HudLayoutTest&, which a
  // protected member would not allow from the derived test classes.
  template <class T>
  T& enter(int mode) {
    // The loading screen loads the mode's sheets before a game scene.
    if (auto* conf = GameConf::lookup(mode)) coldPalace::loadSheets(*conf);
    T& s = enterGame<T>("scene", mode);
    // Thirty frames of 1/60 s, half a second in all, pass before anything is measured, so that
    // movement at the scene's entry does not distort the boxes.
    tick(1.f / 60, 30);
    return s;
  }

  engine::Node& node(const std::string& name) {
    engine::Node* n = scene_->findDescendantByName(name);
    EXPECT_NE(n, nullptr) << name;
    // Static because a reference to it leaves the function; all failed lookups share this one
    // node.
    static engine::Node none;
    return n ? *n : none;
  }
  // A snapshot by value: it does not follow the node when that moves later.
  engine::Rect box(const std::string& name) { return worldBox(node(name)); }
  engine::Rect screen() const { return engine::Director::getInstance()->getVisibleRect(); }
};

TEST_F(HudLayoutTest, TheColdPalaceMovesStandInTheirFramesAndTheBestReadsNoneBeforeAFinishedGame) {
  struct Case {
    const char* name;
    // A plain function pointer is enough as the lambdas capture nothing. Their spelled-out return
    // type hands back the base by reference, so scenes of different classes fit one table.
    GameBaseScene& (*enter)(HudLayoutTest&);
  };
  const Case cases[] = {
      {"sGameLG", [](HudLayoutTest& t) -> GameBaseScene& { return t.enter<sGameLG>(1); }},
      {"sGameLGHuanghou", [](HudLayoutTest& t) -> GameBaseScene& { return t.enter<sGameLGHuanghou>(7); }},
      {"sGameLGHedao10", [](HudLayoutTest& t) -> GameBaseScene& { return t.enter<sGameLGHedao10>(11); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = c.enter(*this);
    ASSERT_NE(s.lblbestscore, nullptr);
    EXPECT_EQ(s.lblbestscore->getString(), "—");
    EXPECT_EQ(s.lblscore->getString(), "0");
    // The first element fixes the list's type, so the second can be bare braces; both labels must
    // therefore have the same pointer type.
    for (auto [frame, value] : {std::pair{"lCurMove", s.lblscore}, {"lBestMove", s.lblbestscore}}) {
      SCOPED_TRACE(frame);
      engine::Node& holder = node(frame);
      const engine::Rect v = worldBox(*value);
      EXPECT_TRUE(inside(v, worldBox(holder))) << str(v) << " in " << str(worldBox(holder));
      EXPECT_TRUE(inside(v, screen()));
      // Looked up as a direct child of the holder, since both frames have a caption of this name
      // and a search of the whole scene could not tell them apart.
      engine::Node* caption = holder.getChildByName("Text_1");
      ASSERT_NE(caption, nullptr);
      EXPECT_FALSE(overlap(v, worldBox(*caption))) << str(v) << " over the caption " << str(worldBox(*caption));
    }
  }
}

TEST_F(HudLayoutTest, TheScorePanelAndItemBarOfThePrincessGamesStandOnTheScreen) {
  struct Case {
    const char* name;
    GameBaseScene& (*enter)(HudLayoutTest&);
  };
  const Case cases[] = {
      {"sGame", [](HudLayoutTest& t) -> GameBaseScene& { return t.enter<sGame>(1); }},
      {"sGame12", [](HudLayoutTest& t) -> GameBaseScene& { return t.enter<sGame12>(12); }},
      {"sGame13", [](HudLayoutTest& t) -> GameBaseScene& { return t.enter<sGame13>(13); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = c.enter(*this);
    const engine::Rect panel = box("spScorePanel");
    EXPECT_TRUE(inside(panel, screen())) << str(panel);
    EXPECT_TRUE(inside(box("spScore"), panel)) << str(box("spScore")) << " in " << str(panel);
    for (const char* text : {"lblscore", "lblbestscore", "spBestScore"}) EXPECT_TRUE(inside(box(text), panel)) << text;
    // The bar stands in the middle of the screen unless the settings button
    // leaves it too little room there; then it keeps clear of the button.
    ASSERT_NE(s.itemBar(), nullptr);
    const engine::Rect bar = worldBox(*s.itemBar());
    const engine::Rect settings = worldBox(*s.settingsButton());
    // Compares x alone and without slack: the bar has to start to the right of the button,
    // whatever their heights.
    EXPECT_LT(settings.getMaxX(), bar.getMinX());
    // A gap over 30 means the button did not crowd the bar, so it must be centred to within 1.
    // With the button ending at 100, a bar from 131 has to be centred, while one from 120 may
    // stand off centre.
    if (bar.getMinX() > settings.getMaxX() + 30) {
      EXPECT_NEAR(bar.getMidX(), screen().getMidX(), 1) << str(bar);
    }
  }
}

TEST_F(HudLayoutTest, TheNextTileOnTheLotusStandsOnTheScreenBesideTheBoard) {
  auto& s = enter<sGame13>(13);
  engine::Node* preview = s.findDescendantByName("nextTilePreview");
  ASSERT_NE(preview, nullptr);
  const engine::Rect p = worldBox(*preview);
  EXPECT_TRUE(inside(p, screen())) << str(p) << " on " << str(screen());
  EXPECT_TRUE(inside(box("spLotus"), screen())) << str(box("spLotus")) << " board " << str(worldBox(*s.uigrid));
  // Being clear on one axis is enough; the check does not ask on which side of the board the
  // preview stands.
  EXPECT_FALSE(overlap(p, worldBox(*s.uigrid))) << str(p) << " over the board " << str(worldBox(*s.uigrid));
}

TEST_F(HudLayoutTest, TheCollectionBadgesFitTheirRingsAndKeepOffTheBoardAndTheScorePanel) {
  // Comes before any scene is entered, so the links are in place while the scene builds its
  // heads-up.
  charIllustratedSceneLinks::install();
  struct Case {
    const char* name;
    GameBaseScene& (*enter)(HudLayoutTest&);
    int rings;  // the cards the first board brings, and the lock
  };
  const Case cases[] = {
      {"sGame", [](HudLayoutTest& t) -> GameBaseScene& { return t.enter<sGame>(1); }, 2},
      {"sGameHuanghou", [](HudLayoutTest& t) -> GameBaseScene& { return t.enter<sGameHuanghou>(7); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = c.enter(*this);
    engine::Node* strip = s.findDescendantByName("tblStrip");
    ASSERT_NE(strip, nullptr);
    const engine::Rect board = worldBox(*s.uigrid);
    const engine::Rect panel = box("spScorePanel");
    int rings = 0, locks = 0, names = 0;
    // A std::function, as the lambda has to call itself by name. It walks the strip down to each
    // "frame" and stops there, so just the direct children of a ring are measured.
    std::function<void(engine::Node&)> visit = [&](engine::Node& n) {
      if (n.getName() == "frame") {
        ++rings;
        const engine::Rect ring = worldBox(n);
        for (const auto& child : n.getChildren()) {
          // The gift box of a waiting reward is a badge on the frame's edge.
          if (child->getName() == "giftBadge") continue;
          SCOPED_TRACE(child->getName());
          const engine::Rect r = worldBox(*child);
          locks += child->getName() == "locked";
          names += child->getName() == "lblName";
          // Inside the round frame: its corners too.
          for (engine::Vec2 corner : {r.origin, engine::Vec2{r.getMaxX(), r.getMinY()},
                                      engine::Vec2{r.getMinX(), r.getMaxY()}, engine::Vec2{r.getMaxX(), r.getMaxY()}}) {
            // The ring's width is taken as its diameter. In a ring 100 wide centred on (50,50), a
            // corner at (80,90) is 50 away and fits; one at (85,90) is about 53 away and fails,
            // though it is inside the square box.
            const float dx = corner.x - ring.getMidX(), dy = corner.y - ring.getMidY();
            EXPECT_LE(std::sqrt(dx * dx + dy * dy), ring.size.width / 2 + 0.5f) << str(r) << " in " << str(ring);
          }
        }
        EXPECT_FALSE(overlap(ring, board)) << str(ring) << " over the board " << str(board);
        EXPECT_FALSE(overlap(ring, panel)) << str(ring) << " under the score panel " << str(panel);
        return;
      }
      for (const auto& child : n.getChildren()) visit(*child);
    };
    visit(*strip);
    EXPECT_EQ(rings, c.rings);
    EXPECT_EQ(locks, 1);
    // Every ring but the locked one carries a name: 2 rings give 1 name, 3 rings give 2.
    EXPECT_EQ(names, c.rings - 1);
    // The name beside the portrait, not on it.
    engine::Node* name = strip->findDescendantByName("lblName");
    engine::Node* portrait = strip->findDescendantByName("portrait");
    ASSERT_TRUE(name && portrait);
    EXPECT_FALSE(overlap(worldBox(*name), worldBox(*portrait)));
  }
}

TEST_F(HudLayoutTest, TheItemUseBandsTextsStandClearOfTheScorePanelAndTheCollection) {
  charIllustratedSceneLinks::install();
  auto& s = enter<sGame>(1);
  QVView* hdh = s.getUI("hdh");
  ASSERT_NE(hdh, nullptr);
  // Taken before the tap, as the place the panel must return to after the cancel.
  const engine::Rect before = box("spScorePanel");
  tap(hdh);
  tick(1.f / 60, 40);
  engine::Node* band = find("topMask");
  ASSERT_NE(band, nullptr);
  // Measured again after the tap and its 40 frames: the texts must clear the panel where it stands
  // now, not where it stood before.
  std::vector<engine::Rect> hud = {box("spScorePanel")};
  for (engine::Node* ring : node("hudStrip").findAllByName("frame")) hud.push_back(worldBox(*ring));
  // The panel and at least one ring; without a ring the loop below would pass with the collection
  // unchecked.
  ASSERT_GE(hud.size(), 2u);
  for (const char* text : {"lblName", "lblDesc", "lblInstruction"}) {
    engine::Node* t = band->findDescendantByName(text);
    ASSERT_NE(t, nullptr) << text;
    for (const auto& r : hud)
      EXPECT_FALSE(overlap(worldBox(*t), r)) << text << " " << str(worldBox(*t)) << " over " << str(r);
    EXPECT_TRUE(inside(worldBox(*t), screen())) << text;
  }
  // Cancelled: the panel is back where it stood.
  dynamic_cast<uiDaoju&>(*hdh).onCancel();
  // The way back gets the same 40 frames, two thirds of a second, as the way out.
  tick(1.f / 60, 40);
  // Uses the rect's own equality, not the half-unit slack of the helpers above.
  EXPECT_EQ(box("spScorePanel"), before) << str(box("spScorePanel"));
}

}  // namespace
