// Colour numbers, the shared grey state and the shake.
#include <gtest/gtest.h>

#include "app/utilities/qvColor.h"
#include "app/utilities/qvShader.h"
#include "app/views/kit/qvActions.h"
#include "engine/Node.h"
#include "support/EngineFixture.h"

namespace {

// Splits colour numbers into their channels, compares the two shader states by identity, and runs
// a shake on a node in a live scene to follow where it moves.
TEST(qvColorTest, NumbersDecodeRedFromTheHighestByte) {
  EXPECT_EQ(qv::color::c4b(16777215), (engine::Color4B{255, 255, 255, 255}));
  EXPECT_EQ(qv::color::c4b(0, 127), (engine::Color4B{0, 0, 0, 127}));
  EXPECT_EQ(qv::color::c3b(0x123456), (engine::Color3B{0x12, 0x34, 0x56}));
  const auto red = qv::color::c4f(0xff0000);
  EXPECT_FLOAT_EQ(red.r, 1.f);
  EXPECT_FLOAT_EQ(red.g, 0.f);
  EXPECT_FLOAT_EQ(red.a, 1.f);
  EXPECT_EQ(qv::color::randc4b(77).a, 77);
  EXPECT_EQ(qv::shader::getGrayProgramState(), qv::shader::getGrayProgramState());
  EXPECT_NE(qv::shader::getGrayProgramState(), qv::shader::getNormalProgramState());
}

class qvActionsTest : public testsupport::EngineTest {};

TEST_F(qvActionsTest, ShakeIsEightMovesAndEndsWhereItStarted) {
  auto* scene = runScene();
  auto node = engine::Node::create();
  node->setPosition(100, 200);
  scene->addChild(node);
  auto shake = qv::actions::shakeAction({.dt = 0.4f, .x = 5, .y = 5});
  EXPECT_FLOAT_EQ(shake->getDuration(), 0.4f);
  node->runAction(shake);
  // 0.4 s over eight moves is 0.05 s each, so one tick completes the first move and adds the full
  // 5 to both axes.
  tick(0.05f);
  EXPECT_NEAR(node->getPositionX(), 105, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 205, 1e-3);
  // Nine ticks come to 0.45 s, past the 0.4 s total, so rounding cannot leave the last move
  // unfinished.
  tick(0.05f, 8);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 200, 1e-3);
}

}  // namespace
