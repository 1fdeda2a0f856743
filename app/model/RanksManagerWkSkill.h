#pragma once
#include "app/model/RanksManager.h"

// The leaderboard pages of the weekly-skill list.
class RanksManagerWkSkill : public RanksManager {
 public:
  // Created and started on first use.
  static RanksManagerWkSkill& getInstance();
  void init() override;

 protected:
  void __syncWithSqliteRecord(const nlohmann::json& record) override { syncScoreOfBoard(record); }

 private:
  RanksManagerWkSkill() = default;
};
