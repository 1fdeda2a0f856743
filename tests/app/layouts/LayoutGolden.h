#pragma once

// What the golden tests of the game's layouts share: a fixture that loads a
// layout of the package, optionally with stand-in art (a plain image of each
// file's recorded size, written to a temporary folder searched first) so
// that sprites are real sprites; paths to nodes ("btnReplay/Text_2") and a
// text dump of a tree for comparing two layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/layouts/LayoutLoader.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/LayoutComponent.h"
#include "support/EngineFixture.h"

namespace golden {

using engine::Node;
using engine::Size;
using engine::Vec2;
using nlohmann::json;

inline void expectAt(Node* node, Vec2 p, const std::string& what) {
  ASSERT_NE(node, nullptr) << what;
  EXPECT_NEAR(node->getPosition().x, p.x, 1e-3) << what;
  EXPECT_NEAR(node->getPosition().y, p.y, 1e-3) << what;
}

// The node's box in its parent's space.
inline void expectBox(const Node* node, engine::Rect box, const std::string& what) {
  ASSERT_NE(node, nullptr) << what;
  const engine::Rect b = node->getBoundingBox();
  EXPECT_NEAR(b.getMinX(), box.getMinX(), 1e-3) << what;
  EXPECT_NEAR(b.getMinY(), box.getMinY(), 1e-3) << what;
  EXPECT_NEAR(b.size.width, box.size.width, 1e-3) << what;
  EXPECT_NEAR(b.size.height, box.size.height, 1e-3) << what;
}

class LayoutGoldenTest : public testsupport::EngineTest {
 protected:
  // The document of a layout of the package.
  static json document(const std::string& name) {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(layouts::layoutFile(name));
    EXPECT_TRUE(text) << name;
    return text ? json::parse(*text) : json();
  }
  // The layout, loaded as the package has it but without the package's art:
  // every image is the labelled square.
  layouts::LayoutResult load(const std::string& name) {
    usePackageWithoutArt();
    auto layout = layouts::create(name);
    EXPECT_TRUE(layout) << name;
    return layout ? *layout : layouts::LayoutResult{};
  }
  // A package root holding only the game's layouts and tables.
  void usePackageWithoutArt() {
    const std::filesystem::path bare = tmp_.file("bare");
    if (!std::filesystem::exists(bare)) {
      std::filesystem::create_directories(bare);
      for (const char* folder : {"layouts", "client_config"})
        std::filesystem::create_directory_symlink(std::filesystem::path(PALACE_RES_DIR) / folder, bare / folder);
    }
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(bare.string());
  }
  // The layout with stand-in art for each image file and newSprite name it
  // uses, each of the size the document records (10 x 10 where none).
  layouts::LayoutResult loadWithArt(const std::string& name) {
    engine::FileUtils::getInstance()->addSearchPath(tmp_.path(), true);
    std::function<void(const json&)> walk = [&](const json& n) {
      const std::string kind = n.value("kind", "");
      const bool file = n.value("source", "file") == "file";
      Size size{10, 10};
      if (n.contains("size") && n["size"][0].get<float>() > 0)
        size = {n["size"][0].get<float>(), n["size"][1].get<float>()};
      auto art = [&](const std::string& path) {
        if (!written_.insert(path).second) return;
        writePng(path, static_cast<int>(size.width), static_cast<int>(size.height), {120, 120, 120, 255});
      };
      if (kind == "sprite" && n["source"] == "newSprite") {
        std::string image = n["image"].get<std::string>();
        if (image.find('.') == std::string::npos) image += ".png";
        art("img/" + image);
      } else if (file && kind == "sprite") {
        art(n["image"].get<std::string>());
      }
      for (const auto& c : n.value("children", json::array())) walk(c);
    };
    walk(document(name)["root"]);
    return load(name);
  }

  // The node at a path of names from the root ("btnReplay/Text_2"): at each
  // step the first child of that name.
  static Node* at(const layouts::LayoutResult& layout, const std::string& path) {
    Node* node = layout.root.get();
    std::stringstream steps(path);
    std::string step;
    while (node && std::getline(steps, step, '/')) node = node->getChildByName(step);
    EXPECT_NE(node, nullptr) << path;
    return node;
  }
  static std::string textOf(Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    EXPECT_NE(label, nullptr);
    return label ? label->getString() : "";
  }
  static Size recordedSize(Node* node) { return engine::ui::LayoutComponent::getLayoutComponent(*node)->size; }
  // The layout's own nodes carry a relative layout component; the parts
  // that views make for themselves (faces, squares of missing art) do not.
  static bool ofLayout(const Node* node) { return engine::ui::LayoutComponent::getLayoutComponent(*node) != nullptr; }
  static std::size_t countBelow(const Node* node) {
    std::size_t n = 0;
    for (const auto& c : node->getChildren())
      if (ofLayout(c.get())) n += 1 + countBelow(c.get());
    return n;
  }
  // One line per layout node: its depth, name, tag, kind, place, size, look, text.
  static std::string dump(const Node* node, int depth = 0) {
    if (!ofLayout(node)) return "";
    std::ostringstream out;
    out << depth << ' ' << node->getName() << ' ' << node->getTag() << ' ' << typeid(*node).name() << ' '
        << node->getPosition().x << ',' << node->getPosition().y << ' ' << node->getAnchorPoint().x << ','
        << node->getAnchorPoint().y << ' ' << node->getContentSize().width << 'x' << node->getContentSize().height
        << ' ' << node->getScaleX() << ',' << node->getScaleY() << ' ' << node->isVisible();
    if (auto* label = dynamic_cast<const engine::Label*>(node)) out << ' ' << label->getString();
    out << '\n';
    for (const auto& c : node->getChildren()) out << dump(c.get(), depth + 1);
    return out.str();
  }

  struct Row {
    const char* name;
    int tag;
    Vec2 at;
    const char* parent = nullptr;  // the root when none
    bool hidden = false;
  };
  // The root's children and their children, in tree order, as the rows say.
  static void expectTree(const layouts::LayoutResult& layout, const std::vector<Row>& rows) {
    std::vector<Node*> order;
    for (const auto& c : layout.root->getChildren()) {
      order.push_back(c.get());
      for (const auto& g : c->getChildren())
        if (ofLayout(g.get())) order.push_back(g.get());
    }
    ASSERT_EQ(order.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      Node* n = order[i];
      EXPECT_EQ(n->getName(), r.name) << i;
      EXPECT_EQ(n->getTag(), r.tag) << r.name;
      expectAt(n, r.at, r.name);
      EXPECT_EQ(n->getParent()->getName(), r.parent ? r.parent : "Layer") << r.name;
      EXPECT_EQ(n->isVisible(), !r.hidden) << r.name;
    }
  }

 private:
  std::set<std::string> written_;
};

}  // namespace golden
