// One game of every mode, played from a fixed seed with a fixed list of
// moves, ends on the same board, score and saved game on every run: the
// values below were taken from a run and are kept here, so a change to a
// rule, a spawn or the random engine's use shows up as a difference.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/model/boards/mGame.h"
#include "app/model/boards/mGame10.h"
#include "app/model/boards/mGame12.h"
#include "app/model/boards/mGame13.h"
#include "app/model/boards/mGame3.h"
#include "app/model/boards/mGame6.h"
#include "app/model/boards/mGameHedao10.h"
#include "app/model/boards/mGameThrees.h"
#include "support/TileModelFixture.h"

using namespace tilemodeltest;

namespace {

constexpr int kSteps = 60;
constexpr std::uint32_t kSeed = 20261227;

// FNV-1a over the text: the same on every platform and build.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct Outcome {
  std::string board;
  long long score = 0;
  std::uint64_t savedHash = 0;
};

class Determinism : public SpecialTest {
 protected:
  template <class M>
  Outcome finish(int mode, M& m) {
    m.save();
    return {boardText(m), m.score, fnv1a(storedSaved(mode).dump())};
  }

  // Swipes in a fixed order that is not a plain cycle.
  template <class M>
  Outcome swipes(int mode) {
    engine::random::seed(kSeed);
    auto m = make<M>(mode);
    m->begin();
    static const char kOrder[] = "lurdllurrdul";
    for (int i = 0; i < kSteps && !m->_gameOver(); ++i) {
      const char dir[2] = {kOrder[i % 12], 0};
      m->move(dir);
    }
    return finish(mode, *m);
  }

  // Taps walking over the board; in the group mode each cell is tapped
  // twice (select, then merge).
  template <class M>
  Outcome taps(int mode, int tapsPerCell) {
    engine::random::seed(kSeed);
    auto m = make<M>(mode);
    m->begin();
    for (int i = 0; i < kSteps && !m->_gameOver(); ++i) {
      const CellPoint cell{(i * 3) % m->rows + 1, (i * 7) % m->cols + 1};
      for (int t = 0; t < tapsPerCell; ++t) m->onCellTouched(cell);
    }
    return finish(mode, *m);
  }

  // A fresh level row each time, so no game is resumed.
  Outcome play(int mode) {
    handler->rows.erase(101004000 + mode);
    switch (mode) {
      case 5: return swipes<mGameThrees>(mode);
      case 6: return swipes<mGame6>(mode);
      case 7: return taps<mGame3>(mode, 1);
      case 10: return swipes<mGame10>(mode);
      case 11: return taps<mGameHedao10>(mode, 2);
      case 12: return swipes<mGame12>(mode);
      case 13: return swipes<mGame13>(mode);
      default: return swipes<mGame>(mode);
    }
  }
};

struct Golden {
  int mode;
  const char* board;
  long long score;
  std::uint64_t savedHash;
};

const Golden kGolden[] = {
    {0, "2 1 2 ./3 4 5 1/2 5 . ./1 2 . 1", 336, 16981922892083222734ull},
    {1, "2 6 5 ./3 5 3 ./. . 12 1/1 . 2 .", 508, 14810781099883726258ull},
    {2, "2 5 1 4/3 4 3 2/1 12 5 3/4 4 1 2", 384, 15543888871008933853ull},
    {3, "3 2 3 2/13 4 5 3/2 3 6 2/2 3 1 2", 468, 14908661412264236718ull},
    {4, "2 1 4 3/6 13 3 1/2 5 12 3/13 2 2 2", 444, 15240979097745281341ull},
    {5, "1 4 11 1/3 12 2 12/2 4 12 3/1 2 1 11", 140, 5884855725585250972ull},
    {6, "2 3 1 5/2 4 5 2/3 1 6 3/. 2 . .", 552, 14362067689409275211ull},
    {7, "3 . . . ./. . . . 2/. . . . ./. . 1 . ./. . . . .", 16, 9211359812919963931ull},
    {9, "1 2 3 . ./2 5 4 . ./3 5 . . ./3 . 1 . ./1 2 . . .", 0, 17203542502981209919ull},
    {10, "1 2 1 3/12 1 12 2/3 2 3 1/12 1 4 2", 72, 3346931209398623958ull},
    {11, "1 2 2 2 2/2 2 2 2 3/3 3 2 3 1/2 2 5 1 1/1 3 2 2 2", 264, 11480029229211641473ull},
    {12, "11 3 4 6 4/2 12 13 12 2/14 5 . . ./11 4 . . ./12 11 . . .", 532, 470665049248835308ull},
    {13, "11 2 11 2 3/12 3 5 13 14/14 3 5 2 11/11 2 12 13 ./3 12 . . .", 364, 12139716818029660631ull},
    {14, "2 3 1 1/2 4 4 2/4 2 4 4/4 2 3 .", 308, 12156252827678517688ull},
};

TEST_F(Determinism, EveryModeEndsTheSameFromTheSameSeedAndMoves) {
  for (const Golden& g : kGolden) {
    SCOPED_TRACE("mode " + std::to_string(g.mode));
    const Outcome first = play(g.mode);
    const Outcome again = play(g.mode);
    EXPECT_EQ(first.board, again.board);
    EXPECT_EQ(first.score, again.score);
    EXPECT_EQ(first.savedHash, again.savedHash);
    EXPECT_EQ(first.board, g.board);
    EXPECT_EQ(first.score, g.score);
    EXPECT_EQ(first.savedHash, g.savedHash) << "saved game " << storedSaved(g.mode).dump();
  }
}

}  // namespace
