#pragma once
// The game-over dialog of normal, weekly-normal and princess games: the
// player's rank on the level's leaderboard and the points to the next player
// above, the three power-up items (use one at once, or buy one that ran out),
// replay and cancel. Built when it enters the scene.
//
// The rank and gap lines show what InfoManager has cached, "..." while it
// asks, and every answer its events bring; a score report of the dialog's
// game type (getRankNotifyKey) raises "forceRefresh" on the dialog, on which
// both lines drop the cached values and ask again. Without a saved game of
// the dialog's type the gap reads "--" (gameOverTexts).
//
// Taps: an item with copies calls the use callback with the item row and
// closes the dialog; an item without copies calls the run-out callback and
// the dialog stays (its items follow the inventory); "重玩" calls the replay
// callback; "取消" closes. Once it is closing, no tap does anything more.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/views/layers/uiGameOverDialog.h"

class GuankaiosConf;
class mGuanka;
class uiDaojuFake;
namespace engine::ui {
class RichText;
}

class uiGameOverNm : public uiGameOverDialog {
 public:
  static constexpr const char* kForceRefresh = "forceRefresh";
  static constexpr float kWidth = 570, kHeight = 590;

  uiGameOverNm(int gamemode, std::string gameType);
  ~uiGameOverNm() override;

  void setOnDaojuRunoutCallback(std::function<void(int)> fn) { onRunout_ = std::move(fn); }
  void onQuit();

  void onCancelTapped();
  void onDaojuTapped(int itemid, long long count);

  engine::ui::RichText* rankLine() const { return rankLine_; }
  engine::ui::RichText* gapLine() const { return gapLine_; }
  const std::vector<uiDaojuFake*>& daojus() const { return daojus_; }

 protected:
  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;
  void onExit() override;

 private:
  // The steps of the build, in order.
  void buildPortrait();
  void buildPanel();
  engine::Node::Ptr buildTextColumn();
  engine::Node::Ptr buildDaojuRow();
  engine::Node::Ptr buildButtons();
  void listenForRank();

  void refreshRank(bool force);
  void refreshGap(bool force);
  void showRank(long long rank);
  void showGap(double prevScore);
  void cancelTimers();

  int gamemode_;
  std::string gameType_;
  std::shared_ptr<const GuankaiosConf> row_;
  std::shared_ptr<mGuanka> guanka_;
  std::function<void(int)> onRunout_;
  engine::ui::RichText* rankLine_ = nullptr;
  engine::ui::RichText* gapLine_ = nullptr;
  std::vector<uiDaojuFake*> daojus_;
  std::vector<int> timers_;
};
