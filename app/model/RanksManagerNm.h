#pragma once
#include "app/model/RanksManager.h"

// The leaderboard pages of the overall list.
class RanksManagerNm : public RanksManager {
 public:
  // Created and started on first use.
  static RanksManagerNm& getInstance();
  void init() override;

 protected:
  void __syncWithSqliteRecord(const nlohmann::json& record) override { syncScoreOfBoard(record); }

 private:
  RanksManagerNm() = default;
};
