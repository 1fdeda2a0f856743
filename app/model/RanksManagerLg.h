#pragma once
#include "app/model/RanksManager.h"

// The leaderboard pages of the cold-palace list.
class RanksManagerLg : public RanksManager {
 public:
  // Created and started on first use.
  static RanksManagerLg& getInstance();
  void init() override;

 protected:
  void __syncWithSqliteRecord(const nlohmann::json& record) override { syncScoreOfBoard(record); }

 private:
  RanksManagerLg() = default;
};
