#pragma once
#include "app/model/RanksManager.h"

// The leaderboard pages of the princess list.
class RanksManagerPr : public RanksManager {
 public:
  // Created and started on first use.
  static RanksManagerPr& getInstance();
  void init() override;

 protected:
  void __syncWithSqliteRecord(const nlohmann::json& record) override { syncScoreOfBoard(record); }

 private:
  RanksManagerPr() = default;
};
