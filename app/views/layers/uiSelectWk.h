#pragma once
// The weekly choosers, one family: the weekly contest uiSelectWkNormal and
// the skill contest uiSelectWkSkill. A screen-sized panel shows the modes of
// its contest (mContest) as picture cards in a two-column grid, in the level
// table's order. While it builds, every listed open level whose weekly data
// of this contest is not of this week is reset through the local service;
// locked levels are not touched. A tap on an open card hands the level
// record to the selection callback (the panel stays); a locked card only
// toasts "请先解锁%s". The help button shows the contest's help at any time;
// the weekly-normal panel also shows it by itself on its first opening after
// install. A contest with no listed mode shows the frame alone (no grid), so
// the back button is still there.
//
// Registered by name: entered alone, its back button goes to the main scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QVView.h"
#include "app/model/screens/mContest.h"

class mGuanka;

class uiSelectWk : public QVView {
 public:
  explicit uiSelectWk(mContest::Kind kind) : contest_(mContest::of(kind)) {}

  void onSelect(std::function<void(std::shared_ptr<mGuanka>)> cb) { cb_ = std::move(cb); }
  void setOnQuitCallback(std::function<void()> cb) { cbOnQuit_ = std::move(cb); }
  void onQuit();
  void onClick(const std::shared_ptr<mGuanka>& record);
  std::string _getGameConfigHelpKey() const { return contest_.helpKey; }
  void showGameHelpForFirstTime();

  const mContest::Contest& contest() const { return contest_; }
  engine::Node* grid() const { return grid_; }
  engine::Node* scroll() const { return scroll_; }

 protected:
  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;

 private:
  void _setupBackdrop();
  std::vector<engine::Node::Ptr> _createCards();
  void _setupGrid(const std::vector<engine::Node::Ptr>& cards);
  void _setupGameHelpButton();
  void _setupTitle();
  engine::Node::Ptr _createUnlockedUI(const std::shared_ptr<mGuanka>& record);
  engine::Node::Ptr _createLockedUI(const std::shared_ptr<mGuanka>& record);
  void showHelp();

  const mContest::Contest& contest_;
  std::function<void(std::shared_ptr<mGuanka>)> cb_;
  std::function<void()> cbOnQuit_;
  engine::Node* grid_ = nullptr;
  engine::Node* scroll_ = nullptr;
  bool built_ = false;
};
