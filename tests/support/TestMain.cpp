#include <gtest/gtest.h>

#include <cstdlib>

#include "app/gameMain.h"
#include "engine/Random.h"

int main(int argc, char** argv) {
  // Tests run headless however they are started: no display, no sound card.
  // The package folder falls back to the one compiled in.
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  // The links the game's start-up installs, so that every layer reaches the
  // views as it does in the game.
  gameMain::installLinks();
  // Every test program starts from the same random sequence.
  engine::random::seed(20261227u);
  return RUN_ALL_TESTS();
}
