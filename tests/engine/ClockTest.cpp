/*
 * Checks that the clocks can be replaced by functions and that a seed replays its numbers. Both
 * are state shared by the whole process, so replaced clocks and a fixed start seed are undone
 * before their test ends.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Random.h"

TEST(Clock, InjectedSourcesReplaceTheSystemClocks) {
  engine::clock::setProcessTimeSource([] { return 1.5; });
  engine::clock::setWallMillisSource([] { return std::int64_t{1700000000000}; });
  EXPECT_DOUBLE_EQ(engine::clock::processTime(), 1.5);
  EXPECT_EQ(engine::clock::wallMillis(), 1700000000000);
  // An empty function brings the system clock back.
  engine::clock::setProcessTimeSource({});
  engine::clock::setWallMillisSource({});
  EXPECT_GT(engine::clock::wallMillis(), 1700000000000);
}

TEST(Random, SeedReplaysTheSameSequence) {
  engine::random::seed(7);
  int a[5];
  for (int& v : a) v = engine::random::uniformInt(1, 100);
  engine::random::seed(7);
  for (int v : a) EXPECT_EQ(engine::random::uniformInt(1, 100), v);
}

TEST(Random, AFixedStartSeedIsEveryStartsAndSeedsAtOnce) {
  engine::random::fixStartSeed(42);
  EXPECT_EQ(engine::random::startSeed(), 42u);
  EXPECT_EQ(engine::random::startSeed(), 42u);
  // Drawn with no call to seed() so far, which shows the generator was already seeded with 42.
  const int first = engine::random::uniformInt(0, 1 << 30);
  engine::random::seed(42);
  EXPECT_EQ(engine::random::uniformInt(0, 1 << 30), first);
  // Left free, the starts differ (two equal fresh seeds are a one in 2^32 chance).
  engine::random::fixStartSeed(std::nullopt);
  EXPECT_NE(engine::random::startSeed(), engine::random::startSeed());
}
