#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "app/gameMain.h"
#include "engine/Random.h"

namespace {

// Every test starts from the same random sequence, whichever tests ran
// before it (a shuffled run included).
class SeedEachTest : public ::testing::EmptyTestEventListener {
 public:
  static constexpr std::uint32_t kSeed = 20261227u;
  void OnTestStart(const ::testing::TestInfo&) override { engine::random::seed(kSeed); }
};

}  // namespace

int main(int argc, char** argv) {
  // Tests run headless however they are started: no display, no sound card.
  // The package folder falls back to the one compiled in.
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  // The links the game's start-up installs, so that every layer reaches the
  // views as it does in the game.
  gameMain::installLinks();
  engine::random::seed(SeedEachTest::kSeed);
  ::testing::UnitTest::GetInstance()->listeners().Append(new SeedEachTest);
  return RUN_ALL_TESTS();
}
