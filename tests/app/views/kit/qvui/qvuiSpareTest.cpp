// The spare factories, the resource package, the black cover and ladybug
// actions and the shader programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/configs/kvq.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvShader.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvActions.h"
#include "app/views/kit/qvui.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "engine/draw/DrawNode.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/RichText.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Size;

// The fixture looks up files in a temporary directory, and tests write packages, images and shader
// sources there before asking the factories for objects. The open package, the program cache and
// the layout creator outlast a single test, so they are reset between tests and what a test sees
// comes from its own files. Timed parts drive the scene by hand with tick() and add up the seconds
// to know which phase an action has reached.
class qvuiSpareTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.path()});
    QVButler::getInstance()->closePackage();
    qv::shader::clearProgramCache();
  }
  // The layout creator is reset here because the ladybug test installs one and does not take it
  // out itself.
  void TearDown() override {
    QVButler::getInstance()->closePackage();
    qv::shader::clearProgramCache();
    qv::ui::setLayoutCreator({});
    EngineTest::TearDown();
  }
  // A package of the given entries at res/res.pac.
  void writePackage(const std::vector<std::pair<std::string, std::string>>& entries, bool cut = false) {
    // The header is a magic line, the entry count and a "size name" line per entry. The bodies
    // follow with nothing between them, so the sizes alone tell where one ends. {"a", "xyz"} gives
    // the header lines "QVPAC 1", "1" and "3 a", then the bytes xyz.
    std::string header = "QVPAC 1\n" + std::to_string(entries.size()) + "\n", body;
    for (const auto& [name, bytes] : entries) {
      header += std::to_string(bytes.size()) + " " + name + "\n";
      body += bytes;
    }
    // Leaves one byte less than the sizes promise. The body must not be empty here, as pop_back()
    // on an empty string is undefined.
    if (cut) body.pop_back();
    tmp_.write("res/res.pac", header + body);
  }
  static std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(qvuiSpareTest, PackageGivesItsFilesAndSpritesFromThem) {
  // No package has been written yet. The same call succeeds further down without closePackage(),
  // so a failed open is not remembered.
  EXPECT_THROW(QVButler::getInstance()->getPackage(), qv::AssertionError);
  try {
    QVButler::getInstance()->getPackage();
  } catch (const qv::AssertionError& e) {
    EXPECT_STREQ(e.what(), "Package open failed at path[res/res.pac]");
  }
  const std::string png = bytesOf(writePng("src/pic.png", 12, 7, {1, 2, 3, 255}));
  writePackage({{"notes.txt", "hello"}, {"img/pic.png", png}, {"empty", ""}});
  auto* butler = QVButler::getInstance();
  EXPECT_EQ(butler->getPackage().size(), 3u);
  auto notes = butler->getFileInPackage("notes.txt");
  ASSERT_TRUE(notes.has_value());
  EXPECT_EQ(std::string(notes->begin(), notes->end()), "hello");
  EXPECT_TRUE(butler->getFileInPackage("empty").has_value());
  EXPECT_FALSE(butler->getFileInPackage("nothing.txt").has_value());

  auto sprite = qv::ui::newSpriteFromPackage("img/pic.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), (Size{12, 7}));
  EXPECT_EQ(qv::ui::newSpriteFromPackage("img/none.png"), nullptr);
  EXPECT_EQ(qv::ui::newSpriteFromPackage("notes.txt"), nullptr);  // not an image
}

TEST_F(qvuiSpareTest, ABrokenPackageDoesNotOpen) {
  // In turn: a wrong first line, a count that is not a number, and a count of 2 with one entry
  // line.
  for (const std::string text : {"PAK\n1\n1 a\nx", "QVPAC 1\nmany\n", "QVPAC 1\n2\n1 a\n"}) {
    SCOPED_TRACE(text);
    tmp_.write("res/res.pac", text);
    QVButler::getInstance()->closePackage();
    EXPECT_THROW(QVButler::getInstance()->getPackage(), qv::AssertionError);
  }
  writePackage({{"a", "xyz"}}, /*cut=*/true);
  QVButler::getInstance()->closePackage();
  EXPECT_THROW(QVButler::getInstance()->getPackage(), qv::AssertionError);
}

TEST_F(qvuiSpareTest, SpareFactories) {
  auto vertical = qv::ui::newVerticalLabel({.text = "春夏秋", .font = "", .size = 30, .color = {0, 0, 0, 255}});
  auto* rich = dynamic_cast<engine::ui::RichText*>(vertical.get());
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->getString(), "春夏秋");
  EXPECT_EQ(rich->getStyle().font, kvq::FONT_YUES);
  EXPECT_GT(vertical->getContentSize().height, vertical->getContentSize().width);
  EXPECT_THROW(qv::ui::newVerticalLabel({}), qv::AssertionError);

  writePng("img/face.png", 30, 20, {9, 9, 9, 255});
  EXPECT_NE(qv::ui::newImageView("face"), nullptr);
  EXPECT_EQ(qv::ui::newImageView("no_face"), nullptr);

  qv::ui::EditBoxParams ep;
  ep.size = {240, 60};
  ep.normal = "face";
  ep.pressed = "face";
  auto edit = qv::ui::newEditBox(ep);
  ASSERT_NE(dynamic_cast<engine::ui::EditBox*>(edit.get()), nullptr);
  // The pressed art is a hidden child stretched from 30x20 to the box's 240x60. No art was named
  // for the disabled state, so that child is absent.
  auto* pressed = edit->getChildByName("pressed");
  ASSERT_NE(pressed, nullptr);
  EXPECT_FALSE(pressed->isVisible());
  EXPECT_EQ(pressed->getContentSize(), (Size{240, 60}));
  EXPECT_EQ(edit->getChildByName("disabled"), nullptr);

  auto node = Node::create();
  node->setContentSize({50, 50});
  auto child = Node::create();
  child->setContentSize({10, 10});
  // The child covers x -20 to -10 and y -10 to 0, so with the 50x50 node the hierarchy is 70x60.
  // The wrapper takes that size and the node moves by (20, 10) to bring the lowest corner to its
  // origin.
  child->setPosition(-20, -10);
  node->addChild(child);
  auto wrapped = qv::ui::wrapHierarchy(node, true);
  EXPECT_EQ(wrapped->getContentSize(), (Size{70, 60}));
  EXPECT_EQ(node->getParent(), wrapped.get());
  EXPECT_EQ(node->getPosition(), (engine::Vec2{20, 10}));
  ASSERT_EQ(wrapped->getChildrenCount(), 2u);
  auto* mark = dynamic_cast<engine::LayerColor*>(wrapped->getChildren()[1].get());
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->getOpacity(), 128);
  EXPECT_EQ(mark->getContentSize(), (Size{70, 60}));

  EXPECT_EQ(qv::ui::drawBorder(node.get()), node.get());
  EXPECT_NE(dynamic_cast<engine::DrawNode*>(node->getChildByName("__border")), nullptr);
}

TEST_F(qvuiSpareTest, BlackCoverFadesInAndOut) {
  EXPECT_EQ(qv::actions::newBlackInOutAction(), nullptr);  // no scene to cover
  auto* scene = runScene();
  auto action = qv::actions::newBlackInOutAction();
  ASSERT_NE(action, nullptr);
  // The cover joins the running scene when the action is made, before it runs, and starts fully
  // transparent.
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  auto* cover = scene->getChildren()[0].get();
  EXPECT_EQ(cover->getOpacity(), 0);
  EXPECT_EQ(cover->getContentSize(), director().getVisibleSize());
  EXPECT_NE(QVButton::touchTarget(cover), nullptr);  // nothing under it takes touches
  scene->runAction(action);
  tick(0.5f);
  EXPECT_GT(cover->getOpacity(), 100);
  EXPECT_LT(cover->getOpacity(), 150);
  // 0.99 s into a fade of 1 s gives 255 x 0.99, about 252.
  tick(0.49f);
  EXPECT_GE(cover->getOpacity(), 250);
  tick(0.01f);
  tick(0.5f, 2);
  tick(0.01f);
  EXPECT_EQ(scene->getChildrenCount(), 0u);

  // -1 leaves the screen black; a delay is taken as whole seconds.
  scene->runAction(qv::actions::newBlackInAction(-1));
  tick(0.5f, 10);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_EQ(scene->getChildren()[0]->getOpacity(), 255);
  scene->removeAllChildren();
  scene->runAction(qv::actions::newBlackInAction(2.7f));
  tick(0.5f, 7);  // 1 s in, 2 s wait, half the fade out
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  // 4.5 s in all. Cut to whole seconds, 2.7 makes the sequence 1 + 2 + 1 = 4 s, so the cover is
  // gone; with 2.7 kept it would last 4.7 s and still be there.
  tick(0.5f, 2);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(qvuiSpareTest, LadybugPlaysOnItsCountdown) {
  EXPECT_THROW(qv::actions::newLadybugAction(), qv::AssertionError);  // no "aniBug" layout
  qv::ui::setLayoutCreator([](const std::string& name) -> std::optional<qv::ui::CSLayout> {
    if (name != "aniBug") return std::nullopt;
    auto root = Node::create();
    root->setName("Layer");
    return qv::ui::CSLayout{root, engine::ui::ActionTimeline::create(40)};
  });
  auto* scene = runScene();
  // A fixed seed repeats the same random draws on each run, which the exact tick count below
  // relies on.
  engine::random::seed(7);
  auto bug = qv::actions::newLadybugAction();
  ASSERT_NE(bug.node, nullptr);
  scene->addChild(bug.node);
  bug.run();
  EXPECT_FALSE(bug.timeline->isPlaying());
  tick(0.5f, 2);
  tick(0.01f);
  // Two ticks a second (the scene's and the scheduler's): 1 -> 0 -> play.
  EXPECT_TRUE(bug.timeline->isPlaying());
  // The countdown also ticks from the scheduler, so it is stopped explicitly before the node
  // leaves the scene.
  bug.stop();
  scene->removeAllChildren();
}

TEST_F(qvuiSpareTest, ProgramsAreMadeOnceFromTheirSources) {
  // With no sources on disk the call throws, and it works once they are written, so the failure is
  // not cached.
  EXPECT_THROW(qv::shader::getGrayProgram(), qv::AssertionError);
  tmp_.write("res/Shaders/defaultVert.fsh", "vert");
  tmp_.write("res/Shaders/gray.fsh", "gray");
  tmp_.write("res/Shaders/defaultFrag.fsh", "frag");
  auto gray = qv::shader::getGrayProgram();
  EXPECT_EQ(gray, qv::shader::getGrayProgram());
  EXPECT_EQ(gray->key, "shader_qv_gray");
  EXPECT_EQ(gray->fragmentSource, "gray");
  EXPECT_EQ(gray->state, qv::shader::getGrayProgramState());
  auto normal = qv::shader::getNormalProgram();
  EXPECT_EQ(normal->vertexSource, "vert");
  EXPECT_EQ(normal->state, qv::shader::getNormalProgramState());
}

}  // namespace
