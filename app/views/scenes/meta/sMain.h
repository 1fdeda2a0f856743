#pragma once
// The free-scroll main scene: one large palace map ("lShouye") that scrolls
// in both directions under the whole screen, the top area standing over it,
// peopled by the decor figures of mMainFigures. Each rebuild of the main
// screen throws the old map away; the figures then start again from their
// places in the map, shown or hidden by the player's unlock state, and walk
// their legs (a fresh pause before each). A tapped figure says its line
// (Lines) and on a won draw may drop a gold (mFigureGold). Six map buttons
// lead to the endings, the settings, the achievements, the cold-palace and
// princess leaderboards and the credits.
//
// No menu offers it: it is entered by name ("sMain"), and records itself
// under "WhichMain" like the two styles, so every road back returns here.
// The map's position is kept under "sMain_sv_pos" (memory only).

#include <optional>
#include <string>

#include "app/views/scenes/meta/sMainBase.h"

namespace mMainFigures {
struct Figure;
}

class sMain : public sMainBase {
 public:
  static constexpr const char* kScrollKey = "sMain_sv_pos";

  sMain();
  void _setupBackground() override;
  void _setupMainUi() override;
  void _refreshUi() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  void onDisplayGuanyu();
  void onEnterRanksLg();
  void onEnterRanksPr();
  void onSwitch();

  // A tap on a figure, as its button makes it.
  void onFigureTapped(const std::string& key);
  std::optional<long long> lastGoldReward() const { return lastGoldReward_; }

 private:
  void _bindMapButtons();
  void _startFigures();
  void _bindBtn(engine::Node* figure, const std::string& key);
  // One leg of a figure's walk, then the next one.
  void _walk(std::weak_ptr<engine::Node> figure, const mMainFigures::Figure* row, int leg);
  void _menuEntry(const char* member, const std::function<void()>& fallback);

  std::optional<long long> lastGoldReward_;
};
