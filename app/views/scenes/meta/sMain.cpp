/*
 * Extends the shared main scene with a map that scrolls both ways and has walking figures on it.
 * The base class drives the order: its entry handler calls the overridden refresh, which builds
 * the map and the name index resultUi_, and only then are buttons bound and figures started. Each
 * walk is a chain in which the end of one leg starts the next, and it stops by itself once the
 * figure or the scene is gone. Taps come back through weak pointers, so a late one does nothing.
 */
#include "app/views/scenes/meta/sMain.h"

#include <cmath>

#include "app/AppBase.h"
#include "app/configs/Lines.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/screens/mFigureGold.h"
#include "app/model/screens/mMainFigures.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/qvUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "app/views/scenes/meta/sMainMap.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "app/views/scenes/meta/sMainScroll.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

QV_REGISTER_VIEW(sMain)

namespace {

// sMainBase keeps a pointer to this style, so it must outlive every sMain; a local or temporary
// would leave that pointer dangling.
const sMainStyle kFreeScroll{"sMain", "lShouye", "", sMain::kScrollKey, "levelui/denglong1", true};
constexpr engine::Size kMapSize{1600, 3850};

using mMainFigures::Walk;

// A hopping move by offset: hops rises of the height, each coming down again.
engine::FiniteTimeActionPtr hopBy(float seconds, engine::Vec2 offset, float height, int hops) {
  // Fewer than one hop gives a straight glide, which also keeps the divisions below away from
  // zero.
  if (hops < 1) return engine::MoveBy::create(seconds, offset);
  std::vector<engine::FiniteTimeActionPtr> steps;
  const float half = seconds / static_cast<float>(hops) / 2;
  // Each hop is two half moves that share the travel. With 2 hops over (40, 0) a half covers 10,
  // so four halves make up the 40 while the rises and falls cancel out.
  const engine::Vec2 step{offset.x / static_cast<float>(hops) / 2, offset.y / static_cast<float>(hops) / 2};
  for (int i = 0; i < hops; ++i) {
    steps.push_back(engine::MoveBy::create(half, {step.x, step.y + height}));
    steps.push_back(engine::MoveBy::create(half, {step.x, step.y - height}));
  }
  return engine::Sequence::create(steps);
}

// The offset of leg `leg` of a walk, and whether the leg goes right.
engine::Vec2 legOffset(const mMainFigures::Figure& f, int leg) {
  const float d = f.distance, a = f.across;
  switch (f.walk) {
    case Walk::Across: {
      // A figure whose first is 'l' goes right on even legs and left on odd ones; with another
      // value it starts to the left. Two legs bring it back to its place.
      const bool right = (f.first == 'l') == (leg % 2 == 0);
      return {right ? d : -d, 0};
    }
    case Walk::UpDown: {
      const bool down = (f.first == 't') == (leg % 2 == 0);
      return {0, down ? -d : d};
    }
    case Walk::LoopTDR: {
      // The four legs add up to zero, so the figure ends each round where it began and does not
      // drift, however long it walks.
      const engine::Vec2 legs[] = {{0, -d}, {a, 0}, {-a, 0}, {0, d}};
      return legs[leg % 4];
    }
    case Walk::LoopLRD: {
      const engine::Vec2 legs[] = {{a, 0}, {0, -d}, {0, d}, {-a, 0}};
      return legs[leg % 4];
    }
    default: return {0, 0};
  }
}

}  // namespace

sMain::sMain() : sMainBase(kFreeScroll) {}

void sMain::_setupBackground() {
  _placeBackground(uifunc::shallowFilledSprite(engine::Director::getInstance()->getVisibleSize()));
}

void sMain::_setupMainUi() {
  if (sv_) sv_->removeFromParent();
  sv_.reset();
  // mainUi_ only borrows the map, which lives in the scroll view's tree, so it is cleared with the
  // old view and set again once the new map is in place.
  mainUi_ = nullptr;
  engine::Node::Ptr map = sMainMap::rootOrSquare(style_->layout, kMapSize);
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  sv_ = engine::ui::ScrollView::create();
  sv_->setDirection(engine::ui::ScrollView::Direction::BOTH);
  sv_->setContentSize(visible);
  sv_->setInnerContainerSize(map->getContentSize());
  sv_->setClippingEnabled(false);
  sv_->setScrollBarEnabled(false);
  sv_->setCascadeColorEnabled(true);
  sv_->setCascadeOpacityEnabled(true);
  sv_->setName("sv");
  map->setAnchorPoint({0, 0});
  map->setPosition(0, 0);
  sv_->addChildToInner(map);
  qv::ui::addToCenter(sv_, this);
  sv_->jumpToTop();
  // Must follow jumpToTop: a kept position overrides the top, and without one the map stays there.
  if (const auto kept = sMainScroll::restore(GlobalSwitch::getMem(kScrollKey), visible, map->getContentSize()))
    sv_->setInnerContainerPosition(*kept);
  mainUi_ = map.get();
}

void sMain::_refreshUi() {
  // The base refresh has to come first, because it builds the new map and fills resultUi_, where
  // both calls below look up their nodes.
  sMainBase::_refreshUi();
  _bindMapButtons();
  _startFigures();
}

void sMain::onEnterTransitionDidFinish() {
  // The palaces of the map are frames of the main screen's two sheets; no
  // loading layer brings them for this scene, so it adds them itself.
  for (const char* sheet : {"spsheet/shouye", "spsheet/shouye2"}) qv::ui::addSpriteFrames(sheet);
  // Comes after the sheets are added, since the base handler builds the map through _refreshUi.
  sMainBase::onEnterTransitionDidFinish();
}

void sMain::onExit() {
  // Keeps the position under the style's scroll key, which is the same kScrollKey that
  // _setupMainUi reads when it builds the map again.
  _keepScrollPosition();
  sMainBase::onExit();
}

// ---- map buttons ----------------------------------------------------------

void sMain::_menuEntry(const char* member, const std::function<void()>& fallback) {
  // A member defined under this name, the way sMainBase's constructor defines its own, takes the
  // place of the fallback; exactly one of the two runs.
  if (hasMember(member)) {
    call<void>(member);
    return;
  }
  fallback();
}

void sMain::_bindMapButtons() {
  std::weak_ptr<engine::Node> weak = shared_from_this();
  auto bind = [&](const char* name, std::function<void(sMain&)> fn) {
    auto* w = dynamic_cast<engine::ui::Widget*>(resultUi_.get(name));
    // Either a missing node or one that is not a widget ends up here; it is logged and the other
    // buttons are still bound.
    if (!w) {
      qv::log::warn("sMain - map button missing", name);
      return;
    }
    qv::ui::bindbuttonhandler(w, [weak, fn](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
      if (auto self = std::static_pointer_cast<sMain>(weak.lock())) fn(*self);
    });
  };
  bind("btnJieju", [](sMain& s) {
    // The fallback may capture s by reference because _menuEntry runs it at once, while the
    // handler's locked pointer still holds the scene.
    s._menuEntry("onEnterJieju", [&s] {
      sMainPanels::open(sMainPanels::kMainOpenMenu);
      s.enterByName("sEnding", nlohmann::json::object(), true);
    });
  });
  bind("btnShezhi", [](sMain& s) {
    s._menuEntry("onDisplayShezhi", [&s] {
      if (!views::isRegistered("uiSetting") || !s.getApp()) {
        qv::log::info("sMain - no settings dialog in this build");
        return;
      }
      qv::ui::addToCenter(s.getApp()->createView("uiSetting"), &s);
    });
  });
  bind("btnChengjiu", [](sMain& s) {
    s._menuEntry("onEnterChengjiu", [&s] {
      sMainPanels::open(sMainPanels::kMainOpenMenu);
      s.enterByName("sAchievements", nlohmann::json::object(), false);
    });
  });
  bind("btnRankLg", [](sMain& s) { s.onEnterRanksLg(); });
  bind("btnRankPr", [](sMain& s) { s.onEnterRanksPr(); });
  bind("btnGuanyu", [](sMain& s) { s.onDisplayGuanyu(); });
}

void sMain::onDisplayGuanyu() {
  if (!views::isRegistered("uiAbout") || !getApp()) {
    qv::log::info("sMain - no credits screen in this build");
    return;
  }
  qv::ui::addToCenter(getApp()->createView("uiAbout"), this);
}

void sMain::onEnterRanksLg() {
  // Both leaderboards open the same scene; only gameType tells them apart.
  enterByName("sRankSummary", nlohmann::json{{"gameType", kvq::GAMETYPE_LENGGONG}}, false);
}

void sMain::onEnterRanksPr() {
  enterByName("sRankSummary", nlohmann::json{{"gameType", kvq::GAMETYPE_PRINCESS}}, false);
}

void sMain::onSwitch() { enterByName("sMainEasy", nlohmann::json::object(), false); }

// ---- figures --------------------------------------------------------------

void sMain::_startFigures() {
  // The id asked for is the base plus the mode, so mode 7 asks for 101004007. Without a current
  // user nothing counts as unlocked.
  auto modeUnlocked = [](int mode) { return CurUser && CurUser->isGuankaUnlocked(101004000LL + mode); };
  auto godUnlocked = [](int mode) { return CurUser && CurUser->isGodnessUnlocked(101004000LL + mode); };
  for (const auto& row : mMainFigures::figures()) {
    engine::Node* figure = resultUi_.get(row.name);
    if (!figure) {
      qv::log::warn("sMain - figure missing from the map", row.name);
      continue;
    }
    // This adds a new child button on each call, so it relies on _refreshUi having just put a
    // fresh map in place.
    if (row.tap) _bindBtn(figure, row.name);
    const bool shown = mMainFigures::shown(row, modeUnlocked, godUnlocked);
    figure->setVisible(shown);
    figure->stopAllActions();
    if (!shown || row.walk == Walk::Still) continue;
    // Two up and two down in one second, so the figure bobs about its place without drifting.
    if (row.walk == Walk::Bob) {
      figure->runAction(engine::RepeatForever::create(
          engine::Sequence::create({engine::MoveBy::create(0.5f, {0, 2}), engine::MoveBy::create(0.5f, {0, -2})})));
      continue;
    }
    // The walk's callbacks keep this row pointer for as long as the figure walks, so the table
    // behind figures() must outlive them.
    _walk(figure->getPtr(), &row, 0);
  }
}

// Plays a pause, the move and a callback that asks for leg + 1. A new sequence is built for each
// leg because the pause is drawn again and the offset depends on the leg number.
void sMain::_walk(std::weak_ptr<engine::Node> weakFigure, const mMainFigures::Figure* row, int leg) {
  auto figure = weakFigure.lock();
  if (!figure) return;
  figure->stopAllActions();
  const engine::Vec2 offset = legOffset(*row, leg);
  // Only a leg with sideways travel turns the sprite, flipped when it heads right; a vertical leg
  // keeps the last facing.
  if (offset.x != 0)
    if (auto* sprite = dynamic_cast<engine::Sprite*>(figure.get())) sprite->setFlippedX(offset.x > 0);
  // One of the two parts is zero on every leg, so this sum is the leg's length.
  const float distance = std::abs(offset.x) + std::abs(offset.y);
  const float wait = mMainFigures::pause(mMainFigures::kPauseLower, row->pause, engine::random::uniform01());
  std::weak_ptr<engine::Node> weakSelf = shared_from_this();
  figure->runAction(engine::Sequence::create({engine::DelayTime::create(wait),
                                              hopBy(mMainFigures::legSeconds(distance, row->speed), offset,
                                                    row->hopHeight, mMainFigures::hops(distance, row->hopLength)),
                                              engine::CallFunc::create([weakSelf, weakFigure, row, leg] {
                                                if (auto self = std::static_pointer_cast<sMain>(weakSelf.lock()))
                                                  self->_walk(weakFigure, row, leg + 1);
                                              })}));
}

// Gives the figure a tap area twice its width and height. The button is centred as a child of the
// figure, so it moves along with the walk, and the handler holds its own copy of the key.
void sMain::_bindBtn(engine::Node* figure, const std::string& key) {
  const engine::Size size = figure->getContentSize();
  std::weak_ptr<engine::Node> weak = shared_from_this();
  auto button =
      qv::ui::newButtonForSize({size.width * 2, size.height * 2},
                               [weak, key](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
                                 if (auto self = std::static_pointer_cast<sMain>(weak.lock()))
                                   self->onFigureTapped(key);
                               });
  button->setName("btnFigure");
  qv::ui::addToCenter(button, figure);
}

void sMain::onFigureTapped(const std::string& key) {
  // A key without a line shows no toast but still takes part in the gold draw.
  if (const auto line = Lines::of(key)) Toast::makeText(*line, 1.f);
  const bool won = qv::utils::outcome(50);
  const auto decision = mFigureGold::tap(lastGoldReward_, engine::clock::wallMillis() / 1000, won);
  // Stored before the pay check, so whatever tap decides about the last reward time, in whole
  // seconds, also holds for a tap that pays nothing.
  lastGoldReward_ = decision.lastGoldReward;
  if (!decision.pay) return;
  Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 1}}}));
  // The tip is shown at once, without waiting for any answer to the request.
  uifunc::goldTip(1);
}
