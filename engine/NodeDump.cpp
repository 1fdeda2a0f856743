/*
 * Walks a node tree depth first and turns each node into a JSON object, then optionally writes the
 * result to a file. The recursive dump collects the fields common to all nodes, has describe add
 * text or image by concrete type, and recurses into the children. Nodes are only read, through
 * const references.
 */
#include "engine/NodeDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/ui/BitmapLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

namespace {

// typeid on the reference yields the dynamic class, so "engine::ui::Button" comes out as "Button".
// __cxa_demangle allocates with malloc, hence std::free as the deleter; if it fails, the mangled
// name is used.
std::string kindOf(const Node& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  // Without namespaces; template arguments are not expected on nodes.
  auto cut = name.rfind("::");
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string imageOf(const SpriteFramePtr& frame, const TexturePtr& texture) {
  if (frame) {
    std::string name = SpriteFrameCache::getInstance()->nameOfFrame(frame.get());
    if (!name.empty()) return name;
  }
  return texture ? texture->getPath() : std::string();
}

// The first cast that succeeds decides, so a new branch for a subclass must stand before its base
// class. Empty texts of buttons and empty image names leave their key out.
void describe(const Node& node, nlohmann::json& out) {
  if (const auto* label = dynamic_cast<const Label*>(&node)) {
    out["text"] = label->getString();
  } else if (const auto* rich = dynamic_cast<const ui::RichText*>(&node)) {
    out["text"] = rich->getString();
  } else if (const auto* bitmap = dynamic_cast<const ui::BitmapLabel*>(&node)) {
    out["text"] = bitmap->getString();
  } else if (const auto* button = dynamic_cast<const ui::Button*>(&node)) {
    if (!button->getTitleText().empty()) out["text"] = button->getTitleText();
    if (const auto* face = button->getRendererNormal(); face && face->getTexture())
      out["image"] = face->getTexture()->getPath();
  } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
    std::string image = imageOf(sprite->getSpriteFrame(), sprite->getTexture());
    if (!image.empty()) out["image"] = image;
  } else if (const auto* nine = dynamic_cast<const ui::Scale9Sprite*>(&node)) {
    if (nine->getTexture()) out["image"] = nine->getTexture()->getPath();
  }
}

nlohmann::json dump(const Node& node) {
  nlohmann::json j = nlohmann::json::object();
  j["kind"] = kindOf(node);
  j["name"] = node.getName();
  j["tag"] = node.getTag();
  const Size& size = node.getContentSize();
  Vec2 anchor{size.width * node.getAnchorPoint().x, size.height * node.getAnchorPoint().y};
  Vec2 world = node.convertToWorldSpace(anchor);
  Vec2 origin = node.convertToWorldSpace({0, 0});
  Vec2 corner = node.convertToWorldSpace({size.width, size.height});
  j["x"] = world.x;
  j["y"] = world.y;
  // Taken from two opposite corners: a 100 by 40 node turned by 90 degrees at scale 1 gives 40 by
  // 100. The absolute value keeps mirrored nodes positive.
  j["width"] = std::abs(corner.x - origin.x);
  j["height"] = std::abs(corner.y - origin.y);
  // The node's own flag: a child of a hidden parent can still report true.
  j["visible"] = node.isVisible();
  describe(node, j);
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : node.getChildren()) children.push_back(dump(*child));
  j["children"] = std::move(children);
  return j;
}

}  // namespace

nlohmann::json dumpNodeTree(const Node& node) { return dump(node); }

bool writeNodeTree(const Node& node, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // With the replace handler, invalid UTF-8 in a name or text becomes a replacement character
  // instead of throwing.
  out << dumpNodeTree(node).dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Flushing first lets a failed write of buffered data show in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace engine
