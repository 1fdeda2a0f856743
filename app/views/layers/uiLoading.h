#pragma once
// The loading layer laid over the running scene while the next scene's
// images, sprite sheets, voices and music are loaded, with a percentage over
// a lantern. When its real loads and a short fake ticker have both finished
// it reports completion once (cbOnDone); the factory's callback then replaces
// the running scene and the layer goes with it.
//
// The layer never removes itself. Every image and sheet load reports (the
// texture cache answers every asynchronous request, missing files included),
// so a missing file never holds the screen; a missing sound is logged by the
// audio plug-in and skipped.
//
// uiLoadingMain (both main-screen styles) and uiLoadingGameNM0 .. NM14 (one
// per game mode, no mode 8) differ only in what they load
// (_getResourcesToLoad); the game classes read the level row options.conf.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "engine/Label.h"

// What a loading layer loads: images and sheets by name without extension
// (loaded asynchronously and counted), effects by short sound name, music as
// "music/NAME".
struct LoadingResources {
  std::vector<std::string> png;
  std::vector<std::string> plist;
  std::vector<std::string> effect;
  std::vector<std::string> music;
};

class uiLoading : public QVView {
 public:
  // Every step of the fake ticker waits this long.
  static constexpr float kTickerStep = 0.05f;

  uiLoading(nlohmann::json options, std::function<void()> cbOnDone);

  // Hooks. The base loads nothing (four empty lists); no value reports
  // completion at once.
  virtual std::optional<LoadingResources> _getResourcesToLoad();
  // The 54 level-screen images.
  virtual std::vector<std::string> _getResourcesLevelUis();

  const nlohmann::json& options() const { return options_; }
  bool isDone() const { return isDone_; }
  std::optional<bool> loadingDone() const { return loadingDone_; }
  bool actionDone() const { return actionDone_; }
  int totalnum() const { return totalnum_; }
  int loadednum() const { return loadednum_; }
  engine::Label* lblLoading() const { return lblLoading_.get(); }
  // The number of steps of the fake ticker (4 to 8, drawn on entry).
  int tickerSteps() const { return tickerSteps_; }

  void afterCreate() override;
  void onEnter() override;

 protected:
  void _load();
  void _onLoadingUpdated();
  void _onLoadingDone();

 private:
  void startTicker();
  void tickerStep();
  void checkDone();
  void setPercent(int percent);

  nlohmann::json options_;
  std::function<void()> cbOnDone_;
  bool isDone_ = false;
  std::optional<bool> loadingDone_;
  bool actionDone_ = false;
  int totalnum_ = 0;
  int loadednum_ = 0;
  std::shared_ptr<engine::Label> lblLoading_;
  int tickerSteps_ = 0;
  int tickerLeft_ = 0;
  double tickerValue_ = 1.0;
  bool entered_ = false;
};

// The main screens.
class uiLoadingMain : public uiLoading {
 public:
  using uiLoading::uiLoading;
  std::optional<LoadingResources> _getResourcesToLoad() override;
};

// The game screens of one mode: the mode's tiles, name cards, voices and
// unlock pictures, the level screen's images and the level row's music.
class uiLoadingGame : public uiLoading {
 public:
  uiLoadingGame(int mode, nlohmann::json options, std::function<void()> cbOnDone);
  std::optional<LoadingResources> _getResourcesToLoad() override;
  int mode() const { return mode_; }
  // options.conf, the level configuration row (null when absent).
  const nlohmann::json& conf() const { return conf_; }

 private:
  int mode_;
  nlohmann::json conf_;
};

#define QV_LOADING_GAME_CLASS(M)                                         \
  class uiLoadingGameNM##M : public uiLoadingGame {                      \
   public:                                                               \
    uiLoadingGameNM##M(nlohmann::json options, std::function<void()> cb) \
        : uiLoadingGame(M, std::move(options), std::move(cb)) {}         \
  };
QV_LOADING_GAME_CLASS(0)
QV_LOADING_GAME_CLASS(1)
QV_LOADING_GAME_CLASS(2)
QV_LOADING_GAME_CLASS(3)
QV_LOADING_GAME_CLASS(4)
QV_LOADING_GAME_CLASS(5)
QV_LOADING_GAME_CLASS(6)
QV_LOADING_GAME_CLASS(7)
QV_LOADING_GAME_CLASS(9)
QV_LOADING_GAME_CLASS(10)
QV_LOADING_GAME_CLASS(11)
QV_LOADING_GAME_CLASS(12)
QV_LOADING_GAME_CLASS(13)
QV_LOADING_GAME_CLASS(14)
#undef QV_LOADING_GAME_CLASS
