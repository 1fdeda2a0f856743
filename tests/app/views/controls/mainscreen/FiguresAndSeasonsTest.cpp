// The palace map's figures (walks, hops, mirroring, what a tapped one says)
// and the seasons above the map (one particle system at a time, the next
// every 30 s, one timer across rebuilds, none after the scene exits).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/configs/kvq.h"
#include "app/model/screens/mNpcLines.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/mainNpcs.h"
#include "app/views/controls/seasonParticles.h"
#include "app/views/kit/qvui.h"
#include "engine/Random.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/app/views/controls/mainscreen/MainLifeWorld.h"

namespace {

using mainlifetest::MainLifeWorld;

// Drives the map's figures and season particles by simulated time: a test puts up a scene,
// advances it with tick() and reads back positions, labels, recorded audio calls or the season
// shown. The walk test builds its own figure with figureAt() and starts it through actL2R(), so
// that distances and pauses are known beforehand; the map tests enter a whole main screen and take
// the figures it made. The season test depends on its steps following one another, since each tick
// counts from the last build of the top area.
class FiguresAndSeasons : public MainLifeWorld {};

// A figure in a frame 278 wide, walked with a fixed half-second pause.
struct Walk {
  engine::Node::Ptr frame;
  engine::Node::Ptr npc;
};
// The frame goes under the given parent and the figure into the frame at height 100, the ground
// level from which hops are measured. The caller gets owning pointers to both, so they can still
// be read after leaving the scene.
Walk figureAt(engine::Node* parent, float x) {
  Walk w;
  w.frame = engine::Node::create();
  w.frame->setContentSize({278, 293});
  parent->addChild(w.frame);
  qv::ui::ButtonParams p;
  p.normal = "shouye/gongdian_1_2_npc_1";
  p.plist = true;
  w.npc = qv::ui::newButton(p);
  w.npc->setPosition(x, 100);
  w.frame->addChild(w.npc);
  return w;
}

TEST_F(FiguresAndSeasons, AFigureWalksItsLegInTimeWithWholeHopsAndFacesWhereItGoes) {
  runScene();
  // The far end is the start plus or minus the distance: 100 + 108 = 208 and 191 - 141 = 50. At
  // speed 12 the legs last 9 s and 11.75 s. The expected hops fit a hop length of 15 rounded down:
  // 108 / 15 = 7.2 gives 7, and 141 / 15 = 9.4 gives 9.
  struct Case {
    float x;
    char side;
    float distance, far;
    int hops;
  };
  // From the left half it walks right (mirrored), from the right half left.
  const Case cases[] = {{100, 'l', 108, 208, 7}, {191, 'r', 141, 50, 9}};
  for (const auto& c : cases) {
    Walk w = figureAt(director().getRunningScene(), c.x);
    engine::Node* npc = w.npc.get();
    mainNpcs::actL2R(npc, c.side, c.distance, 0.5f, -0.5f, 12, 15, 2.5f);  // bounds that always give 0.5 s
    const float leg = c.distance / 12;
    const float dt = 1.f / 60;
    tick(0.4f);
    EXPECT_FLOAT_EQ(npc->getPositionX(), c.x) << "still pausing";
    EXPECT_EQ(mainNpcs::isMirrored(npc), c.side == 'l');
    int rises = 0;
    bool high = false;
    float top = 100;
    // Samples the leg at 60 steps a second and stops just short of its end. A hop counts once,
    // when the figure passes from below to above 101.25, half of the 2.5 hop height over the
    // ground at 100; without the memory in high, every sample near the top would count as another
    // hop.
    for (float t = 0.4f; t < 0.5f + leg - dt; t += dt) {
      tick(dt);
      top = std::max(top, npc->getPositionY());
      const bool up = npc->getPositionY() > 101.25f;
      if (up && !high) ++rises;
      high = up;
    }
    EXPECT_EQ(rises, c.hops) << c.x;
    EXPECT_NEAR(top, 102.5f, 0.1f);
    // Two more steps carry the figure past the end of the leg but not past the half-second pause
    // that follows, so it stands still at the far end while it is measured.
    tick(2 * dt);
    EXPECT_NEAR(npc->getPositionX(), c.far, 0.01f) << "the far end after " << leg << " s";
    EXPECT_NEAR(npc->getPositionY(), 100, 0.01f);
    // And back: another pause, the other way, facing the other side.
    tick(0.3f);
    EXPECT_EQ(mainNpcs::isMirrored(npc), c.side != 'l');
    // With the 0.3 s already spent, this covers the 0.5 s pause and the whole way back, and ends
    // inside the next pause. A longer tick could catch the figure on its second way out.
    tick(0.3f + leg);
    EXPECT_NEAR(npc->getPositionX(), c.x, 0.01f) << "back at the start";
    w.frame->removeFromParent();
  }
}

TEST_F(FiguresAndSeasons, EveryFigureOfTheMapWalksWithinItsFrame) {
  unlockAll();
  // Seeded before the screen is built, so the random choices made during the build and the walks
  // repeat from run to run.
  engine::random::seed(5);
  auto* main = enter("sMainEasy");
  const auto npcs = main->resultUi().all("btnNpc");
  ASSERT_EQ(npcs.size(), 24u);
  std::vector<float> starts;
  for (auto* npc : npcs) {
    EXPECT_GT(npc->getNumberOfRunningActions(), 0u);
    const float w = npc->getParent()->getContentSize().width;
    EXPECT_EQ(mainNpcs::isMirrored(npc), npc->getPositionX() < w / 2) << npc->getParent()->getName();
    starts.push_back(npc->getPositionX());
  }
  for (int s = 0; s < 60; ++s) {
    tick(0.5f);
    for (std::size_t i = 0; i < npcs.size(); ++i) {
      const float x = npcs[i]->getPositionX();
      const float w = npcs[i]->getParent()->getContentSize().width;
      // The usual range runs from 50 to 70 short of the frame's width, 208 in a frame 278 wide. A
      // figure may start outside that range, so its own start widens the limit on that side.
      EXPECT_GE(x, std::min(starts[i], 50.f) - 0.01f);
      EXPECT_LE(x, std::max(starts[i], w - 70) + 0.01f);
    }
  }
}

TEST_F(FiguresAndSeasons, ATappedFigureSaysALineOfItsFrameAndAVoiceOnlyWhenTheFileIsThere) {
  auto backend = std::make_unique<engine::audio::RecordingBackend>();
  // The backend is handed over on the next line, so rec only borrows it: effects() may be called
  // only while this backend is still the one set.
  auto* rec = backend.get();
  engine::audio::setBackend(std::move(backend));
  runScene();
  auto effects = [rec] {
    int n = 0;
    for (const auto& c : rec->calls) n += c.rfind("playEffect", 0) == 0;
    return n;
  };
  const auto* lines = mNpcLines::linesOf("borderDavuduzi");
  std::set<std::string> said;
  int voiced = 0;
  for (int i = 0; i < 60; ++i) {
    Toast::reset();
    const auto before = texts(director().getRunningScene()).size();
    mainNpcs::_onClickNpc(nullptr, "borderDavuduzi");
    const auto all = texts(director().getRunningScene());
    // A tap adds exactly one label, and it comes last in tree order, which is why all.back() is
    // the line just said.
    ASSERT_EQ(all.size(), before + 1);
    said.insert(all.back());
    voiced += mNpcLines::voiceOf(all.back()).has_value();
  }
  EXPECT_EQ(said, std::set<std::string>(lines->begin(), lines->end()));
  EXPECT_GT(voiced, 0);
  EXPECT_EQ(effects(), 0) << "the package has no voices: silent, the line still shows";

  // With the voice files there, the voiced lines play them.
  for (const char* key : {"intro_davuduzi2", "intro_davuduzi3", "intro_davuduzi4"})
    writePng("music/" + std::string(key) + ".m4a", 1, 1, {0, 0, 0, 255});
  // Added only now, after the silent half, so the same voiced lines are tried first without and
  // then with their files. The files hold a one-pixel picture: being found is enough for the
  // effect to be requested.
  engine::FileUtils::getInstance()->addSearchPath(tmp_.path());
  int expected = 0;
  for (int i = 0; i < 30; ++i) {
    mainNpcs::_onClickNpc(nullptr, "borderDavuduzi");
    expected += mNpcLines::voiceOf(texts(director().getRunningScene()).back()).has_value();
  }
  EXPECT_GT(expected, 0);
  EXPECT_EQ(effects(), expected);

  // Chuner's figures say nothing.
  const auto before = texts(director().getRunningScene()).size();
  mainNpcs::_onClickNpc(nullptr, "borderChuner");
  EXPECT_EQ(texts(director().getRunningScene()).size(), before);
  engine::audio::setBackend(nullptr);
}

TEST_F(FiguresAndSeasons, TappingAFigureOnTheMapShowsItsLine) {
  unlockAll();
  auto* main = enter("sMainEasy2");
  engine::Node* frame = main->mainUi()->getChildByName("borderXinxiu");
  ASSERT_NE(frame, nullptr);
  engine::Node* npc = frame->getChildByName("btnNpc");
  ASSERT_NE(npc, nullptr);
  // A real touch through the event dispatcher, where the test before calls the handler directly;
  // this also proves that the figure receives the tap.
  tap(npc);
  const auto all = texts(director().getRunningScene());
  const auto* lines = mNpcLines::linesOf("borderXinxiu");
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const std::string& t) {
    return std::find(lines->begin(), lines->end(), t) != lines->end();
  }));
}

TEST_F(FiguresAndSeasons, SeasonsFollowEachOtherEveryThirtySecondsWithOneTimerAcrossRebuilds) {
  auto* main = enter("sMainEasy2");
  engine::Node* top = main->uitop();
  const int first = seasonParticles::shownSeason(top);
  ASSERT_GE(first, 1);
  ASSERT_LE(first, 4);
  auto* particle = dynamic_cast<engine::ParticleSystem*>(top->getChildByName(seasonParticles::kNodeName));
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->getFile(), "particles/season_" + std::to_string(first) + ".plist");
  EXPECT_FALSE(particle->isFallback());
  // Its top centre on the top area's bottom centre.
  EXPECT_EQ(particle->getAnchorPoint(), kvq::AP_TC);
  EXPECT_FLOAT_EQ(particle->getPositionX(), top->getContentSize().width / 2);
  EXPECT_FLOAT_EQ(particle->getPositionY(), 0);

  int season = first;
  for (int step = 0; step < 5; ++step) {
    // The checks straddle each change: 29.9 s is before the first and 30.1 s after it, then 29.8 s
    // more gives 59.9 s and 60.1 s, and so on. The first tick is longer because it starts from
    // zero and not from 0.1 s past a change.
    tick(step == 0 ? 29.9f : 29.8f);  // to 0.1 s before each change
    EXPECT_EQ(seasonParticles::shownSeason(top), season) << step;
    tick(0.2f);
    // Seasons run 1, 2, 3, 4 and back to 1. Five steps from any start pass the wrap from 4 to 1 at
    // least once.
    season = season % 4 + 1;
    EXPECT_EQ(seasonParticles::shownSeason(top), season) << step;
    EXPECT_EQ(top->findAllByName(seasonParticles::kNodeName).size(), 1u) << "one system at a time";
  }

  // A rebuild: a new top area, a new timer; the old one fires no more.
  const auto oldTimer = main->seasonTimer();
  std::weak_ptr<engine::Node> oldTop = top->shared_from_this();
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  EXPECT_NE(main->seasonTimer(), oldTimer);
  EXPECT_TRUE(oldTop.expired() || oldTop.lock()->getParent() == nullptr);
  // Fetched again because the rebuild replaced the top area; the earlier pointer may now refer to
  // a freed node.
  top = main->uitop();
  const int restarted = seasonParticles::shownSeason(top);
  EXPECT_GE(restarted, 1);
  tick(15.f);
  EXPECT_EQ(seasonParticles::shownSeason(top), restarted) << "the old timer's 30 s would have fallen here";
  // Makes 30.1 s since the rebuild, so the new timer has changed the season exactly once.
  tick(15.1f);
  EXPECT_EQ(seasonParticles::shownSeason(top), restarted % 4 + 1);

  // The scene exits: the timer stops.
  std::weak_ptr<engine::Node> lastTop = top->shared_from_this();
  // Holds the old top area alive past the scene change, so its season can still be read after the
  // exit. The newly entered screen has a top area of its own, which is not looked at here.
  auto keep = top->shared_from_this();
  enter("sMainEasy");
  const int before = seasonParticles::shownSeason(keep.get());
  tick(31.f);
  EXPECT_EQ(seasonParticles::shownSeason(keep.get()), before) << "no season changes after the exit";
}

}  // namespace
