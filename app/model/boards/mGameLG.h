#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mBoardModel.h"

// The board model of a cold-palace game in the swipe modes (every
// cold-palace mode but 7 and 11): the score counts the valid swipes, and the
// best is the fewest swipes of a finished game (9999: none yet). It plays the
// mode's rule table like the swipe model, without points, saved game, undo,
// largest tile, combos, items or plug-ins; special tiles are plain tiles here
// (two counted tiles of mode 10 merge into a counted tile without counts).
// `save` reports the best through Request::reportScoreLG; the scene calls it
// when it plays "gameover".
class mGameLG : public mBoardModel {
 public:
  // The game type is not used.
  static std::shared_ptr<mGameLG> create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                         std::string gameType = {});
  ~mGameLG() override;

  void begin();
  void reset();
  // One swipe: "u", "d", "l" or "r" (anything else is refused with a log
  // line), and the measured speed or nothing.
  void move(std::string_view direction, std::optional<double> speed = std::nullopt);
  void save();

  // No free cell and no two neighbouring tiles whose keys pair.
  bool _gameOver() const;

  void _emit(std::string_view name, const TileEventRef& payload) override;
  void _emit(std::string_view name) { _emit(name, TileEventRef()); }

  int round() const { return round_; }

 protected:
  mGameLG(std::shared_ptr<mGuanka> guanka, int rows, int cols);

 private:
  void setScore(long long n);
  void setBest(long long n);
  void announceAll(const char* name);
  // Slides every tile towards the edge of `dir`, the tiles nearest that edge
  // first; true when a tile moved or merged.
  bool slideAll(char dir);
  // Slides one tile by the step (dr, dc) as far as the free cells go, and
  // merges it into the tile it then meets when their keys pair and the
  // product exists; true when it moved or merged.
  bool slideTile(const TilePtr& tile, int dr, int dc);
  // A new tile of the spawn rule on a free cell, when there is one.
  void addRandomTile();

  int round_ = 0;
};
