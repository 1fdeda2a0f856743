#pragma once
// Every scene entered by name through the application object passes here.
// doLoading drops the sprite frames no longer in use and then, for the two
// main screens and every game screen but the cold-palace ones, lays the
// scene's loading layer over the running scene; the callback runs when the
// layer has finished. Any other scene name runs the callback at once.
//
// Choosing the loading class, first rule that matches:
//   "sGame", "sGame2", "sGame5", "sGame6", "sGameWkNormal", "sGameWkSkill"
//                        -> uiLoadingGameNM<options.conf.gamemode>
//   "sGameNewbie"        -> uiLoadingGameNM14
//   begins "sGameHedao10" -> uiLoadingGameNM11
//   begins "sGameHuanghou"-> uiLoadingGameNM7
//   "sGame9"             -> uiLoadingGameNM9
//   begins "sGame10"     -> uiLoadingGameNM10
//   "sGame12" / "sGame13" -> uiLoadingGameNM12 / uiLoadingGameNM13
//   begins "sMainEasy"   -> uiLoadingMain
//   anything else        -> none
// A level row without a usable mode (or a mode with no loading class) gets no
// layer, with a warning.
//
// The application object uses this factory once install() ran, which the
// game's start-up does in installSceneLinks() (app/installSceneLinks.h).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class uiLoading;

class uiLoadingFactory {
 public:
  // The callback defaults to kvq::NILFUNC.
  static void doLoading(const std::string& sceneName, const nlohmann::json& options,
                        std::function<void()> cb = nullptr);
  // The loading class name for a scene name ("uiLoadingGameNM11",
  // "uiLoadingMain"), or nothing.
  static std::optional<std::string> loadingClassFor(const std::string& sceneName, const nlohmann::json& options);
  // A new layer of the named class, or nullptr for a name no class bears.
  static std::shared_ptr<uiLoading> create(const std::string& className, const nlohmann::json& options,
                                           std::function<void()> cb);
  // Every loading class name, in table order.
  static std::vector<std::string> classNames();
  // Makes doLoading the application object's loading factory
  // (AppBase::setLoadingFactory).
  static void install();
};
