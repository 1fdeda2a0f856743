#pragma once
// The obstacle counter of mode 13: how many valid steps are left before an
// obstacle ("Miss Black", key 20) is put on the board.
//
//   a game starts (also a confirmed replay)   3, then the check
//   a valid step                              one less (not below 0), then the check
//   an obstacle was killed                    4 (the same step's valid step makes it 3)
//
// The check: with an obstacle on the board nothing; otherwise at 0 the model
// is asked for an obstacle, else the tip shows the steps left. Merely asking
// for a replay does not touch the counter: only a new game that really
// starts does, so a cancelled confirmation cannot keep obstacles away.

#include <string>

struct Zhangai1Counter {
  static constexpr int kStart = 3;
  static constexpr int kAfterKill = 4;

  enum class Check { Nothing, AddObstacle, ShowTip };

  int sleep_time = kStart;

  void onNewGame() { sleep_time = kStart; }
  void onValidStep() { sleep_time = sleep_time > 0 ? sleep_time - 1 : 0; }
  void onObstacleDead() { sleep_time = kAfterKill; }
  Check check(bool obstacleOnBoard) const;

  // "还有%d个回合出现小黑人" with the steps left.
  static std::string tipText(int steps);
};
