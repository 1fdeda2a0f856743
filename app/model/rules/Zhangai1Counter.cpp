/*
 * Chooses the action due from the counter, where an obstacle already on the board outranks a
 * counter at 0.
 */
#include "app/model/rules/Zhangai1Counter.h"

#include <fmt/format.h>

Zhangai1Counter::Check Zhangai1Counter::check(bool obstacleOnBoard) const {
  if (obstacleOnBoard) return Check::Nothing;
  return sleep_time == 0 ? Check::AddObstacle : Check::ShowTip;
}

std::string Zhangai1Counter::tipText(int steps) { return fmt::format("还有{}个回合出现小黑人", steps); }
