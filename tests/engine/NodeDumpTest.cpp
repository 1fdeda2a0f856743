// The JSON picture of a node tree: kinds, world positions and sizes, texts
// and image names, and the file it is written to.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Label.h"
#include "engine/NodeDump.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class NodeDumpTest : public testsupport::EngineTest {};

TEST_F(NodeDumpTest, NodesShowKindPlaceTextAndImage) {
  auto root = Node::create();
  root->setPosition(100, 200);
  // The scale makes world values differ from local ones, so a dump that gave plain local positions
  // or sizes would fail the checks below.
  root->setScale(2);
  auto label = Label::createWithTTF("分数 12", "fonts/none.ttf", 20);
  label->setName("lblscore");
  label->setTag(7);
  label->setPosition(10, 5);
  label->setVisible(false);
  root->addChild(label);
  auto texture = TextureCache::getInstance()->addImage(writePng("tile.png", 40, 30, {200, 0, 0, 255}));
  ASSERT_TRUE(texture);
  // The frame must be in the cache under "0/3" before the sprite is created, because the sprite
  // finds it by that name.
  SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 40, 30)), "0/3");
  auto sprite = Sprite::createWithSpriteFrameName("0/3");
  ASSERT_TRUE(sprite);
  root->addChild(sprite);
  auto plain = Sprite::createWithTexture(texture);
  root->addChild(plain);

  nlohmann::json j = dumpNodeTree(*root);
  EXPECT_EQ(j["kind"], "Node");
  ASSERT_EQ(j["children"].size(), 3u);
  const auto& l = j["children"][0];
  EXPECT_EQ(l["kind"], "Label");
  EXPECT_EQ(l["name"], "lblscore");
  EXPECT_EQ(l["tag"], 7);
  EXPECT_EQ(l["text"], "分数 12");
  EXPECT_EQ(l["visible"], false);
  EXPECT_FLOAT_EQ(l["x"].get<float>(), 120);  // 100 + 2 * 10
  // 200 + 2 * 5: the parent's scale applies to the child's offset on this axis too.
  EXPECT_FLOAT_EQ(l["y"].get<float>(), 210);
  const auto& s = j["children"][1];
  EXPECT_EQ(s["kind"], "Sprite");
  EXPECT_EQ(s["image"], "0/3");
  EXPECT_FLOAT_EQ(s["width"].get<float>(), 80);  // scaled into the world
  EXPECT_FLOAT_EQ(s["height"].get<float>(), 60);
  // This sprite was made from a texture and not from a named frame, so its image text is searched
  // for the file name instead of being compared whole.
  EXPECT_NE(j["children"][2]["image"].get<std::string>().find("tile.png"), std::string::npos);

  std::string file = tmp_.file("tree.json");
  ASSERT_TRUE(writeNodeTree(*root, file));
  std::ifstream in(file);
  // Comparing the parsed file with the tree dumped earlier also covers the fields not checked one
  // by one above.
  EXPECT_EQ(nlohmann::json::parse(in), j);
  // A missing folder is reported through the return value and is not created on the way.
  EXPECT_FALSE(writeNodeTree(*root, tmp_.file("no/such/folder/tree.json")));
}

}  // namespace
