#include <gtest/gtest.h>

#include "engine/Random.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Every test program starts from the same random sequence.
  engine::random::seed(20261227u);
  return RUN_ALL_TESTS();
}
