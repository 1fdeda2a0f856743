/*
 * Carries what the main scenes share: entry and exit, the rebuild of the screen, the buildings of
 * the map and the ways out of it. A rebuild runs in a fixed order, first the map, then the top
 * area, then the name index resultUi_, then the handlers that depend on that index. The index and
 * mainUi_ only borrow nodes of the current map, so they are good until the next rebuild. A tap on
 * an open character building goes through the pre-game dialog, while other destinations are
 * entered by name. The scroll position is kept outside the scene under the style's key, so a
 * rebuilt map can return to it.
 */
#include "app/views/scenes/meta/sMainBase.h"

#include "app/AppBase.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/mainNpcs.h"
#include "app/views/controls/mainTopMenus.h"
#include "app/views/controls/seasonParticles.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/uiBeforePlayNm.h"
#include "app/views/plugins/pluginEvent.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/meta/sMainChoosers.h"
#include "app/views/scenes/meta/sMainMap.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "app/views/scenes/meta/sMainScroll.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kGuidePlugin = "pluginMainSceneGuide";

// The configuration row of a level as the game options carry it.
nlohmann::json confRow(long long itemid) {
  // An id without a row gives a null json, not an error, and buildingConf tests for that.
  auto conf = ConfigManager::getInstance().getGuankaConfById(static_cast<int>(itemid));
  return conf ? conf->data() : nlohmann::json();
}

engine::ui::Widget* asWidget(engine::Node* node) { return dynamic_cast<engine::ui::Widget*>(node); }

// What a character building's tap carries: the newcomer's item row, else the
// player's level row of that building (its item row when there is none).
nlohmann::json buildingConf(const sMainCharBuilding& b) {
  nlohmann::json conf;
  if (b.mode == kvq::GAMEMODE_XINXIU) {
    conf = confRow(b.itemid());
  } else if (CurUser) {
    if (auto g = CurUser->getGuankaByItemid(b.itemid()); g && g->conf) conf = g->conf->data();
  }
  // Catches each miss above: no current user, no level for the building, or a level without its
  // conf.
  if (conf.is_null()) conf = confRow(b.itemid());
  return conf;
}

}  // namespace

// The result of find is dereferenced at once, so resolve must return a name that the style table
// holds.
sMainBase::sMainBase(const char* styleName) : sMainBase(*sMainStyles::find(sMainStyles::resolve(styleName))) {}

// Keeps the address of the style, not a copy, so the caller's style must outlive the scene.
sMainBase::sMainBase(const sMainStyle& own) : style_(&own) {
  defineClassMember("getButtonForGuide", this, &sMainBase::getButtonForGuide);
  defineClassMember("_tryRefreshUi", this, &sMainBase::_tryRefreshUi);
  // This makes the method callable by name. As _refreshUi is virtual, a call through this pointer
  // still reaches the override of a derived scene.
  defineClassMember("_refreshUi", this, &sMainBase::_refreshUi);
}

void sMainBase::afterCreate() {
  BaseScene::afterCreate();
  GlobalSwitch::setMem("WhichMain", std::string(style_->scene));
}

void sMainBase::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  // Components go in before the first refresh, because _refreshUi and the notice look for guide
  // members with hasMember, and anything defined later would be missed.
  addComponent(pluginUM::kName);
  if (qv::isComponentRegistered(kGuidePlugin)) addComponent(kGuidePlugin);
  addComponent(pluginEvent::kName);
  if (auto* events = component<pluginEvent>(pluginEvent::kName)) {
    std::weak_ptr<engine::Node> weak = shared_from_this();
    events->registerGlobal(kvq::EVT_REFRESH_SMAIN, [weak](const qv::QvEvent&) {
      auto self = std::static_pointer_cast<sMainBase>(weak.lock());
      if (!self) return;
      // During the guide the event is dropped, not queued: a rebuild would throw away the map
      // nodes that getButtonForGuide has handed out.
      if (self->isBusyNewbieGuide()) {
        qv::log::debug("sMainbase::EVT_REFRESH_SMAIN - in mainscene guide, ignore");
        return;
      }
      self->_refreshUi();
    });
  }
  _setupBackground();
  AudioHelper::playMusicIfNoPlaying(jxUtils::backgroundMusic("music/main"));
  _refreshUi();
  // Runs last, since the refresh may reopen a panel or begin the guide, and either of them holds
  // the notice back.
  _tryDisplaySystemNotice();
}

void sMainBase::onExit() {
  if (hParticle1) scheduler::unscheduleGlobal(hParticle1);
  // Zero stands for no scheduled particles, so a second exit does not unschedule the same handle
  // again.
  hParticle1 = 0;
  BaseScene::onExit();
}

void sMainBase::_styleEntrySteps() {
  qv::ui::addSpriteFrames(style_->sheet);
  if (engine::platform::isIOS()) pluginUM::umOnFirstTimeEnterGame("OnGameStart");
  enableTouchEffect();
}

void sMainBase::_placeBackground(engine::Node::Ptr background) {
  // Taking the old background away first lets this be called again without stacking them.
  if (bg_) bg_->removeFromParent();
  bg_ = std::move(background);
  bg_->setName("bg__");
  qv::ui::addToCenter(bg_, this);
  // Below the default order of 0, so the background stays behind the map whichever of them is
  // added first.
  bg_->setLocalZOrder(-1);
}

void sMainBase::_keepScrollPosition() { _saveScrollViewPosition(sv_.get(), style_->scrollKey); }

bool sMainBase::isBusyNewbieGuide() {
  // Without such a member no guide is attached, which counts as not busy; the test also keeps call
  // from being used on an undefined name.
  if (!hasMember("isBusyNewbieGuide")) return false;
  return call<bool>("isBusyNewbieGuide");
}

void sMainBase::_tryRefreshUi() {
  if (!isBusyNewbieGuide()) _refreshUi();
}

void sMainBase::_setupTopMenus() {
  if (uitop_) uitop_->removeFromParent();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // The height is the same one that buildMap takes off its view, so the top area and the scrolling
  // map meet without overlapping.
  uitop_ = qv::ui::newLayer({visible.width, _getTopAreaHeight()});
  uitop_->setName("uitop");
  qv::ui::addToRelAp(uitop_, this, kvq::AP_TL, kvq::AP_TL);
  mainTopMenus::_setupTopMenus(*this);
  // The particles hang on uitop_, so they have to be set up again each time that layer is
  // replaced.
  _setupParticles();
}

void sMainBase::_setupParticles() { seasonParticles::_setupParticles(uitop_.get(), hParticle1); }

void sMainBase::_makeNpcAlive(const std::vector<engine::Node*>& npcs) { mainNpcs::_makeNpcAlive(npcs); }

// Rebuilds the whole screen and may be called at any time after entry. The scroll position is not
// saved here, so the new map goes to the position last kept, not necessarily to where the player
// has just scrolled.
void sMainBase::_refreshUi() {
  _setupMainUi();
  _setupTopMenus();
  // Up to here the index still names nodes of the removed map; it is emptied so that no old entry
  // survives next to the new ones.
  resultUi_ = {};
  qv::utils::parseNode(mainUi_, resultUi_);
  _makeNpcAlive(resultUi_.all("btnNpc"));
  bindBuildings();
  // A chooser that was open before the rebuild is shown again. The false says that no tap caused
  // it, unlike the true passed by the building handlers.
  if (sMainPanels::isOpen(sMainPanels::kDisplayLenggong)) onDisplayLenggong(false);
  if (sMainPanels::isOpen(sMainPanels::kDisplayGameWkNormal)) onDisplayGameWkNormal(false);
  if (sMainPanels::isOpen(sMainPanels::kDisplayGameWkSkill)) onDisplayGameWkSkill(false);
  // Comes after the choosers, so the guide does not begin while one of them is showing.
  if (!sMainPanels::anyShowing() && hasMember("tryBeginGuide")) call<void>("tryBeginGuide");
}

void sMainBase::_tryDisplaySystemNotice() {
  if (isBusyNewbieGuide()) return;
  if (sMainPanels::anyShowing()) return;
  // A player who has checked in today gets the notice dialog; anyone else is offered the check-in,
  // which needs the network. The network test below therefore does not hold back the notice.
  if (mCheckInRecord::getInstance().hasCheckedInToday()) {
    quenlo::showNoticeDialog(false);
    return;
  }
  if (!uifunc::isNetworkAvailable()) return;
  if (!views::isRegistered("uiCheckins") || !getApp()) {
    qv::log::info("sMainBase - no check-in dialog in this build");
    return;
  }
  auto dialog = getApp()->createView("uiCheckins");
  qv::ui::addToCenter(dialog, this);
}

// ---- the map ------------------------------------------------------------

void sMainBase::buildMap() {
  if (sv_) sv_->removeFromParent();
  sv_.reset();
  mainUi_ = nullptr;
  engine::Node::Ptr map = sMainMap::rootOrSquare(style_->layout, {800, 3850});
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // The view is the screen without the top area: a screen 1136 high with a top area of 136 leaves
  // 1000.
  const engine::Size view{visible.width, visible.height - _getTopAreaHeight()};
  sv_ = engine::ui::ScrollView::create();
  sv_->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
  sv_->setContentSize(view);
  sv_->setInnerContainerSize(map->getContentSize());
  sv_->setClippingEnabled(true);
  sv_->setScrollBarEnabled(false);
  sv_->setCascadeColorEnabled(true);
  sv_->setCascadeOpacityEnabled(true);
  sv_->setName("sv");
  map->setAnchorPoint(kvq::AP_BC);
  // Centres the map on the view. A map 800 wide in a view 640 wide hangs over by 80 on each side,
  // and the clipping cuts that off.
  map->setPosition(view.width / 2, 0);
  sv_->addChildToInner(map);
  qv::ui::addToRelAp(sv_, this, kvq::AP_BC, kvq::AP_BC);
  sv_->jumpToTop();
  // Overrides the jump to the top only when a position was kept under this style's key.
  if (const auto kept = sMainScroll::restore(GlobalSwitch::getMem(style_->scrollKey), view, map->getContentSize()))
    sv_->setInnerContainerPosition(*kept);
  mainUi_ = map.get();
}

// ---- buildings ----------------------------------------------------------

void sMainBase::bindBuildings() {
  bindSpecials({{"btnMyhome", [](sMainBase& s) { s.onEnterMyHome(); }},
                {"btnShenmota", [](sMainBase& s) { s.onEnterShenmota(); }},
                {"btnWeekyNormal", [](sMainBase& s) { s.onDisplayGameWkNormal(true); }},
                {"btnWeekySkill", [](sMainBase& s) { s.onDisplayGameWkSkill(true); }}});
  const auto plan = sMainBuildings::plan(CurUser.get());
  // Locked buildings lose their frame in this loop, which is why the index is read again at the
  // end.
  for (const auto& state : plan.buildings) bindCharBuilding(state, plan.newcomerPulses);
  bindSpecials({{"btnLenggong", [](sMainBase& s) { s.onDisplayLenggong(true); }},
                {"btnShenmo", [](sMainBase& s) { s.onEnterShenmo(); }},
                {"btnGongzhudian", [](sMainBase& s) { s.onEnterGongzhudian(); }}});

  // A locked building's frame went with everything in it: read the map again
  // so the names point only at nodes still on it.
  resultUi_ = {};
  qv::utils::parseNode(mainUi_, resultUi_);
}

void sMainBase::bindSpecials(std::initializer_list<SpecialTap> taps) {
  std::weak_ptr<engine::Node> weak = shared_from_this();
  for (const auto& [name, step] : taps) {
    auto* w = asWidget(resultUi_.get(name));
    if (!w) {
      qv::log::warn("sMainBase - building missing from the map", name);
      continue;
    }
    // The step is copied into the handler, because the elements of the initializer list are gone
    // when this call returns.
    qv::ui::bindbuttonhandler(
        w, [weak, fn = step](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
          if (auto s = std::static_pointer_cast<sMainBase>(weak.lock())) fn(*s);
        });
  }
}

void sMainBase::bindCharBuilding(const sMainBuildings::State& state, bool newcomerPulses) {
  const sMainCharBuilding& b = *state.building;
  engine::Node* frame = resultUi_.get(b.frame);
  if (!frame) {
    qv::log::warn("sMainBase - building missing from the map", b.frame);
    return;
  }
  const nlohmann::json conf = buildingConf(b);
  // A locked building gets its plate and nothing more; returning here keeps the play handlers from
  // being bound to a frame that has been removed.
  if (state.locked) {
    _lock(frame, conf);
    return;
  }
  std::weak_ptr<engine::Node> weak = shared_from_this();
  // b refers to the building record itself and not to the plan, which ends with bindBuildings, so
  // that record must live as long as the handlers. The userdata has to arrive as nlohmann::json,
  // or any_cast throws.
  auto tap = [weak, &b](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any& userdata) {
    if (auto s = std::static_pointer_cast<sMainBase>(weak.lock()))
      s->onEnterBuilding(b, std::any_cast<nlohmann::json>(userdata));
  };
  // The whole frame and the drawn button share one handler, so a tap beside the button but inside
  // the frame also enters the building.
  if (auto* under = _replaceBorder(frame)) qv::ui::bindbuttonhandler(under, tap, conf);
  if (auto* button = asWidget(resultUi_.get(b.button))) qv::ui::bindbuttonhandler(button, tap, conf);
  if (b.mode == kvq::GAMEMODE_XINXIU && newcomerPulses) {
    if (auto* button = resultUi_.get(b.button)) {
      // Each growth by 1.05 is undone by 1 / 1.05, so the button returns to its own size. Two
      // pulses of one second and a rest of one second make a cycle of three.
      button->runAction(engine::RepeatForever::create(
          engine::Sequence::create({engine::ScaleBy::create(0.5f, 1.05f), engine::ScaleBy::create(0.5f, 1 / 1.05f),
                                    engine::ScaleBy::create(0.5f, 1.05f), engine::ScaleBy::create(0.5f, 1 / 1.05f),
                                    engine::DelayTime::create(1.f)})));
    }
  }
}

// Puts a plate in the frame's place, with the same parent, anchor and position, whose tap reports
// the lock. The frame is removed for good, so an unlocked building comes back only with a rebuilt
// map.
void sMainBase::_lock(engine::Node* frame, const nlohmann::json& conf) {
  engine::Node* parent = frame->getParent();
  if (!parent) return;
  std::weak_ptr<engine::Node> weak = shared_from_this();
  qv::ui::ButtonParams p;
  p.normal = "weijiesuo_all";
  p.cb = [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any& userdata) {
    if (auto s = std::static_pointer_cast<sMainBase>(weak.lock()))
      s->onShowLockedInfo(std::any_cast<nlohmann::json>(userdata));
  };
  p.userdata = conf;
  auto plate = qv::ui::newButton(p);
  plate->setName("weijiesuo_all");
  // Without its art the plate's square takes the frame's size, so the map
  // still shows where the locked building stands.
  if (auto* square = plate->getChildByName(qv::ui::kMissingFaceName)) {
    const engine::Size size = frame->getContentSize();
    plate->setContentSize(size);
    square->setContentSize(size);
    square->setPosition(size.width / 2, size.height / 2);
    if (auto* label = square->getChildByName("__missing_image")) label->setPosition(size.width / 2, size.height / 2);
  }
  plate->setAnchorPoint(frame->getAnchorPoint());
  plate->setPosition(frame->getPosition());
  parent->addChild(plate);
  // Done last, because the parent may hold the only reference to the frame, and its size, anchor
  // and position are read above.
  frame->removeFromParent();
}

// Adds a button of the frame's size beneath the frame's other children, so the drawn button on top
// keeps its own taps. The frame owns it, and the returned pointer is good only as long as the
// frame is.
engine::ui::Widget* sMainBase::_replaceBorder(engine::Node* frame) {
  auto button = qv::ui::newButtonForSize(frame->getContentSize());
  qv::ui::addToCenter(button, frame);
  button->setLocalZOrder(-1);
  return button.get();
}

void sMainBase::onEnterBuilding(const sMainCharBuilding& building, const nlohmann::json& conf) {
  if (building.mode == kvq::GAMEMODE_XINXIU) pluginUM::umOnFirstTimeEnterGame("OnClickXinxiu");
  _onPlay(sMainBuildings::gameOptions(building, conf, false));
}

void sMainBase::_onPlay(nlohmann::json options) {
  // Written before the options are copied into the dialog and its callback, so both see the same
  // guide state.
  options["isInGuide"] = isBusyNewbieGuide();
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  auto dialog = uiBeforePlayNm::create(options);
  qv::ui::addToCenter(dialog, scene);
  std::weak_ptr<engine::Node> weak = shared_from_this();
  dialog->setCallback([weak, options] {
    auto self = std::static_pointer_cast<sMainBase>(weak.lock());
    if (!self) return;
    // The music stops in the callback and not when the dialog opens, so it plays on if the dialog
    // goes away without calling back.
    AudioHelper::stopMusic();
    self->enterByName(options.value("scenename", std::string()), options, false);
  });
  dialog->show();
  preGame_ = dialog;
}

void sMainBase::onShowLockedInfo(const nlohmann::json& conf) {
  // Saved before the check below, so the position is kept even when there is no dialog to show.
  _saveScrollViewPosition(sv_.get(), style_->scrollKey);
  if (!views::isRegistered("uiLockedNm") || !getApp()) {
    qv::log::info("sMainBase - no locked-level dialog in this build", conf);
    return;
  }
  auto dialog = getApp()->createView("uiLockedNm", nlohmann::json{{"conf", conf}});
  if (auto* scene = engine::Director::getInstance()->getRunningScene()) qv::ui::addToCenter(dialog, scene);
  // The dialog is known only by its registered name, so show is looked up before it is called.
  if (dialog->hasMember("show")) dialog->call<void>("show");
}

void sMainBase::onDisplayLenggong(bool tapped) { sMainChoosers::displayLenggong(*this, tapped); }
void sMainBase::onDisplayGameWkNormal(bool tapped) { sMainChoosers::displayGameWkNormal(*this, tapped); }
void sMainBase::onDisplayGameWkSkill(bool tapped) { sMainChoosers::displayGameWkSkill(*this, tapped); }

void sMainBase::enterByName(const std::string& name, const nlohmann::json& options, bool push) {
  // An unknown screen is logged and the scene stays as it is, so a button may name a screen that
  // this build does not have.
  if (!views::isRegistered(name) || !getApp()) {
    qv::log::info("sMainBase - no such screen in this build", name);
    return;
  }
  if (push)
    getApp()->pushSceneWithOptions(name, options);
  else
    getApp()->enterSceneWithOptions(name, options);
}

void sMainBase::onEnterMyHome() { enterByName("sHuanzhuang", nlohmann::json::object(), false); }
void sMainBase::onEnterShenmota() { enterByName("sMoshenTower", nlohmann::json::object(), false); }
void sMainBase::onEnterShenmo() { enterByName("sGodness", nlohmann::json::object(), true); }
void sMainBase::onEnterGongzhudian() { enterByName("sGongzhudian", nlohmann::json::object(), true); }

// Finds the button for a guide step and scrolls the map to bring it into place. It returns null
// for an unknown key, before a map is built, or when the map lacks the node. The pointer is
// borrowed and ends with the next rebuild.
engine::Node* sMainBase::getButtonForGuide(const std::string& key) {
  const auto name = sMainBuildings::buttonForGuide(key);
  if (!name || !sv_) return nullptr;
  engine::Node* node = resultUi_.get(*name);
  if (!node) return nullptr;
  const float b = qv::ui::worldPositionAt(node, kvq::AP_BC).y;
  const float V = engine::Director::getInstance()->getVisibleSize().height;
  const float dy = sMainBuildings::guideScroll(b, node->getContentSize().height, V, _getTopAreaHeight());
  if (dy != 0.f) {
    const engine::Vec2 p = sv_->getInnerContainerPosition();
    // Moving the inner container moves the node by the same amount: with dy of 120 a container at
    // -500 goes to -380 and the button rises by 120. The horizontal position stays.
    sv_->setInnerContainerPosition({p.x, p.y + dy});
  }
  return node;
}
