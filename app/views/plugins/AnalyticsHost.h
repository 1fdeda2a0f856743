#pragma once
// What the analytics plug-ins read of the screen they are bound to. Game
// scenes implement all of it; meta screens have no level record (guanka()
// answers nullptr) and their plug-ins then keep no level state.
#include <memory>
#include <string>

class GuankaiosConf;
class mGuanka;

class AnalyticsHost {
 public:
  virtual ~AnalyticsHost() = default;
  virtual int gamemode() const = 0;
  // The level's configuration row.
  virtual std::shared_ptr<const GuankaiosConf> conf() const = 0;
  // The level record, nullptr on screens without one.
  virtual std::shared_ptr<mGuanka> guanka() const = 0;
  virtual long long score() const = 0;
  // One of kvq::GAMETYPE_*.
  virtual std::string getGameType() const = 0;
  // "nm", "wk_skill", "wk_normal" or "lg".
  virtual std::string getGameTypeReadableName() const = 0;
};
