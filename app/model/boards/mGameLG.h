#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/components/GameObject.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGrid.h"
#include "app/model/game/GameConf.h"
#include "app/utilities/QvEvent.h"

class mGuanka;
namespace components {
class Event;
}

// The board model of a cold-palace game in the swipe modes (every
// cold-palace mode but 7 and 11): the score counts the valid swipes, and the
// best is the fewest swipes of a finished game (9999: none yet). It plays the
// mode's rule table like the swipe model, without points, saved game, undo,
// largest tile, combos, items or plug-ins; special tiles are plain tiles here
// (two counted tiles of mode 10 merge into a counted tile without counts).
// `save` reports the best through Request::reportScoreLG; the scene calls it
// when it plays "gameover".
class mGameLG : public GameObject {
 public:
  // The game type is not used.
  static std::shared_ptr<mGameLG> create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                         std::string gameType = {});
  ~mGameLG() override;

  std::shared_ptr<mGuanka> guanka;
  int gamemode = -1;
  GameConf* gameconf_ = nullptr;
  int rows;
  int cols;
  std::unique_ptr<mGrid> grid;
  long long score = 0;
  long long bestscore = 9999;

  void begin();
  void reset();
  // One swipe: "u", "d", "l" or "r" (anything else is refused with a log
  // line), and the measured speed or nothing.
  void move(std::string_view direction, std::optional<double> speed = std::nullopt);
  void save();

  // No free cell and no two neighbouring tiles whose keys pair.
  bool _gameOver() const;

  std::string addEventListener(const std::string& name, qv::QvListener listener);
  void removeEventListener(const std::string& name, const std::string& handle);
  void _emit(const std::string& name, const TileEventRef& payload = TileEventRef());

  int round() const { return round_; }

 protected:
  mGameLG(std::shared_ptr<mGuanka> guanka, int rows, int cols);

 private:
  void setScore(long long n);
  void setBest(long long n);
  void announceAll(const char* name);
  void printGrid();

  components::Event* events_ = nullptr;
  int round_ = 0;
};
