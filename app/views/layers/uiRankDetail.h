#pragma once
// One leaderboard: the board of a mode for a game type, full screen. It
// shows the top rows the service returns (titles for ranks 1 to 3, the
// player's row in red), the player's own score and rank, or a status text
// while it waits or when the fetch failed, with the account panel under it.
// Opened from the summary, or from a game's level menu with a function that
// reports the game's score first; then the board is fetched only after the
// game type's score-report event.
//
// A wait (for the report or the fetch) that has no answer within
// kWaitTimeout seconds shows the failure text; the back button always
// works. Pressing back dispatches "quit" on the layer's event component once,
// then the layer removes itself.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/model/screens/mRankDetail.h"
#include "engine/ui/TableView.h"

class uiRankDetail : public QVView {
 public:
  static constexpr float kWaitTimeout = 15.f;
  static constexpr float kReportDelay = 0.1f;

  static std::shared_ptr<uiRankDetail> create(const std::string& gameType, int gamemode,
                                              std::function<void()> fnReportScore = {});
  uiRankDetail(std::string gameType, int gamemode, std::function<void()> fnReportScore);

  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // After a login or a nickname change: the board is drawn again.
  void _onUserLogin();
  engine::Node* btnHoldon() const { return holder_.get(); }

  // What is shown now.
  mRankDetail::State state() const { return state_; }
  const std::string& rankId() const { return rankId_; }
  void onBack();

 private:
  void redraw();
  void showStatus(const char* text, mRankDetail::State state);
  void showEmpty();
  void showBoard(const nlohmann::json& record);
  void startWaitTimeout();
  void stopWaitTimeout();
  void placeAccountPanel();
  void removeReportListener();
  engine::ui::TableViewCellPtr rowCell(engine::ui::TableView* table, long idx);

  std::string gameType_;
  int gamemode_ = 0;
  std::function<void()> fnReportScore_;
  std::string boardName_;
  std::string rankId_;
  nlohmann::json record_;
  std::vector<mRankDetail::Row> rows_;
  engine::Node::Ptr holder_;
  uifunc::ListenerHandle reportListener_ = 0;
  int waitTimer_ = 0;
  mRankDetail::State state_ = mRankDetail::State::Waiting;
  bool closed_ = false;
};
