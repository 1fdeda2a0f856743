/*
 * Feeds random saved games and then random inputs to the board models and checks after each input
 * that grid and tiles still agree. Fuzz draws the texts and the inputs from one seeded generator,
 * the LoadFuzz templates store a text, create the model, call begin() and play, and
 * expectConsistent judges the result. The text has to be stored before begin(), which is where the
 * model loads it. The cold models get no stored text here and are only played and reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "app/model/boards/mGame10.h"
#include "app/model/boards/mGame12.h"
#include "app/model/boards/mGame13.h"
#include "app/model/boards/mGame3.h"
#include "app/model/boards/mGame6.h"
#include "app/model/boards/mGameHedao10.h"
#include "app/model/boards/mGameLG.h"
#include "app/model/boards/mGameLGHedao10.h"
#include "app/model/boards/mGameLGHuanghou.h"
#include "app/model/boards/mGameThrees.h"
#include "support/TileModelFixture.h"

using namespace tilemodeltest;

// Random saved-game texts fed to every model of the special modes, then a
// few random inputs: no crash, and the board stays consistent (the empty-cell
// count is true, every tile stands on its own cell of the board).
namespace {

// Counts the tiles by walking the cells from 1 and compares with the grid's own count: 3 tiles on
// a 4 by 4 board must leave 13 empty cells. A failed ASSERT leaves only this function, so the
// calling loop goes on.
template <class M>
void expectConsistent(const M& m) {
  int tiles = 0;
  for (int r = 1; r <= m.rows; ++r)
    for (int c = 1; c <= m.cols; ++c)
      if (const TilePtr& t = m.grid->getCellContent({r, c})) {
        ++tiles;
        ASSERT_EQ(t->position(), (CellPoint{r, c}));
      }
  ASSERT_EQ(m.grid->emptyCellCount(), m.rows * m.cols - tiles);
}

class Fuzz {
 public:
  explicit Fuzz(unsigned seed) : rng_(seed) {}
  // Both bounds can be drawn: pick(0, 9) has ten outcomes.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Any JSON value. From depth 3 on only the scalar cases 0 to 5 can be drawn, which ends the
  // recursion; without that limit the nesting would have no fixed bound.
  nlohmann::json randomValue(int depth = 0) {
    switch (pick(0, depth > 2 ? 5 : 7)) {
      case 0: return nullptr;
      case 1: return pick(0, 1) == 0;
      case 2: return pick(-3, 30);
      case 3: return pick(-1000000, 1000000) * 1.5;
      case 4: return std::string(static_cast<std::size_t>(pick(0, 16)), static_cast<char>('0' + pick(0, 9)));
      case 5: return "1112163745";
      case 6: {
        nlohmann::json a = nlohmann::json::array();
        for (int i = pick(0, 4); i > 0; --i) a.push_back(randomValue(depth + 1));
        return a;
      }
      default: {
        nlohmann::json o = nlohmann::json::object();
        static const char* keys[] = {"x", "y", "value", "userdata", "life", "layout", "counters", "1_1", "mergedFrom"};
        // A key drawn twice overwrites its first value, so the object may have fewer members than
        // the count drawn.
        for (int i = pick(0, 4); i > 0; --i) o[keys[pick(0, 8)]] = randomValue(depth + 1);
        return o;
      }
    }
  }

  // A plausible saved game of the mode, then broken in a few random ways.
  nlohmann::json savedGame(GameConf& conf) {
    nlohmann::json layout = nlohmann::json::array();
    for (int i = pick(0, conf.rows() * conf.cols()); i > 0; --i) {
      // Coordinates reach one step past the board on both sides: with 4 rows x runs from 0 to 5,
      // and 0 and 5 are off the board. Two records may also name the same cell.
      nlohmann::json t = {{"x", pick(0, conf.rows() + 1)},
                          {"y", pick(0, conf.cols() + 1)},
                          {"value", conf.tileType(pick(1, static_cast<int>(conf.tiles.size())))}};
      if (pick(0, 5) == 0) t["userdata"] = {{"life", pick(-2, 9)}};
      if (pick(0, 5) == 0) t["mergedFrom"] = true;
      layout.push_back(t);
    }
    nlohmann::json saved = {{"bestscore", pick(0, 5000)}, {"curscore", pick(0, 5000)}, {"layout", layout}};
    if (pick(0, 3) == 0) {
      nlohmann::json counters = nlohmann::json::object();
      for (int i = pick(0, 5); i > 0; --i)
        counters[std::to_string(pick(0, 6)) + "_" + std::to_string(pick(0, 6))] = pick(-5, 120);
      // The other accepted shape of a layout: an object with the tile list inside it, beside the
      // counters.
      saved["layout"] = {{"counters", counters}, {"layout", layout}};
    }
    // The largest tile repeats the first record, which may itself be off the board.
    if (pick(0, 4) == 0) saved["maxtile"] = layout.empty() ? randomValue() : layout[0];
    for (int i = pick(0, 3); i > 0; --i) {
      switch (pick(0, 4)) {
        case 0: saved.erase("layout"); break;
        case 1: saved["curscore"] = randomValue(); break;
        case 2: saved["layout"] = randomValue(); break;
        case 3:
          // After case 0 removed the layout, this lookup puts it back as null; the array test then
          // keeps the index from being drawn on an empty range.
          if (saved["layout"].is_array() && !saved["layout"].empty())
            saved["layout"][static_cast<std::size_t>(pick(0, static_cast<int>(saved["layout"].size()) - 1))] =
                randomValue();
          break;
        default: saved["bestscore"] = randomValue(); break;
      }
    }
    return saved;
  }

  // Four draws in ten give a text that is empty, cut off, no JSON or JSON of an arbitrary shape;
  // the other six give a saved game with up to three breaks.
  std::string savedText(GameConf& conf) {
    switch (pick(0, 9)) {
      case 0: return "";
      case 1: return "{\"layout\":[{\"x\":1,";  // cut off
      case 2: return randomValue().dump();
      case 3: return "not json at all";
      default: return savedGame(conf).dump();
    }
  }

 private:
  std::mt19937 rng_;
};

class LoadFuzz : public SpecialTest {
 protected:
  template <class M>
  void fuzzSwipes(int mode, const char* type, unsigned seed) {
    // One generator serves all rounds, so a failure in a late round comes back only when the
    // rounds before it run too.
    Fuzz f(seed);
    GameConf* conf = GameConf::lookup(mode);
    static const char* dirs[] = {"u", "d", "l", "r"};
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(round);
      storeSaved(mode, f.savedText(*conf));
      auto m = M::create(level(mode), conf->rows(), conf->cols(), type);
      m->begin();
      expectConsistent(*m);
      for (int i = 0; i < 12; ++i) {
        switch (f.pick(0, 9)) {
          case 0: m->deleteTile({f.pick(0, conf->rows() + 1), f.pick(0, conf->cols() + 1)}); break;
          case 1: m->resetToPrevState(); break;
          case 2:
            // Only mGame13 compiles this call; for the other models the draw changes nothing and
            // the board is merely checked again.
            if constexpr (std::is_same_v<M, mGame13>) m->tryAddTileZhangai1();
            break;
          default: m->move(dirs[f.pick(0, 3)], 1.0); break;
        }
        expectConsistent(*m);
      }
    }
  }

  template <class M>
  void fuzzTaps(int mode, unsigned seed) {
    Fuzz f(seed);
    GameConf* conf = GameConf::lookup(mode);
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(round);
      storeSaved(mode, f.savedText(*conf));
      auto m = M::create(level(mode), conf->rows(), conf->cols(), "GAMEATYPE_NORMAL");
      m->begin();
      expectConsistent(*m);
      for (int i = 0; i < 16; ++i) {
        const CellPoint p{f.pick(0, conf->rows() + 1), f.pick(0, conf->cols() + 1)};
        switch (f.pick(0, 9)) {
          case 0: m->deleteTile(p); break;
          case 1: m->resetToPrevState(); break;
          // The first cell may be off the board while the second is always on it.
          case 2: m->switchTiles(p, {f.pick(1, conf->rows()), f.pick(1, conf->cols())}); break;
          case 3: m->reset(); break;
          default: m->onCellTouched(p); break;
        }
        expectConsistent(*m);
      }
    }
  }

  template <class M>
  void fuzzColdTaps(int mode, unsigned seed) {
    Fuzz f(seed);
    GameConf* conf = GameConf::lookup(mode);
    for (int round = 0; round < 10; ++round) {
      auto m = M::create(level(mode), conf->rows(), conf->cols());
      m->begin();
      for (int i = 0; i < 30; ++i) {
        m->onCellTouched({f.pick(0, conf->rows() + 1), f.pick(0, conf->cols() + 1)});
        expectConsistent(*m);
      }
      // A reset in the middle of play must leave a board as consistent as the taps did.
      m->reset();
      expectConsistent(*m);
    }
  }
};

}  // namespace

TEST_F(LoadFuzz, SwipeModels) {
  fuzzSwipes<mGame10>(10, "GAMEATYPE_NORMAL", 1);
  fuzzSwipes<mGame12>(12, "GAMEATYPE_PRINCESS", 2);
  fuzzSwipes<mGame13>(13, "GAMEATYPE_PRINCESS", 3);
  fuzzSwipes<mGameThrees>(5, "GAMEATYPE_NORMAL", 4);
  fuzzSwipes<mGame6>(6, "GAMEATYPE_NORMAL", 5);
}

TEST_F(LoadFuzz, TapModels) {
  fuzzTaps<mGame3>(7, 6);
  fuzzTaps<mGameHedao10>(11, 7);
}

TEST_F(LoadFuzz, ColdPalaceModels) {
  fuzzColdTaps<mGameLGHuanghou>(7, 8);
  fuzzColdTaps<mGameLGHedao10>(11, 9);
  Fuzz f(10);
  static const char* dirs[] = {"u", "d", "l", "r", "x"};
  // Modes 7 and 11 are left out because the tap models above cover them. The direction "x" is none
  // of the four real ones and must leave the board consistent too.
  for (int mode : {0, 1, 2, 3, 4, 5, 6, 9, 10, 12, 13, 14}) {
    SCOPED_TRACE(mode);
    GameConf* conf = GameConf::lookup(mode);
    auto m = mGameLG::create(level(mode), conf->rows(), conf->cols());
    m->begin();
    for (int i = 0; i < 60; ++i) {
      m->move(dirs[f.pick(0, 4)]);
      expectConsistent(*m);
    }
    m->reset();
    expectConsistent(*m);
  }
}
