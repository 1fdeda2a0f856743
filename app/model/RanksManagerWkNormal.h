#pragma once
#include "app/model/RanksManager.h"

// The leaderboard pages of the weekly-normal list.
class RanksManagerWkNormal : public RanksManager {
 public:
  // Created and started on first use.
  static RanksManagerWkNormal& getInstance();
  void init() override;

 protected:
  void __syncWithSqliteRecord(const nlohmann::json& record) override { syncScoreOfBoard(record); }

 private:
  RanksManagerWkNormal() = default;
};
