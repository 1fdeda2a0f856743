#pragma once
// The swipe scene of mode 13: as mode 12 on the model mGame13, plus the
// obstacle counter (Zhangai1Counter): a tip counts the valid steps left
// before an obstacle is put on the board, and a killed obstacle starts the
// count again. The counter starts again only when a new game really starts
// (a confirmed replay), never on a replay that is asked for and cancelled.

#include "app/model/rules/Zhangai1Counter.h"
#include "app/views/scenes/play/sGame12.h"

class sGame13 : public sGame12 {
 public:
  static constexpr int kTipTag = 1281;
  static constexpr const char* kDeadEvent = "sGame13_onTileZhangai1Dead";

  void createMGame() override;
  void createUiGame() override;
  void removeTile(engine::Node* sprite) override;
  // The next tile's preview hides while an item's use mode runs.
  void onDaojuClicked() override;
  void onDaojuCancelled() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void _begin() override;
  void _onReplay(const std::string& reason) override;
  void onValidOperation() override;

  void _checkZhangai1();
  void _showTip();
  int sleep_time() const { return counter_.sleep_time; }

 private:
  bool obstacleOnBoard() const;
  Zhangai1Counter counter_;
  uifunc::ListenerHandle deadHandle_ = 0;
};
