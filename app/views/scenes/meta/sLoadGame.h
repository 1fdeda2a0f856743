#pragma once
// The loading scene: the first scene on Android and in the simulator (the
// Mac desktop). It shows the splash images one second each (Android), sets
// the local request handler, registers or resumes the player, logs in to the
// publisher's SDK without its login screen (waiting only when the SDK says a
// login is required), puts on the default clothes, runs the nine paced load
// steps under "加载%d%%" and enters the chosen main scene directly.
//
// A required login that fails, or gives no answer within
// sLoadGameSteps::kLoginWait seconds, does not hold the scene: it starts the
// relogin watch and goes on as on the background road (an answer that comes
// later only records the login). Platforms other than Android take the
// simulator's road (no launch image, no splashes).
//
// The backdrop is the layout "lLoadGame"; without it the scene shows the
// labelled square of its size. Nothing on the screen acts on a tap.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/QVView.h"
#include "app/utilities/scheduler.h"
#include "engine/Label.h"

class sLoadGame : public QVView {
 public:
  // The publisher SDK's login roads; the game's own go through quenlo and
  // the relogin watch, tests hand in their own.
  struct Login {
    std::function<bool()> needToLogin;
    std::function<void(std::function<void()> onOk, std::function<void()> onFail)> loginSync;
    std::function<void()> init;
    std::function<void()> watchForRelogin;
  };
  static void setLogin(std::optional<Login> login);

  sLoadGame();
  ~sLoadGame() override;

  void onEnterTransitionDidFinish() override;
  void onExit() override;

  void setupUi();
  void removeAndroidLaunchImage();
  void _showSplashes();
  // One advance of the splash sequence; false when it has ended.
  bool _co_showSplashes();
  void _onAndroidLaunchImageRemoved();
  void _tryEnterGame();
  void onEnterGame();
  void onLoad();
  void _updateLoadingProgress(int tenths);
  void onPlay();
  void _preloadAudios();
  void _setupBorder();

  // Read by tests and the debug tools.
  engine::Label* lblInfo() const { return lblInfo_.get(); }
  engine::Node* splashOnScreen() const { return splash_.get(); }
  int nextSplash() const { return splashNext_; }
  int stepsRun() const { return stepsRun_; }
  bool waitingForLogin() const { return waitingForLogin_; }
  // The sounds preloaded at load step 2, in order.
  static std::vector<std::string> audiosToPreload(bool newlyInstalled);

 private:
  void runStep(int step);
  void goOnAfterLogin(bool loggedIn);
  std::weak_ptr<sLoadGame> weakSelf();

  std::shared_ptr<engine::Label> lblInfo_;
  scheduler::Handle h = 0;
  scheduler::Handle loginTimer_ = 0;
  scheduler::Handle enterTimer_ = 0;
  int splashNext_ = 1;
  engine::Node::Ptr splash_;
  int stepsRun_ = 0;
  bool waitingForLogin_ = false;
  bool entered_ = false;
};
