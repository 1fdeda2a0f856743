// Wiring a view's resource children by name, the editor-file road that
// this build cannot load, and the sample screen built from the kit.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"

#include <functional>

#include "app/QVView.h"
#include "app/utilities/AssertionError.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/scenes/meta/sUiKitSample.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutComponent.h"
#include "support/EngineFixture.h"

namespace {

using Type = engine::ui::Widget::TouchEventType;

// These tests build small views and scenes by hand and check how named nodes of a layout turn into
// fields and touch handlers. A layout creator installed in SetUp stands in for the layout files:
// PanelView asks for its resource by name, receives the built tree, and createResoueceBinding then
// matches the table's keys against node names. Touches go through the director's dispatcher, so
// the path from event to view method is run as a whole. The creator is global state, so it is
// installed before a view is made and cleared afterwards.
class PanelView : public QVView {
 public:
  // The binding table names its handler only as the string "onOk", so the method has to be
  // registered under that name before the binding runs.
  PanelView() { defineClassMember("onOk", this, &PanelView::onOk); }
  std::optional<std::string> getResFile() override { return "lPanel.json"; }
  void onOk(engine::ui::Widget* sender, Type type) {
    // A press also reports its beginning; keeping only ENDED makes one full tap count as one
    // entry.
    if (type == Type::ENDED) okFrom.push_back(sender);
  }
  std::vector<engine::ui::Widget*> okFrom;
};

class EditorView : public QVView {
 public:
  std::optional<std::string> RESOURCE_FILENAME() const override { return "uiPanel.csb"; }
};

class BindingTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    qv::ui::setLayoutCreator([](const std::string& name) -> std::optional<qv::ui::CSLayout> {
      // The view asks for "lPanel.json" but this compares with "lPanel", so the name arrives here
      // without its extension.
      if (name != "lPanel") return std::nullopt;
      auto root = engine::Node::create();
      root->setName("Layer");
      engine::ui::LayoutComponent::bindLayoutComponent(*root).size = {300, 200};
      auto ok = engine::ui::Button::create();
      ok->setContentSize({100, 50});
      ok->setName("Button_1");
      root->addChild(ok);
      auto title = engine::Node::create();
      title->setName("Title");
      root->addChild(title);
      return qv::ui::CSLayout{root, nullptr};
    });
  }
  void TearDown() override {
    qv::ui::setLayoutCreator({});
    EngineTest::TearDown();
  }
};

TEST_F(BindingTest, ChildrenBecomeFieldsAndTouchesCallTheViewsMethod) {
  auto* scene = runScene();
  auto view = QVView::make<PanelView>();
  view->createResoueceBinding({
      {"Button_1", {{"varname", "okBtn"}, {"events", {{{"event", "touch"}, {"method", "onOk"}}}}}},
      {"Title", {{"varname", "title"}, {"events", {{{"event", "touch"}, {"method", "onOk"}}}}}},  // takes no touches
      {"Missing", {{"varname", "gone"}}},
  });
  // boundNode takes the varname, not the node's own name: "okBtn" leads to the node called
  // "Button_1".
  auto* ok = view->boundNode("okBtn");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getName(), "Button_1");
  EXPECT_EQ(view->boundNode("title")->getName(), "Title");
  EXPECT_EQ(view->boundNode("gone"), nullptr);

  qv::ui::addTo(view, scene, {0, 0}, {0, 0});
  tick(0.f);
  // (50, 25) is the middle of the 100 x 50 button in its own space, so the touch hits it wherever
  // the view stands.
  const auto at = ok->convertToWorldSpace({50, 25});
  auto& d = director().getEventDispatcher();
  d.handleTouchBegan(1, at);
  d.handleTouchEnded(1, at);
  ASSERT_EQ(view->okFrom.size(), 1u);
  EXPECT_EQ(view->okFrom[0], ok);
}

TEST_F(BindingTest, NoResourceNodeOrAnEditorFileStops) {
  auto bare = std::make_shared<ViewBase>();
  try {
    bare->createResoueceBinding(nlohmann::json::object());
    ADD_FAILURE();
  } catch (const qv::AssertionError& e) {
    EXPECT_STREQ(e.what(), "ViewBase:createResoueceBinding() - not load resource node");
  }
  try {
    // The throw comes out of make itself, so the caller never receives a half-built view.
    QVView::make<EditorView>();
    ADD_FAILURE();
  } catch (const qv::AssertionError& e) {
    EXPECT_STREQ(e.what(), "ViewBase:createResoueceNode() - load resouce node from file \"uiPanel.csb\" failed");
  }
}

}  // namespace

namespace {

// The screen in a package without art (the temporary folder).
class SampleScreenTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(tmp_.path());
  }
};

TEST_F(SampleScreenTest, BuildsFromTheKitWithoutArt) {
  auto scene = sUiKitSample::create();
  director().runWithScene(scene);
  tick(0.1f, 3);
  // Every button and image of the screen stands as its labelled square.
  int squares = 0, layouts = 0;
  // A std::function rather than an auto lambda, because the walk has to call itself by name.
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    if (n->getName() == "__missing_image") ++squares;
    if (dynamic_cast<QVLayout*>(n)) ++layouts;
    for (const auto& c : n->getChildren()) walk(c.get());
  };
  walk(scene.get());
  EXPECT_GE(squares, 8 + 7);  // the grid's eight portraits, seven buttons
  EXPECT_GE(layouts, 4);
}

}  // namespace
