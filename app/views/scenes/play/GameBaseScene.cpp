/*
 * Gives the game scenes their common frame: level data and components at creation, then the board,
 * the heads-up display, the item bar, and score and unlock handling during play. Creation throws
 * without a level row and record, so later methods use them unchecked. The strip above the board
 * is measured from the board, so addBoard comes before the setupUIAround methods. Item buttons
 * raise events that wireDaojuButton passes to the scene's hooks, and the hooks send hide and show
 * events that slide the strip, item bar and settings button away and back.
 */
#include "app/views/scenes/play/GameBaseScene.h"

#include <fmt/format.h>

#include "app/QVView.h"
#include "app/components/behavior/Event.h"
#include "app/components/ui/UIQueue.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/qvGestures.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiBuyDaojuInLevel.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginParticlePool.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/play/DaojuDelegate.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/RichText.h"

namespace {

constexpr engine::Color4B kTextColor{0x68, 0x40, 0x2a, 255};
constexpr engine::Color4B kValueColor{0xaf, 0x36, 0x34, 255};
// The score panel's least distance to the screen's edge, and the score box's
// to the panel's edge.
constexpr float kScorePanelMargin = 20;
constexpr float kScoreBoxInset = 8;
// The least gap between the settings button and the item bar.
constexpr float kItemBarGap = 20;

std::shared_ptr<engine::Label> label(const std::string& text, float size, engine::Color4B color,
                                     const char* font = kvq::FONT_LANTY) {
  return qv::ui::newTTFLabel(text, font, size, color);
}

// A line of the text colour, w x h.
std::shared_ptr<engine::LayerColor> line(float w, float h) { return qv::ui::newLayerColor({w, h}, kTextColor); }

// Accepts the id as a JSON number, as the first element of a JSON array, or as a plain int or long
// long, so both 7 and [7] give 7. A payload of another shape gives 0.
long long itemIdOf(const qv::QvEvent& e) {
  const auto& j = e.json();
  if (j.is_number()) return j.get<long long>();
  if (j.is_array() && !j.empty() && j[0].is_number()) return j[0].get<long long>();
  if (const auto* n = e.data<int>()) return *n;
  if (const auto* n = e.data<long long>()) return *n;
  return 0;
}

// One box of the move panel on the line's end, with its value label in the
// frame above the box's caption; gives the label.
engine::Label* addMoveBox(engine::Node* panel, const char* layout, engine::Vec2 ap, engine::Vec2 relap,
                          const char* name) {
  engine::Node::Ptr box = qv::ui::newCSNode(std::string(layout) + ".json");
  // Without a layout of that name the box is the plain picture, which then has no caption child.
  if (!box) box = qv::ui::newSprite(layout);
  box->setName(layout);
  qv::ui::addToRelAp(box, panel, ap, relap);
  // The caption stands on its picture, low in the box; the number is written
  // in the open frame above it.
  const engine::Size size = box->getContentSize();
  // Stays 0 when there is no caption, which centres the number in the whole box.
  float captionTop = 0;
  if (auto* caption = box->getChildByName("Text_1")) {
    caption->setLocalZOrder(1);
    captionTop = caption->getBoundingBox().getMaxY();
  }
  auto l = label("", 30, kValueColor);
  l->setName(name);
  l->setAnchorPoint(kvq::AP_CC);
  // Halfway between the caption's top and the box's top: with a box 100 high and a caption ending
  // at 30, the number stands at 65.
  l->setPosition({size.width / 2, (captionTop + size.height) / 2});
  box->addChild(l, 2);
  // The box owns the label, so the returned pointer is good only while the panel stands.
  return l.get();
}

// The cat sits beside the fan; the spider on top of it talks when tapped.
void addFanCompanions(engine::Node* fan) {
  auto cat = qv::ui::newSprite("cat");
  cat->setName("cat");
  qv::ui::addToRelAp(cat, fan, kvq::AP_BR, kvq::AP_BL);
  qv::ui::ButtonParams spider;
  spider.normal = "zhizhuren";
  spider.cb = [](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    const auto& lines = gameSceneRules::spiderLines();
    // The upper bound is the size less one, so five lines give an index from 0 to 4. The list must
    // not be empty.
    Toast::makeText(lines[static_cast<std::size_t>(engine::random::uniformInt(0, int(lines.size()) - 1))]);
  };
  auto spiderButton = qv::ui::newButton(spider);
  spiderButton->setName("zhizhuren");
  qv::ui::addToRelAp(spiderButton, fan, kvq::AP_BC, kvq::AP_TC);
}

}  // namespace

GameBaseScene::GameBaseScene() = default;
GameBaseScene::~GameBaseScene() = default;

std::string GameBaseScene::getGameTypeReadableName() const { return gameSceneRules::readableGameType(getGameType()); }

// --- lifecycle ---------------------------------------------------------------------

void GameBaseScene::afterCreate() {
  BaseScene::afterCreate();
  const nlohmann::json* row = nullptr;
  if (initOptions_ && initOptions_->is_object()) {
    auto it = initOptions_->find("conf");
    if (it != initOptions_->end() && it->is_object()) row = &*it;
  }
  if (!row) throw qv::AssertionError("GameBaseScene - the options carry no level configuration row (conf)");
  // row points into the creation options, so the scene keeps its own copy and builds conf_ from
  // that.
  confJson_ = *row;
  conf_ = std::make_shared<GuankaiosConf>(confJson_);
  gamemode_ = conf_->gamemode();
  guanka_ = CurUser ? CurUser->getGuankaByItemid(conf_->id()) : nullptr;
  // A missing user and a missing record both end here, so after this line guanka_ and conf_ are
  // set.
  if (!guanka_) throw qv::AssertionError(fmt::format("GameBaseScene - no level record for {}", conf_->id()));

  addComponent(pluginGA::kName);
  addComponent(pluginAudio::kName);
  addComponent(components::UIQueue::kName);
  // The helper receives the scene itself, so it is made after the level data is in place.
  unlockTip_ = GameSceneLinks::unlockGuankaTip(*this);
  // The cast may give null, which is why the users of events_ test it first.
  events_ = dynamic_cast<components::Event*>(addComponent(components::Event::kName));
  // Stops effects still sounding from before, ahead of those this scene plays.
  if (auto* audio = component<pluginAudio>()) audio->stopAllEffects();
  addComponent(pluginUM::kName);
  if (auto* um = component<pluginUM>())
    um->umRecordPageClicks(fmt::format("{}_{}", conf_->ename(), getGameTypeReadableName()));
  if (auto* ga = component<pluginGA>()) ga->gaOnEnter();
  _uis.clear();
}

void GameBaseScene::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  // What is set up here, the rank tip and the particle pool, is taken down again in onExit.
  rankTip_ = GameSceneLinks::rankTip(*this);
  addComponent(pluginParticlePool::kName);
  particlePool_ = component<pluginParticlePool>();
  if (particlePool_) particlePool_->initParticlePool(16, gameSceneRules::mergeParticleName(gamemode_));
  // Clears the label pointers, so a heads-up display must be built after this point; labels made
  // earlier would no longer receive scores.
  lblscore = nullptr;
  lblbestscore = nullptr;
}

void GameBaseScene::onExit() {
  if (rankTip_) rankTip_->unbind();
  rankTip_.reset();
  removeComponent(pluginParticlePool::kName);
  particlePool_ = nullptr;
  if (events_)
    for (std::size_t i = 0; i + 1 < sceneHandles_.size(); i += 2)
      events_->removeEventListener(sceneHandles_[i], sceneHandles_[i + 1]);
  sceneHandles_.clear();
  // The base class exits last, after the components and listeners used above are released.
  BaseScene::onExit();
}

// --- hooks' defaults ---------------------------------------------------------------

void GameBaseScene::onReplay(const std::string&) {
  // The default just reports the replay; a scene that overrides it has to call it to keep those
  // reports.
  if (auto* ga = component<pluginGA>()) ga->gaOnReplay();
  if (auto* um = component<pluginUM>()) um->umOnReplay();
}

void GameBaseScene::onGameOver() {
  if (auto* um = component<pluginUM>()) um->umOnGameOver();
}

void GameBaseScene::onNewGame(bool isNew) {
  // A game that is not new, such as a resumed one, is not reported.
  if (!isNew) return;
  if (auto* um = component<pluginUM>()) um->umOnNewGame();
}

// --- operations --------------------------------------------------------------------

QVView* GameBaseScene::getUI(const std::string& name) const {
  // The map keeps ownership; the caller gets a plain pointer, or null for an unknown name.
  auto it = _uis.find(name);
  return it == _uis.end() ? nullptr : it->second.get();
}

void GameBaseScene::onDaojuClicked() {
  // Goes to the scene's own event component, where the strip, the item bar and the settings button
  // listen and move away.
  if (events_) events_->dispatchEvent(kvq::EVT_DAOJU_HIDE);
}

void GameBaseScene::onDaojuCancelled() {
  // A button raises its cancelled event at the end of a successful use as well, so this one place
  // brings the heads-up display back in both cases.
  if (events_) events_->dispatchEvent(kvq::EVT_DAOJU_SHOW);
}

void GameBaseScene::onDaojuReallyUsed(long long itemId) {
  if (auto* um = component<pluginUM>()) um->umOnDaojuReallyUsed(itemId);
  // Tells listeners on the global bus, beyond this scene, that the item was spent.
  uifunc::dispatchEvent(kvq::EVT_ON_DAOJU_USED, itemId);
}

void GameBaseScene::onDaojuRunOut(int itemId) { addChild(QVView::make<uiBuyDaojuInLevel>(itemId)); }

void GameBaseScene::onRank() {
  if (auto* ga = component<pluginGA>()) ga->gaOnClick("onRank");
  std::weak_ptr<GameBaseScene> weak = std::static_pointer_cast<GameBaseScene>(shared_from_this());
  // Stays empty when the scene may not report its score yet, and is handed over like that.
  std::function<void()> report;
  if (_canReportScoreBeforeEnterRank())
    report = [weak] {
      if (auto self = weak.lock()) self->reportScoreForRank();
    };
  const bool opened = GameSceneLinks::openLeaderboard(*this, getGameType(), gamemode_, std::move(report), [weak] {
    if (auto self = weak.lock()) self->_enableTouchOrSwipeEvents(true);
  });
  // Input goes off only if the leaderboard really opened, because its closing callback is what
  // turns input on again. Switching it off after a failed opening would leave the board dead.
  if (opened) _enableTouchOrSwipeEvents(false);
}

void GameBaseScene::_onShowLevelMenu() {
  // The menu's actions hold the scene weakly, so an action that fires after the scene is gone does
  // nothing.
  std::weak_ptr<GameBaseScene> weak = std::static_pointer_cast<GameBaseScene>(shared_from_this());
  GameSceneLinks::LevelMenuActions actions;
  actions.back = [weak] {
    if (auto self = weak.lock()) self->onBack();
  };
  actions.replay = [weak] {
    if (auto self = weak.lock()) self->onReplay();
  };
  actions.rank = [weak] {
    if (auto self = weak.lock()) self->onRank();
  };
  GameSceneLinks::openLevelMenu(*this, std::move(actions));
}

void GameBaseScene::_setCurScore(long long n) {
  // The label may not exist yet; the score is stored and the unlock tip updated regardless.
  if (lblscore) lblscore->setString(gameSceneRules::scoreText(n));
  score_ = n;
  if (unlockTip_) unlockTip_->refreshUnlockGuankaTipOnScoreUpdate(n);
}

void GameBaseScene::_setBestScore(long long n) {
  // The best score is passed on to the rank tip and the label but not kept here, unlike the
  // current score.
  if (rankTip_) rankTip_->refreshRankTipLabel(n);
  if (lblbestscore) lblbestscore->setString(gameSceneRules::bestScoreText(getGameType(), n));
}

// Asks the rules which level this score and the highest tile open, unlocks its mode, and queues a
// celebration. The result tells whether an unlock happened, not whether the celebration was shown.
bool GameBaseScene::_testIfUnlockNewMode(long long score) {
  auto row = jxUtils::guanka2unlock(*conf_, score, maxTile.get());
  // Without a matching row or a user this is false, and the short circuit keeps both pointers from
  // being dereferenced.
  const bool locked = row && CurUser && !CurUser->isGuankaUnlocked(row->id());
  const auto outcome = gameSceneRules::unlockOutcome(row ? std::optional<int>(row->gamemode()) : std::nullopt, locked);
  if (!outcome.unlock) return false;
  // Relies on unlockOutcome not answering unlock for an empty mode, since row is dereferenced here
  // without a test.
  const int mode = row->gamemode();
  if (outcome.recordAnalytics)
    if (auto* ga = component<pluginGA>()) ga->gaOnUnlockGuanka();
  // The unlock is requested before the celebration is queued, so it stands even if there is no
  // queue or the queue drops the entry.
  Request::unlockGamemode(mode, true);
  if (unlockTip_) unlockTip_->refreshUnlockGuankaTipOnNewGuankaUnlock();
  auto celebration = GameSceneLinks::unlockCelebration(*this, mode);
  std::weak_ptr<GameBaseScene> weak = std::static_pointer_cast<GameBaseScene>(shared_from_this());
  celebration->setGoToNewLevelCallback([weak] {
    if (auto self = weak.lock()) self->onBack();
  });
  auto* queue = component<components::UIQueue>();
  if (!queue) return true;
  // The celebration joins the scene only when its turn comes: a second one
  // that the queue drops (its key is taken) never stands outside the queue.
  queue->queueshow(
      celebration->node(),
      [weak, celebration, mode](engine::Scene* running) {
        // The turn may come much later. The captured shared pointer keeps the celebration alive
        // while it waits, but the scene is held weakly and may be gone by then.
        auto self = weak.lock();
        if (!self || !running) return;
        // Adds the node just once, as a node that already has a parent must not be added again.
        if (!celebration->node()->getParent()) qv::ui::addToCenter(celebration->node(), running);
        self->_playUnlockEffect();
        if (auto* audio = self->component<pluginAudio>())
          audio->playEffect(mode == kvq::MINOR_HUANGZI ? "intro_huangzi" : "jiesuo_guanka");
        celebration->show();
      },
      std::string("uiUnlockMode"));
  return true;
}

void GameBaseScene::unlockGodModeByIllustration() {
  if (auto* ga = component<pluginGA>()) ga->gaOnUnlockGodness();
  // Reports score_ as _setCurScore last left it, so the score must be updated before this call.
  if (auto* um = component<pluginUM>()) um->umOnGodnessUnlocked(gamemode_, score_);
  Request::unlockGodness(gamemode_, true);
  if (auto* audio = component<pluginAudio>()) audio->playEffect("jiesuo_shenmo");
  _playUnlockEffect();
}

void GameBaseScene::tryUnlockEnding() {
  if (!maxTile) return;
  auto row = jxUtils::tryUnlockEnding(gamemode_, maxTile->imgname());
  // An ending the player already owns is skipped; without this test a later call with the same top
  // tile would request the item again.
  if (!row || !CurUser || CurUser->hasItem(row->id())) return;
  Request::syncItems(nlohmann::json::array({{{"itemid", row->id()}, {"num", 1}}}));
}

void GameBaseScene::_playUnlockEffect() {
  const std::string file = jxUtils::unlockeffect();
  // The effect's name comes from a rule, so a package without that file stays silent here.
  if (!engine::FileUtils::getInstance()->isFileExist(file)) return;
  if (auto* audio = component<pluginAudio>()) audio->playEffect(file);
}

// --- the board and its detector ------------------------------------------------------

std::shared_ptr<qvGestures> GameBaseScene::addSwipeDetector(engine::Size size, engine::Vec2 ap, engine::Vec2 at,
                                                            std::function<void(const qv::QvEvent&)> onSwipe,
                                                            std::string& handle) {
  // Builds a touch area of the given size, hooks up the swipe callback and adds it to the scene.
  // The listener's handle goes out through the string reference, so the caller can remove the
  // listener later.
  auto ges = qvGestures::create(size);
  ges->setName("ges");
  ges->setAnchorPoint(ap);
  ges->setPosition(at);
  // Without an event component the callback is not hooked up and handle keeps its old value.
  if (auto* ev = ges->component<components::Event>())
    handle = ev->addEventListener(qvGestures::EvtOnSwipe, std::move(onSwipe));
  addChild(ges);
  return ges;
}

void GameBaseScene::addBoard(int rows, int cols, engine::Size cell, engine::Size border, float centreHeight,
                             float scale, const CellImage& cellImage) {
  uigrid = uiGrid::create(rows, cols, cell, border);
  uigrid->setName("uigrid");
  uigrid->setAnchorPoint(kvq::AP_CC);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // centreHeight is a share of the window's height: 0.5 puts the board's middle halfway up.
  uigrid->setPosition({win.width / 2, win.height * centreHeight});
  addChild(uigrid);
  // cellImage is captured by reference, so this depends on traverse finishing its callbacks before
  // it returns.
  uigrid->traverse([this, scale, &cellImage](int r, int c) {
    // An empty result leaves the cell without a background.
    if (auto image = cellImage(r, c)) {
      auto bg = qv::ui::newSprite(*image);
      bg->setScale(scale);
      bg->setName("cellbg");
      uigrid->addTile(bg, {r, c});
      // A negative order keeps the background behind the tiles that later share the cell.
      bg->setLocalZOrder(-1);
    }
  });
}

// --- heads-up ----------------------------------------------------------------------

void GameBaseScene::setupUIAround() { buildHud(gameSceneRules::HudVariant::Standard); }
void GameBaseScene::setupUIAroundHuanghou() { buildHud(gameSceneRules::HudVariant::Huanghou); }
void GameBaseScene::setupUIAroundYuyinger() { buildHud(gameSceneRules::HudVariant::Yuyinger); }
void GameBaseScene::setupUIAroundHuangzi() { buildHud(gameSceneRules::HudVariant::Huangzi); }
void GameBaseScene::setupUIAroundLG() { buildHud(gameSceneRules::HudVariant::LG); }
void GameBaseScene::setupUIAroundNewbie() { buildHud(gameSceneRules::HudVariant::Newbie); }

// Turns the variant into a plan and builds the parts it names. Without a board the strip is
// skipped, and the score panel with it, since the panel hangs on the strip. Input is switched on
// last, once the parts stand.
void GameBaseScene::buildHud(gameSceneRules::HudVariant variant) {
  const auto plan = gameSceneRules::hudPlan(variant);
  if (plan.progressBar && uigrid) _setupHudStrip(plan);
  if (plan.moveLine) _setupMovePanel();
  if (plan.itemBar || plan.settingsButton) _setupUIBottom_1(plan.itemBar);
  if (plan.switchesInputOn) _enableTouchOrSwipeEvents(true);
}

void GameBaseScene::_setupHudStrip(const gameSceneRules::HudPlan& plan) {
  // The strip above the board: the collection bar, or a plain line.
  auto collection = GameSceneLinks::charIllustrated(*this);
  engine::Node::Ptr strip;
  if (collection->doesSupportIllustrated()) strip = collection->createIllustratedProgressBar();
  // Covers both a collection without a progress bar and one that failed to make it, so the code
  // below has a strip in either case.
  if (!strip) {
    strip = engine::Node::create();
    strip->setContentSize({700, 2});
    qv::ui::addToAp(line(700, 2), strip.get(), kvq::AP_BL);
  }
  strip->setName("hudStrip");
  const engine::Size g = uigrid->getContentSize();
  // The board has its own anchor and position, so its top centre goes through world space into the
  // scene's space.
  const engine::Vec2 top = convertToNodeSpace(uigrid->convertToWorldSpace({g.width / 2, g.height}));
  strip->setAnchorPoint(kvq::AP_BC);
  // The strip is anchored at its bottom, so with the board's top at 800 and a gap of 20 its lower
  // edge lies at 820.
  strip->setPosition({top.x, top.y + plan.barAboveBoard});
  addChild(strip);
  for (const auto& scenery : plan.sceneries) {
    auto picture = qv::ui::newSprite(scenery);
    picture->setName(scenery);
    // The picture's lower left corner meets the strip's upper left one, so it rises from the
    // strip's left end.
    qv::ui::addToRelAp(picture, strip.get(), kvq::AP_BL, kvq::AP_TL);
    picture->setLocalZOrder(-1);
  }
  // Other panel kinds get no score labels here, and their strip stays put while an item is in use.
  if (plan.panel == gameSceneRules::HudPlan::Panel::Standard || plan.panel == gameSceneRules::HudPlan::Panel::Gold) {
    _setupScoreArea(strip.get(), plan.panel == gameSceneRules::HudPlan::Panel::Gold);
    _hideHudStripOnEvents(strip);
  }
}

void GameBaseScene::_setupMovePanel() {
  // The cold-palace move panel: the line is flipped, what stands on it is
  // not (it hangs on an upright holder of the line's size).
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  auto panel = engine::Node::create();
  panel->setName("movePanel");
  panel->setContentSize({visible.width * 0.8f, 8});
  panel->setAnchorPoint(kvq::AP_TC);
  panel->setPosition({win.width / 2, win.height * 0.85f});
  addChild(panel);
  auto xian = qv::ui::newScale9Sprite("xian", {visible.width * 0.8f, 8});
  xian->setName("xian");
  // Mirrored about its bottom anchor, the picture hangs down from that point. Placed at y 8 and 8
  // high, it covers the holder from 8 to 0 exactly, and x at 0.4 of the width is the middle of a
  // holder 0.8 wide.
  xian->setScaleY(-1);
  xian->setAnchorPoint(kvq::AP_BC);  // flipped: its bottom is now its top
  xian->setPosition({visible.width * 0.4f, 8});
  panel->addChild(xian);
  // The boxes stand on the ends of the line, the fan hangs below its middle.
  lblscore = addMoveBox(panel.get(), "lCurMove", kvq::AP_BL, kvq::AP_TL, "lblscore");
  lblbestscore = addMoveBox(panel.get(), "lBestMove", kvq::AP_BR, kvq::AP_TR, "lblbestscore");
  auto fan = qv::ui::newSprite("levelui/shan");
  fan->setName("shan");
  qv::ui::addToRelAp(fan, panel.get(), kvq::AP_TC, kvq::AP_BC);
  addFanCompanions(fan.get());
}

void GameBaseScene::_setupScoreArea(engine::Node* strip, bool gold) {
  auto frame = qv::ui::newScale9Sprite("levelui/biankuang", {268, 220});
  frame->setName("spScorePanel");
  frame->setContentSize({268, 220});
  qv::ui::addToRelAp(frame, strip, kvq::AP_BR, kvq::AP_TR, {0, 30});
  // On a strip wider than the collection bar the frame would reach the
  // screen's edge: it keeps a margin inside the visible area.
  const float overhang = frame->convertToWorldSpace({frame->getContentSize().width, 0}).x -
                         (engine::Director::getInstance()->getVisibleRect().getMaxX() - kScorePanelMargin);
  // With the visible edge at 750 the limit is 730, so a frame ending at 750 has an overhang of 20
  // and moves 20 to the left. The world distance is applied to a local position, which holds while
  // the strip is not scaled.
  if (overhang > 0) frame->setPositionX(frame->getPositionX() - overhang);
  // The score box fits inside the frame's rim.
  auto box = qv::ui::newSprite("levelmenu/fenshubiankuang");
  box->setName("spScore");
  const float room = frame->getContentSize().width - 2 * kScoreBoxInset;
  // The room is 268 less 8 on both sides, 252, so a box 280 wide is scaled by 0.9. A narrower one
  // keeps its size.
  if (box->getContentSize().width > room) box->setScale(room / box->getContentSize().width);
  qv::ui::addToRelAp(box, frame.get(), kvq::AP_TC, kvq::AP_TC, {0, -10});
  auto icon = qv::ui::newSprite(gold ? "levelui/yuanbao_big" : "levelui/icon_dangqianfenshu");
  icon->setName("iconScore");
  qv::ui::addToRelAp(icon, frame.get(), kvq::AP_CC, engine::Vec2{0.22f, 0.68f});
  auto caption = label(gold ? "获得元宝" : "当前分数", 24, kTextColor, kvq::FONT_YUES);
  qv::ui::addToRelAp(caption, frame.get(), kvq::AP_CC, engine::Vec2{0.62f, 0.82f});
  auto cur = label("", 30, kValueColor);
  cur->setName("lblscore");
  qv::ui::addToRelAp(cur, frame.get(), kvq::AP_CC, engine::Vec2{0.62f, 0.62f});
  // The frame owns the label; this plain pointer lets _setCurScore reach it.
  lblscore = cur.get();
  auto bestCaption = label("历史最高", 22, kTextColor);
  bestCaption->setName("spBestScore");
  qv::ui::addToRelAp(bestCaption, frame.get(), kvq::AP_CR, engine::Vec2{0.52f, 0.36f});
  auto best = label("", 22, kValueColor);
  best->setName("lblbestscore");
  qv::ui::addToRelAp(best, frame.get(), kvq::AP_CL, engine::Vec2{0.56f, 0.36f});
  lblbestscore = best.get();
  // The gold panel has no tip line, so neither the unlock tip nor the rank tip is attached there.
  if (gold) return;
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 22;
  style.color = {kTextColor.r, kTextColor.g, kTextColor.b};
  style.charSpacing = -2;
  auto tip = engine::ui::RichText::create("", style);
  tip->setName("lblTip");
  qv::ui::addToRelAp(tip, frame.get(), kvq::AP_CC, engine::Vec2{0.5f, 0.14f});
  lblTip = tip.get();
  // One label serves two tips: the next level to unlock goes first, and the rank takes the place
  // when there is none. An unset rank preference counts as off.
  if (unlockTip_ && unlockTip_->hasNextGuanka()) {
    unlockTip_->setUnlockGuankaTipLabel(lblTip);
  } else if (mPlayerSettings::isRankShowedInGame().value_or(false)) {
    // The display may be built before the enter transition has made the rank tip.
    if (!rankTip_) rankTip_ = GameSceneLinks::rankTip(*this);
    rankTip_->setRankTipLabel(lblTip);
  }
}

void GameBaseScene::_hideHudStripOnEvents(const engine::Node::Ptr& strip) {
  // The item's band comes down over the top of the screen while its use mode
  // runs: the strip with its panel rises out of its way, and back after.
  const float bottom = convertToWorldSpace({0, strip->getBoundingBoxWithChildren().getMinY()}).y;
  // Measured from the lowest point of the strip and its children to the top of the screen: with
  // the top at 1334 and that point at 1000, the strip rises 334 and is just out of sight.
  const float distance = engine::Director::getInstance()->getVisibleRect().getMaxY() - bottom;
  std::weak_ptr<engine::Node> weakStrip = strip;
  // Without an event component, or with the strip already above the screen, there is nothing to
  // listen for.
  if (!events_ || distance <= 0) return;
  // The name is pushed before its handle, the order in which onExit reads them back.
  sceneHandles_.push_back(kvq::EVT_DAOJU_HIDE);
  sceneHandles_.push_back(events_->addEventListener(kvq::EVT_DAOJU_HIDE, [weakStrip, distance](const qv::QvEvent&) {
    if (auto s = weakStrip.lock()) s->runAction(engine::MoveBy::create(0.4f, {0, distance}));
  }));
  sceneHandles_.push_back(kvq::EVT_DAOJU_SHOW);
  sceneHandles_.push_back(events_->addEventListener(kvq::EVT_DAOJU_SHOW, [weakStrip, distance](const qv::QvEvent&) {
    // Both moves are relative, so hide and show have to alternate; two hides in a row would lift
    // the strip twice as far and one show would not bring it back.
    if (auto s = weakStrip.lock()) s->runAction(engine::MoveBy::create(0.3f, {0, -distance}));
  }));
}

void GameBaseScene::_setupUIBottom_1(bool withItemBar) {
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  auto strip = engine::Node::create();
  strip->setName("hudBottom");
  strip->setContentSize({660, 154});
  strip->setAnchorPoint(kvq::AP_BC);
  // The visible area may not start at zero, so its origin is added to put the strip at the real
  // bottom edge.
  strip->setPosition({visible.origin.x + visible.size.width / 2, visible.origin.y});
  addChild(strip);
  qv::ui::addToRelAp(line(660, 1), strip.get(), kvq::AP_TL, kvq::AP_TL);
  if (withItemBar) _setupDaojus(strip.get());
  _setupBottomMenu(strip.get());
  // The bar can be placed only now, since its centre depends on the settings button's right edge
  // and on its own width. A display without an item bar skips this.
  if (itemBar_ && settingsButton_)
    itemBar_->setPositionX(gameSceneRules::itemBarCentreX(strip->getContentSize().width,
                                                          settingsButton_->getBoundingBox().getMaxX(),
                                                          itemBar_->getBoundingBox().size.width, kItemBarGap));
}

void GameBaseScene::wireDaojuButton(QVView& button) {
  auto* ev = button.component<components::Event>();
  if (!ev) return;
  // The listeners live in the button and the button lives in the scene, so a strong pointer here
  // would form a cycle that keeps both alive.
  std::weak_ptr<GameBaseScene> weak = std::static_pointer_cast<GameBaseScene>(shared_from_this());
  // This event alone carries its payload on; the other three just tell the scene which stage the
  // use has reached.
  ev->addEventListener(daojuEvents::kOnDaojuUsed, [weak](const qv::QvEvent& e) {
    if (auto self = weak.lock()) self->onDaojuReallyUsed(itemIdOf(e));
  });
  ev->addEventListener(daojuEvents::kAttemptToUseDaoju, [weak](const qv::QvEvent&) {
    if (auto self = weak.lock()) self->attemptToUseDaoju();
  });
  ev->addEventListener(daojuEvents::kOnDaojuClicked, [weak](const qv::QvEvent&) {
    if (auto self = weak.lock()) self->onDaojuClicked();
  });
  ev->addEventListener(daojuEvents::kOnDaojuCancelled, [weak](const qv::QvEvent&) {
    if (auto self = weak.lock()) self->onDaojuCancelled();
  });
}

void GameBaseScene::_setupDaojus(engine::Node* strip) {
  QVLayout::Items items = _itemBarButtons();
  // With no buttons itemBar_ is not set, which _setupUIBottom_1 reads as having no bar to centre.
  if (items.empty()) return;
  auto row = QVLayout::createWithItems(items, QVLayout::VerTop, 30);
  row->setName("itemBar");
  qv::ui::addToRelAp(row, strip, kvq::AP_CC, engine::Vec2{0.55f, 0.5f});
  itemBar_ = row.get();
  _hideItemBarOnEvents(row, strip);
}

QVLayout::Items GameBaseScene::_itemBarButtons() {
  QVLayout::Items items;
  // The god killer depends on the level's own configuration row, and the other members on what the
  // scene allows.
  const bool godKiller = gameSceneRules::hasGodKiller(confJson_);
  for (auto member : gameSceneRules::itemBarMembers(_getGameConfigDaojuAllowed(), godKiller)) {
    std::shared_ptr<QVView> button;
    switch (member) {
      case gameSceneRules::BarMember::Undo: button = createDaojuHM(); break;
      case gameSceneRules::BarMember::Delete:
        button = createDaojuHDH();
        // Kept by name as well, so that getUI("hdh") can find this button later.
        if (button) _uis["hdh"] = button;
        break;
      case gameSceneRules::BarMember::Swap: button = createDaojuJH(); break;
      case gameSceneRules::BarMember::GodKiller:
        if (auto node = GameSceneLinks::godKillerButton(*this)) items.push_back(node);
        // This continues the loop rather than leaving the switch, so the god killer skips the
        // event wiring below.
        continue;
    }
    // A create hook may give null, and that item is then left out of the bar.
    if (!button) continue;
    wireDaojuButton(*button);
    items.push_back(button);
  }
  return items;
}

void GameBaseScene::_hideItemBarOnEvents(const engine::Node::Ptr& row, engine::Node* strip) {
  const engine::Size rs = row->getContentSize();
  // The height of the row's top above the bottom of the world. With 120 the row moves 240 down, so
  // its top ends at -120. The later centring changes only x, so this height stays right.
  const float y = row->convertToWorldSpace({rs.width / 2, rs.height}).y;
  std::weak_ptr<engine::Node> weakRow = row;
  std::weak_ptr<engine::Node> weakStrip = strip->shared_from_this();
  if (!events_) return;
  sceneHandles_.push_back(kvq::EVT_DAOJU_HIDE);
  sceneHandles_.push_back(events_->addEventListener(kvq::EVT_DAOJU_HIDE, [weakRow, weakStrip, y](const qv::QvEvent&) {
    auto r = weakRow.lock();
    auto s = weakStrip.lock();
    if (!r || !s) return;
    // A button of the row's size takes its place and swallows touches, so taps there do not fall
    // through while the row is away.
    auto cover = qv::ui::newButtonForSize(r->getContentSize());
    cover->setPressedActionEnabled(false);
    cover->setSwallowTouches(true);
    cover->setPropagateTouchEvents(false);
    cover->setTag(kItemBarCoverTag);
    cover->setAnchorPoint(r->getAnchorPoint());
    // The position is copied before the move below starts, so the cover stays where the row stood.
    cover->setPosition(r->getPosition());
    s->addChild(cover, r->getLocalZOrder() + 1);
    r->runAction(engine::MoveBy::create(0.4f, {0, -2 * y}));
  }));
  sceneHandles_.push_back(kvq::EVT_DAOJU_SHOW);
  sceneHandles_.push_back(events_->addEventListener(kvq::EVT_DAOJU_SHOW, [weakRow, weakStrip, y](const qv::QvEvent&) {
    auto r = weakRow.lock();
    auto s = weakStrip.lock();
    if (!r || !s) return;
    // The tag lets this listener find the cover without sharing a pointer with the one that made
    // it.
    s->removeChildByTag(kItemBarCoverTag);
    r->runAction(engine::MoveBy::create(0.3f, {0, 2 * y}));
  }));
}

void GameBaseScene::_setupBottomMenu(engine::Node* strip) {
  std::weak_ptr<GameBaseScene> weak = std::static_pointer_cast<GameBaseScene>(shared_from_this());
  qv::ui::ButtonParams params;
  params.normal = kSettingsImage;
  params.plist = true;
  params.cb = [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    if (auto self = weak.lock()) self->_onShowLevelMenu();
  };
  auto button = qv::ui::newButton(params);
  button->setName("btnSettings");
  qv::ui::addToRelAp(button, strip, kvq::AP_CC, engine::Vec2{0.1f, 0.5f});
  // The strip owns the button; _setupUIBottom_1 uses this pointer to place the item bar beside it.
  settingsButton_ = button.get();
  const engine::Size bs = button->getContentSize();
  const float x = button->convertToWorldSpace({bs.width, bs.height / 2}).x;
  // The right edge plus one more width: with an edge at 120 and a width of 80, the button moves
  // 200 left and its right edge ends at -80, outside the screen.
  const float distance = x + bs.width;
  std::weak_ptr<engine::Node> weakButton = button;
  // Without an event component the button still works but does not move aside.
  if (!events_) return;
  sceneHandles_.push_back(kvq::EVT_DAOJU_HIDE);
  sceneHandles_.push_back(events_->addEventListener(kvq::EVT_DAOJU_HIDE, [weakButton, distance](const qv::QvEvent&) {
    if (auto b = weakButton.lock()) b->runAction(engine::MoveBy::create(0.4f, {-distance, 0}));
  }));
  sceneHandles_.push_back(kvq::EVT_DAOJU_SHOW);
  sceneHandles_.push_back(events_->addEventListener(kvq::EVT_DAOJU_SHOW, [weakButton, distance](const qv::QvEvent&) {
    // Comes back by the same distance, a little faster than it left, in 0.3 seconds against 0.4.
    if (auto b = weakButton.lock()) b->runAction(engine::MoveBy::create(0.3f, {distance, 0}));
  }));
}
