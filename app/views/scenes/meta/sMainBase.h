#pragma once
// The main screen, shared by its two styles (sMainEasy, sMainEasy2): the
// scrolling palace map under a top area, rebuilt whole on every entry
// (including the return from a pushed screen) and on EVT_REFRESH_SMAIN; the
// buildings of the map bound to their modes, choosers and scenes; the road
// back through the memory key "WhichMain"; the notice or check-in decision
// on entry.
//
// A style supplies the background and the map (_setupBackground,
// _setupMainUi) and its entry steps; sMainBase itself is never entered.
//
// The map is a layout; a missing layout shows the labelled square of the
// map's size (no building then answers), a missing image its labelled square.
// A building whose scene or dialog this build lacks logs and does nothing.
//
// The panels that outlive a visit elsewhere keep their keys through
// sMainPanels; "kHasAnyUIDisplaying" there holds the guide, the notice and the
// check-in back while any of them is showing.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/utilities/scheduler.h"
#include "app/views/kit/qvParseNode.h"
#include "app/views/scenes/BaseScene.h"
#include "app/views/scenes/meta/sMainBuildings.h"
#include "app/views/scenes/meta/sMainStyles.h"
#include "engine/ui/ScrollView.h"

class sMainBase : public BaseScene {
 public:
  explicit sMainBase(const char* styleName);
  // A main scene that is not one of the chooser's styles brings its own
  // record (the free-scroll map).
  explicit sMainBase(const sMainStyle& own);

  // The hooks, in the order a rebuild meets them.
  virtual float _getTopAreaHeight() { return 350; }
  virtual void _setupBackground() {}
  virtual void _setupMainUi() {}
  virtual void _setupTopMenus();
  virtual void _makeNpcAlive(const std::vector<engine::Node*>& npcs);
  // (Re)starts the seasons in the top area; one timer at a time.
  void _setupParticles();
  scheduler::Handle seasonTimer() const { return hParticle1; }

  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  virtual void _refreshUi();
  void _tryRefreshUi();
  void _tryDisplaySystemNotice();

  // Buildings.
  void _lock(engine::Node* frame, const nlohmann::json& conf);
  engine::ui::Widget* _replaceBorder(engine::Node* frame);
  void onEnterBuilding(const sMainCharBuilding& building, const nlohmann::json& conf);
  void _onPlay(nlohmann::json options);
  void onShowLockedInfo(const nlohmann::json& conf);
  virtual void onDisplayLenggong(bool tapped);
  virtual void onDisplayGameWkNormal(bool tapped);
  virtual void onDisplayGameWkSkill(bool tapped);
  void onEnterMyHome();
  void onEnterShenmota();
  void onEnterShenmo();
  void onEnterGongzhudian();
  engine::Node* getButtonForGuide(const std::string& key);

  // Enters or pushes a scene by name, when this build has it.
  void enterByName(const std::string& name, const nlohmann::json& options, bool push);

  // A guide of the main screen is running.
  bool isBusyNewbieGuide();

  const sMainStyle& style() const { return *style_; }
  engine::ui::ScrollView* sv() const { return sv_.get(); }
  engine::Node* mainUi() const { return mainUi_; }
  const qv::utils::NodeMap& resultUi() const { return resultUi_; }
  engine::Node* uitop() const { return uitop_.get(); }
  // The pre-game dialog last opened by a building (nullptr once it is gone).
  engine::Node* preGameDialog() const { return preGame_.lock().get(); }

 protected:
  // Builds the style's map in a new scroll view below the top area, restored
  // to the style's kept position (clamped into range) or at its top end.
  void buildMap();
  void bindBuildings();
  // Binds each named special building's tap to its step on the scene.
  using SpecialTap = std::pair<const char*, std::function<void(sMainBase&)>>;
  void bindSpecials(std::initializer_list<SpecialTap> taps);
  // A character building: locked, or its frame and button open its level.
  void bindCharBuilding(const sMainBuildings::State& state, bool newcomerPulses);
  // A style's own entry steps: its sheet, the first-entry step on iOS, the
  // touch rings.
  void _styleEntrySteps();
  // Puts the style's background in place of the previous one, as bg_.
  void _placeBackground(engine::Node::Ptr background);
  // Keeps the map's position under the style's key.
  void _keepScrollPosition();

  const sMainStyle* style_;
  std::shared_ptr<engine::ui::ScrollView> sv_;
  engine::Node* mainUi_ = nullptr;
  qv::utils::NodeMap resultUi_;
  engine::Node::Ptr uitop_;
  scheduler::Handle hParticle1 = 0;
  std::weak_ptr<engine::Node> preGame_;
};
