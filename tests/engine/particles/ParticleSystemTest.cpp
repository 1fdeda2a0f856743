/*
 * Runs particle systems as nodes in a scene: they are created from a file, added, advanced with
 * tick and drawn. The tests follow a system to its end, restart it, and show that a file that
 * cannot be used still gives a working node with a built-in burst.
 */
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/fixtures/Fixtures.h"
#include "engine/fixtures/RenderFixture.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {
class ParticleSystemTest : public RenderTest {
 protected:
  // The base set-up comes first; the added search path then lets the tests name fixture files by
  // relative path.
  void SetUp() override {
    RenderTest::SetUp();
    FileUtils::getInstance()->addSearchPath(fixturesDir() + "/");
  }
};
}  // namespace

TEST_F(ParticleSystemTest, LivesItsCourseAndRemovesItselfWhenAsked) {
  auto p = ParticleSystem::create("particles/burst.plist");
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->isFallback());
  p->setAutoRemoveOnFinish(true);
  p->setPosition(360, 640);
  scene_->addChild(p);
  tick(0.1f, 3);
  EXPECT_GT(p->getParticleCount(), 0);
  draw();
  EXPECT_GT(renderer_->getDrawCallsLastFrame(), 0);
  // With the three steps before, 2.3 s have passed, more than the 1.5 s the burst needs, so the
  // system has finished and left its parent.
  tick(0.1f, 20);  // 0.5 s of emission and 1 s of life
  EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, ResetRestartsWithoutNewStorage) {
  auto p = ParticleSystem::create("particles/burst.plist");
  scene_->addChild(p);
  // Two seconds outlast the burst. Auto-removal is not asked for here, so the finished system can
  // be started again.
  tick(0.1f, 20);
  EXPECT_TRUE(p->isFinished());
  const Particle* storage = p->emitter().particles();
  p->resetSystem();
  tick(0.1f, 2);
  EXPECT_TRUE(p->isActive());
  EXPECT_GT(p->getParticleCount(), 0);
  // The same address shows that the restart reused the particle array instead of allocating
  // another.
  EXPECT_EQ(p->emitter().particles(), storage);
}

TEST_F(ParticleSystemTest, MissingOrMalformedFilesShowThePlainBurst) {
  auto missing = ParticleSystem::create("particles/none.plist");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->isFallback());
  EXPECT_TRUE(logMentions("particles/none.plist"));
  tmp_.write("particles/bad.plist", "<plist><dict><key>maxParticles</key><string>lots</string></dict></plist>");
  // Creation does not return null for a bad file, so callers can place the result like any other
  // system; isFallback tells the two apart.
  auto bad = ParticleSystem::create(tmp_.file("particles/bad.plist"));
  EXPECT_TRUE(bad->isFallback());
  bad->setPosition(100, 100);
  scene_->addChild(bad);
  tick(0.1f, 2);
  EXPECT_GT(bad->getParticleCount(), 0);
  draw();
}
