/*
 * Takes the game from launch to its first main scene. After the splash pictures on Android, or at
 * once elsewhere, _tryEnterGame installs the local request handler, registers the player and, if a
 * login is required, waits a limited time for it. onLoad then runs the numbered steps as one
 * action sequence, and onPlay enters the chosen main scene. The splash, login and enter timers are
 * global and do not end with the scene, so their callbacks hold weak pointers and their handles
 * must be cancelled.
 */
#include "app/views/scenes/meta/sLoadGame.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/gameMain.h"
#include "app/libs/netchecker/netchecker.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/mAchievements.h"
#include "app/model/player/mPlayer.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/model/services/mOfflineSync.h"
#include "app/net/Request.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/newVersionTip.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/meta/sLoadGameSteps.h"
#include "app/views/scenes/meta/sMainMap.h"
#include "app/views/scenes/meta/sMainStyles.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/draw/DrawNode.h"
#include "engine/native/AppActivity.h"
#include "engine/native/JavaBridge.h"

QV_REGISTER_VIEW(sLoadGame)

namespace {

// Holds the replacement set through setLogin; while it is empty, login() uses the game's own
// functions. As a static inside a function it is created on first use, whatever the order of other
// static objects.
std::optional<sLoadGame::Login>& loginOverride() {
  static std::optional<sLoadGame::Login> login;
  return login;
}

sLoadGame::Login gameLogin() {
  sLoadGame::Login l;
  l.needToLogin = [] { return quenlo::needToLogin(); };
  l.loginSync = [](std::function<void()> ok, std::function<void()> fail) {
    quenlo::loginSync("", std::move(ok), std::move(fail));
  };
  l.init = [] { quenlo::init(); };
  l.watchForRelogin = [] { mOfflineSync::watchForRelogin(); };
  return l;
}

// Asked anew by _tryEnterGame and goOnAfterLogin, so a replacement set in between takes effect at
// the second call. The reference should not be kept, because setLogin can replace what it refers
// to.
const sLoadGame::Login& login() {
  static const sLoadGame::Login game = gameLogin();
  return loginOverride() ? *loginOverride() : game;
}

constexpr int kTopZ = 10000;

}  // namespace

// Passing an empty optional brings the game's own login back.
void sLoadGame::setLogin(std::optional<Login> login) { loginOverride() = std::move(login); }

sLoadGame::sLoadGame() = default;

// Covers a scene destroyed without onExit. It is also the only place that cancels enterTimer_,
// which onExit leaves running.
sLoadGame::~sLoadGame() {
  scheduler::unscheduleGlobal(h);
  scheduler::unscheduleGlobal(loginTimer_);
  scheduler::unscheduleGlobal(enterTimer_);
}

// Works only once a shared_ptr owns the scene, so it must not be called from the constructor.
std::weak_ptr<sLoadGame> sLoadGame::weakSelf() { return std::static_pointer_cast<sLoadGame>(shared_from_this()); }

std::vector<std::string> sLoadGame::audiosToPreload(bool newlyInstalled) {
  // A new install preloads a single clip, a returning player the fourteen below.
  if (newlyInstalled) return {"yindao_xinxiugong"};
  return {"yindao_jingrengong", "yindao_yangxindian", "yindao_biantainan", "yindao_lenggong", "intro_meizhuang",
          "intro_anlingrong",   "intro_huafei",       "intro_huanghou",    "intro_huangzi",   "intro_wenyuan",
          "intro_xinxiu",       "intro_yelanyi",      "intro_yuyinger",    "intro_davuduzi"};
}

void sLoadGame::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  addComponent(pluginUM::kName);
  // These three are switched off on each entry, so step 7 initialises the achievements only if
  // something has switched them on again in the meantime.
  mPlayerSettings::enableForum(false);
  mPlayerSettings::enableOldEnding(false);
  mPlayerSettings::enableAchievement(false);
  // The switch is set before setupUi because _tryEnterGame reports "OnClickEnterGame" without
  // asking whether the install is new.
  if (mPlayer::isNewlyInstalled()) {
    pluginUM::enableOnEnterGameStat(true);
    pluginUM::umOnFirstTimeEnterGame("OnGameStart");
  } else {
    pluginUM::enableOnEnterGameStat(false);
  }
  setupUi();
}

void sLoadGame::onExit() {
  scheduler::unscheduleGlobal(h);
  scheduler::unscheduleGlobal(loginTimer_);
  h = loginTimer_ = 0;
  QVView::onExit();
}

void sLoadGame::setupUi() {
  const bool android = engine::platform::isAndroid();
  if (android) removeAndroidLaunchImage();

  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  qv::ui::addToCenter(qv::ui::newSpriteFill("pattern_sajinxuanzhi_bai", visible.width, visible.height), this);
  engine::Node::Ptr backdrop = sMainMap::rootOrSquare("lLoadGame", {720, 1280});
  qv::ui::addToCenter(backdrop, this);

  qv::ui::LabelParams p;
  p.text = "正在加载";
  p.font = kvq::FONT_YUES;
  p.size = 30;
  lblInfo_ = qv::ui::newTTFLabel(p);
  lblInfo_->setName("lblInfo");
  qv::ui::addToRelAp(lblInfo_, this, kvq::AP_TC, engine::Vec2{0.5f, 0.35f});

  // Both ways lead to _tryEnterGame; on Android it is called once the pictures have run out.
  if (android)
    _showSplashes();
  else
    _tryEnterGame();
}

void sLoadGame::removeAndroidLaunchImage() {
  namespace native = engine::native;
  if (!native::JavaBridge::callStaticMethod(std::string(native::appactivity::kClassPath), "removeLaunchImage", {},
                                            "()V"))
    qv::log::debug("sLoadGame - removeLaunchImage not answered");
}

// Shows the next splash picture and tells whether there was one. The first missing number ends the
// series, so with splash_1 and splash_2 present a splash_4 is never reached. The picture before is
// removed first, even when no other follows.
bool sLoadGame::_co_showSplashes() {
  if (splash_) {
    splash_->removeFromParent();
    splash_.reset();
  }
  const std::string file = fmt::format("splash_{}.png", splashNext_);
  auto* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(file)) return false;
  engine::Node::Ptr sprite = engine::Sprite::create(files->fullPathForFilename(file));
  if (!sprite) sprite = qv::ui::newSprite(file);
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Size own = sprite->getContentSize();
  // Each axis is scaled on its own, so the picture fills the screen but is stretched if the
  // proportions differ: 720x1280 on 1080x1920 gives 1.5 for both. The size check avoids dividing
  // by zero.
  if (own.width > 0 && own.height > 0) sprite->setScale(visible.width / own.width, visible.height / own.height);
  sprite->setName("splash");
  qv::ui::btnExtends(sprite);
  addChild(sprite, kTopZ);
  sprite->setPosition(visible.width / 2, visible.height / 2);
  splash_ = sprite;
  ++splashNext_;
  return true;
}

void sLoadGame::_showSplashes() {
  // The first picture appears at once and the timer brings the others a second apart: two pictures
  // show at 0 and 1 second, and loading starts at 2. Without any picture the scene still waits for
  // the first tick.
  _co_showSplashes();
  auto weak = weakSelf();
  h = scheduler::scheduleGlobal(
      [weak](float) {
        auto self = weak.lock();
        if (!self) return;
        if (self->_co_showSplashes()) return;
        // Stopped before going on, or each further tick would try to enter the game again.
        scheduler::unscheduleGlobal(self->h);
        self->h = 0;
        self->_onAndroidLaunchImageRemoved();
      },
      1.f);
}

void sLoadGame::_onAndroidLaunchImageRemoved() { _tryEnterGame(); }

void sLoadGame::_tryEnterGame() {
  pluginUM::umOnFirstTimeEnterGame("OnClickEnterGame");
  // The handler must be in place before register_or_login, which is the first request made here.
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
  // Captured by reference and read right after the call, so this relies on a handler that answers
  // before it returns. A handler answering later would need another way to continue.
  bool registered = false;
  Request::register_or_login(
      [&registered](const Request::Response&) { registered = true; },
      [](const Request::Response& r) { qv::log::error("sLoadGame - register_or_login failed", r); });
  if (!registered) return;

  const Login& l = login();
  if (l.needToLogin && l.needToLogin()) {
    // Set before loginSync because the answer may come during that call, and goOnAfterLogin
    // ignores answers while nobody waits. In that case the flag is false again below and no timer
    // is started.
    waitingForLogin_ = true;
    auto weak = weakSelf();
    l.loginSync(
        [weak] {
          if (auto self = weak.lock()) self->goOnAfterLogin(true);
        },
        [weak] {
          if (auto self = weak.lock()) self->goOnAfterLogin(false);
        });
    if (waitingForLogin_) {
      // Ends the wait as a failed login, so a login that never answers cannot hold the player on
      // this screen.
      loginTimer_ = scheduler::performWithDelayGlobal(
          [weak] {
            if (auto self = weak.lock()) {
              self->loginTimer_ = 0;
              qv::log::warn("sLoadGame - the required login did not answer; going on without it");
              self->goOnAfterLogin(false);
            }
          },
          sLoadGameSteps::kLoginWait);
    }
    return;
  }
  // Reached only when no login is required; the other way starts watchForRelogin in goOnAfterLogin
  // instead of calling init.
  if (l.init) l.init();
  onEnterGame();
}

// Called by the login's success, its failure or the timeout; the first clears waitingForLogin_ and
// wins. Loading goes on in each case, and the relogin watch is started even after a successful
// login.
void sLoadGame::goOnAfterLogin(bool loggedIn) {
  if (!waitingForLogin_) return;  // a late answer: the scene went on already
  waitingForLogin_ = false;
  scheduler::unscheduleGlobal(loginTimer_);
  loginTimer_ = 0;
  if (!loggedIn) qv::log::warn("sLoadGame - required login failed; the relogin watch takes over");
  const Login& l = login();
  if (l.watchForRelogin) l.watchForRelogin();
  onEnterGame();
}

void sLoadGame::onEnterGame() {
  if (lblInfo_) lblInfo_->setString("正在加载..");
  onLoad();
}

void sLoadGame::onLoad() {
  // A failure to dress the figure is logged and must not stop the loading.
  try {
    gameMain::equipDefaultClothes();
  } catch (const std::exception& e) {
    qv::log::error("sLoadGame - default clothes", e.what());
  }
  // The sequence is step 1, gap, step 2, gap and so on, with onPlay after the last gap. The pauses
  // let frames be drawn between the steps, so the label can show the progress; one loop over all
  // the steps would freeze the screen until the end.
  std::vector<engine::FiniteTimeActionPtr> steps;
  auto weak = weakSelf();
  for (int step = 1; step <= sLoadGameSteps::kCount; ++step) {
    steps.push_back(engine::CallFunc::create([weak, step] {
      if (auto self = weak.lock()) self->runStep(step);
    }));
    steps.push_back(engine::DelayTime::create(sLoadGameSteps::kGap));
  }
  steps.push_back(engine::CallFunc::create([weak] {
    if (auto self = weak.lock()) self->onPlay();
  }));
  runAction(engine::Sequence::create(steps));
}

void sLoadGame::runStep(int step) {
  stepsRun_ = step;
  // The order matters: the effect extension is set before step 2 preloads the audio. A number
  // without a case, such as 6, does no work but can still move the progress below.
  switch (step) {
    case 1: GlobalSwitch::set(kvq::KEFFECT_EXT, engine::platform::isAndroid() ? "aac" : "m4a"); break;
    case 2:
      addComponent(pluginAudio::kName);
      _preloadAudios();
      break;
    case 3:
      Request::addGuankas({}, [](const Request::Response& r) { qv::log::error("sLoadGame - addGuankas failed", r); });
      break;
    case 4:
      newVersionTip::showIfAny();
      Request::unlockGamemode(14, true, {},
                              [](const Request::Response& r) { qv::log::error("sLoadGame - unlock 14 failed", r); });
      AudioHelper::init();
      // Both switches count as on when they have never been set, so a new player hears music and
      // effects.
      AudioHelper::enableMusic(GlobalSwitch::getBool("music_is_on", true));
      AudioHelper::enableEffect(GlobalSwitch::getBool("effect_is_on", true));
      break;
    case 5:
      for (const char* sheet : {"spsheet/shouye", "spsheet/shouye2", "spsheet/wkSelect"})
        qv::ui::addSpriteFrames(sheet);
      for (const auto& image : uifunc::getLevelUiImageList()) qv::ui::loadImage(image);
      break;
    case 7:
      if (mPlayerSettings::isAchievementEnabled()) mAchievements::init();
      netchecker::init();
      break;
    default: break;
  }
  // Not every step has to have a progress entry. The random part between 0 and spread makes the
  // shown percentage vary from run to run. tenths is dereferenced unchecked, so it must know each
  // step that progress knows.
  if (const auto p = sLoadGameSteps::progress(step))
    _updateLoadingProgress(*sLoadGameSteps::tenths(step, engine::random::uniformInt(0, p->spread)));
}

void sLoadGame::_updateLoadingProgress(int tenths) {
  // The value comes in tenths of the whole: 7 is shown as 70%.
  if (lblInfo_) lblInfo_->setString(fmt::sprintf("加载%d%%", tenths * 10));
}

void sLoadGame::onPlay() {
  auto weak = weakSelf();
  // Waits one more gap before the change of scene. entered_ is set before entering, so a second
  // timer, should onPlay run twice, finds it set and returns. The main scene is chosen only when
  // the timer fires.
  enterTimer_ = scheduler::performWithDelayGlobal(
      [weak] {
        auto self = weak.lock();
        if (!self || self->entered_) return;
        self->enterTimer_ = 0;
        self->entered_ = true;
        const std::string name = sMainStyles::chosen();
        if (AppBase* app = self->getApp()) {
          app->enterSceneWithOptionsDirectly(name);
        } else {
          qv::log::error("sLoadGame - no application to enter the main scene", name);
        }
      },
      sLoadGameSteps::kGap);
}

void sLoadGame::_preloadAudios() {
  // Step 2 adds this component just before calling; without it nothing is preloaded and the
  // loading simply goes on.
  auto* audio = component<pluginAudio>(pluginAudio::kName);
  if (!audio) return;
  for (const auto& name : audiosToPreload(mPlayer::isNewlyInstalled())) audio->preloadEffect(name);
  audio->preloadMusic("main");
}

void sLoadGame::_setupBorder() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  auto border = engine::DrawNode::create(4);
  border->drawRect({visible.width * 0.1f, visible.height * 0.05f}, {visible.width * 0.9f, visible.height * 0.95f},
                   {0, 0, 0, 255});
  addChild(border);
}
