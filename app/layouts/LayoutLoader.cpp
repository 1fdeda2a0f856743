/*
 * Turns a layout's JSON into a tree of engine nodes. create() reads the file, createFromText()
 * parses it, and createFromDocument() checks it before Builder walks it depth first. The check has
 * to come first, because the makers read required fields without testing for them. Each node is
 * made by its kind, placed, bound to its layout data and attached to its parent before its own
 * children are built. If the document asks for exports, nodes are also collected by name. The
 * button maker is one slot shared by all layouts.
 */
#include "app/layouts/LayoutLoader.h"

#include <algorithm>
#include <utility>

#include "app/layouts/LayoutError.h"
#include "app/layouts/LayoutRoot.h"
#include "app/layouts/LayoutSchema.h"
#include "app/layouts/MissingArt.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"

namespace layouts {

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using nlohmann::json;

Vec2 point(const json& node, const char* key, Vec2 fallback) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}
// A missing size reads as 0 by 0, so callers that need to tell "none recorded" from zero test for
// the key themselves.
Size size(const json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end()) return {0, 0};
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}
engine::Rect rect(const json& v) {
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}
// The fraction is cut off, so 127.9 gives 127. The value must lie within 0 to 255, as converting a
// double outside the target's range is undefined.
std::uint8_t byte(const json& v) { return static_cast<std::uint8_t>(v.get<double>()); }
// A missing key gives an empty string; makeButton relies on this for the optional pressed and
// disabled images.
std::string text(const json& node, const char* key) {
  auto it = node.find(key);
  return it == node.end() ? std::string() : it->get<std::string>();
}

// Any code other than 1 or 2 falls back to left.
engine::TextHAlignment hAlign(int a) {
  return a == 1   ? engine::TextHAlignment::Center
         : a == 2 ? engine::TextHAlignment::Right
                  : engine::TextHAlignment::Left;
}
engine::TextVAlignment vAlign(int a) {
  return a == 1   ? engine::TextVAlignment::Center
         : a == 2 ? engine::TextVAlignment::Bottom
                  : engine::TextVAlignment::Top;
}

// The text colour has three parts and is made opaque with 255; an outline brings its own fourth
// part for opacity.
Node::Ptr makeText(const json& n) {
  auto label = engine::Label::createWithTTF(n["text"].get<std::string>(), n["font"].get<std::string>(),
                                            n["fontSize"].get<float>());
  const json& c = n["color"];
  label->setTextColor({byte(c[0]), byte(c[1]), byte(c[2]), 255});
  if (auto it = n.find("outline"); it != n.end()) {
    const json& o = (*it)["color"];
    label->enableOutline({byte(o[0]), byte(o[1]), byte(o[2]), byte(o[3])}, (*it)["width"].get<int>());
  }
  if (auto it = n.find("align"); it != n.end())
    label->setAlignment(hAlign((*it)[0].get<int>()), vAlign((*it)[1].get<int>()));
  return label;
}

// Only the exact word "frame" selects a sprite frame; a missing source means a plain image file.
engine::ui::TextureResType sourceOf(const json& n) {
  return text(n, "source") == "frame" ? engine::ui::TextureResType::PLIST : engine::ui::TextureResType::LOCAL;
}

Node::Ptr makeImage(const json& n) {
  auto view = engine::ui::ImageView::create();
  view->loadTexture(n["image"].get<std::string>(), sourceOf(n));
  if (auto it = n.find("capInsets"); it != n.end()) {
    view->setScale9Enabled(true);
    view->setCapInsets(rect(*it));
  }
  // Following the texture's size is switched off before the recorded size is set, so that the
  // recorded size holds.
  view->ignoreContentAdaptWithSize(false);
  view->setContentSize(size(n, "size"));
  return view;
}

// A static inside a function exists from its first use, so the slot can be filled or read at any
// point of start-up.
ButtonMaker& buttonMakerSlot() {
  static ButtonMaker maker;
  return maker;
}

// The slot is read for each button, so a maker installed later affects only the buttons made after
// it.
std::shared_ptr<engine::ui::Button> newButton() {
  if (const ButtonMaker& maker = buttonMakerSlot()) return maker();
  qv::log::warn("layouts - no button maker installed, a plain button stands in");
  return engine::ui::Button::create();
}

Node::Ptr makeButton(const json& n) {
  auto button = newButton();
  button->loadTextures(n["normal"].get<std::string>(), text(n, "pressed"), text(n, "disabled"), sourceOf(n));
  if (auto it = n.find("capInsets"); it != n.end()) {
    button->setScale9Enabled(true);
    button->setCapInsets(rect(*it));
  }
  button->setContentSize(size(n, "size"));
  button->setPropagateTouchEvents(true);
  // Title size and colour are fixed here, not taken from the document.
  button->setTitleFontSize(14);
  button->setTitleColor({65, 65, 70});
  return button;
}

Node::Ptr makeSprite(const json& n) {
  const std::string image = n["image"].get<std::string>();
  const std::string source = n["source"].get<std::string>();
  Node::Ptr sprite;
  if (source == "file")
    sprite = engine::Sprite::create(image);
  else if (source == "frame")
    sprite = qv::ui::newSpriteFrame(image);
  // newSprite finds the file or frame of the name, or gives the labelled
  // square; a square stands in a sprite's recorded size where the document
  // records one, so what rides on it stays in place, except that newSprite's
  // own square keeps its own size.
  if (!sprite) {
    sprite = qv::ui::newSprite(image);
    // With source "frame", size 80 by 40 and no art, the square is fitted to 80 by 40; with source
    // "newSprite" it is left alone.
    if (!dynamic_cast<engine::Sprite*>(sprite.get()) && source != "newSprite" && n.contains("size"))
      fitMissingArt(*sprite, size(n, "size"), false);
  }
  // Blending and mirroring apply to real sprites only; the square is skipped.
  if (auto* s = dynamic_cast<engine::Sprite*>(sprite.get())) {
    engine::BlendFunc blend = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    if (auto it = n.find("blend"); it != n.end()) blend = {(*it)[0].get<unsigned>(), (*it)[1].get<unsigned>()};
    s->setBlendFunc(blend);
    if (n.value("mirror", false)) s->setFlippedX(true);
  }
  return sprite;
}

// The static casts hold because Builder::node made the node from this same kind. Sprites give
// false, since makeSprite has already dealt with their missing art.
bool hasMissingArt(const Node& node, const std::string& kind) {
  if (kind == "image") return !static_cast<const engine::ui::ImageView&>(node).getVirtualRenderer()->hasImage();
  if (kind == "button") return !static_cast<const engine::ui::Button&>(node).getRendererNormal()->hasImage();
  return false;
}

// The relative layout data: the recorded size, the node's place and size as
// fractions of the parent, its margins to the parent's edges, and what the
// document adds. A node whose x-percent switch is on stands at that fraction
// of the parent's width.
void bindLayout(Node& node, const json& n, Size recorded, const Size& parent) {
  auto& c = engine::ui::LayoutComponent::bindLayoutComponent(node);
  c.size = recorded;
  const json* extra = n.contains("layout") ? &n["layout"] : nullptr;
  const bool byPercentX = extra && extra->value("percentPositionX", false);
  // The node must move before its position is read below, or the margins would describe the old
  // place. A fraction of 0.5 in a parent 720 wide puts it at 360.
  if (byPercentX && extra->contains("percentPosition"))
    node.setPositionX((*extra)["percentPosition"][0].get<float>() * parent.width);
  const Vec2 pos = node.getPosition();
  const Vec2 ap = node.getAnchorPoint();
  // At x 360 with anchor 0.5 and width 200, left is 260; in a parent 720 wide the right margin is
  // then 720 - 260 - 200 = 260. The node's scale is not counted.
  const float left = pos.x - ap.x * recorded.width;
  const float bottom = pos.y - ap.y * recorded.height;
  c.leftMargin = left;
  c.bottomMargin = bottom;
  c.rightMargin = parent.width - left - recorded.width;
  c.topMargin = parent.height - bottom - recorded.height;
  // Guards the divisions: under a parent without width or height the fractions keep the
  // component's own defaults.
  if (parent.width > 0 && parent.height > 0) {
    c.percentPosition = {pos.x / parent.width, pos.y / parent.height};
    c.percentSize = {recorded.width / parent.width, recorded.height / parent.height};
  }
  if (!extra) return;
  if (auto e = extra->find("edges"); e != extra->end()) {
    // The numbers are cast straight to the enum, so documents depend on the order of its values.
    c.horizontalEdge = static_cast<engine::ui::LayoutComponent::Edge>((*e)[0].get<int>());
    c.verticalEdge = static_cast<engine::ui::LayoutComponent::Edge>((*e)[1].get<int>());
  }
  c.percentPositionXEnabled = byPercentX;
  // A recorded fraction replaces the one computed above, even when the x-percent switch is off.
  if (auto p = extra->find("percentPosition"); p != extra->end())
    c.percentPosition = {(*p)[0].get<float>(), (*p)[1].get<float>()};
  if (auto p = extra->find("percentSize"); p != extra->end())
    c.percentSize = {(*p)[0].get<float>(), (*p)[1].get<float>()};
}

// Serves one build() call: nodes_ points into that call's local result, so node() and children()
// must not run outside it.
class Builder {
 public:
  explicit Builder(bool exportNodes) : exportNodes_(exportNodes) {}

  LayoutResult build(const json& doc) {
    const json& r = doc["root"];
    Node::Ptr root;
    if (r["kind"] == "widget")
      root = LayoutRootWidget::create();
    else
      root = LayoutRootNode::create();
    root->setName("Layer");
    // No place of its own: the loading screen places it, at its bottom-left
    // corner unless it names another anchor.
    root->setAnchorPoint({0, 0});
    const Size design = size(r, "size");
    // The root has no parent to measure against, so only its size is bound, without margins or
    // fractions.
    engine::ui::LayoutComponent::bindLayoutComponent(*root).size = design;
    root->setContentSize(design);
    LayoutResult result;
    if (exportNodes_) result.nodes["Layer"] = root;
    nodes_ = &result.nodes;
    children(*root, r);
    result.root = root;
    // A document without timeSpeed plays at speed 1.
    result.animation = engine::ui::ActionTimeline::create(0, doc.value("timeSpeed", 1.f));
    return result;
  }

 private:
  void children(Node& parent, const json& n) {
    auto it = n.find("children");
    if (it == n.end()) return;
    for (const json& child : *it) node(parent, child);
  }

  void node(Node& parent, const json& n) {
    // The chain below ends in makeSprite for whatever kind is left, which relies on the earlier
    // check having refused unknown kinds.
    const std::string kind = n["kind"].get<std::string>();
    Node::Ptr made;
    if (kind == "widget")
      made = engine::ui::Widget::create();
    else if (kind == "node")
      made = Node::create();
    else if (kind == "text")
      made = makeText(n);
    else if (kind == "image")
      made = makeImage(n);
    else if (kind == "button")
      made = makeButton(n);
    else
      made = makeSprite(n);
    // A sprite's recorded size is its image's and a text's its text's, unless
    // the document recorded one.
    const bool ownSize = (kind == "sprite" || kind == "text") && !n.contains("size");
    // A text or sprite without a recorded size is measured after it is made; reading 0 by 0
    // instead would give bindLayout wrong margins.
    const Size recorded = ownSize ? made->getContentSize() : size(n, "size");
    // Images and buttons were sized by their makers, and texts and sprites keep their own size
    // even when the document records another.
    if (kind == "widget" || kind == "node") made->setContentSize(recorded);

    made->setName(n["name"].get<std::string>());
    made->setTag(n["tag"].get<int>());
    // The square standing in a missing sprite has a see-through colour of
    // its own; what rides on it keeps its own look, as it would over the art.
    const bool standIn = kind == "sprite" && !dynamic_cast<engine::Sprite*>(made.get());
    made->setCascadeColorEnabled(!standIn);
    made->setCascadeOpacityEnabled(!standIn);
    if (n.value("hidden", false)) made->setVisible(false);
    // Plain nodes default to the bottom-left corner, the other kinds to their centre.
    made->setAnchorPoint(point(n, "anchor", kind == "node" ? Vec2{0, 0} : Vec2{0.5f, 0.5f}));
    made->setPosition(point(n, "position", {0, 0}));
    const Vec2 scale = point(n, "scale", {1, 1});
    const bool mirror = n.value("mirror", false);
    // Mirroring depends on the kind: with scale 2 by 2 an image gets -2 by 2 and a button 2 by -2.
    // A sprite was already flipped in makeSprite, so its scale stays as it is.
    made->setScale(kind == "image" && mirror ? -scale.x : scale.x, kind == "button" && mirror ? -scale.y : scale.y);
    if (hasMissingArt(*made, kind))
      coverMissingArt(*made, kind == "image" ? n["image"].get<std::string>() : n["normal"].get<std::string>(),
                      kind == "button");
    // Must follow the anchor and position calls, whose results it reads. The parent's size is
    // final by now, because a parent is finished before its children.
    bindLayout(*made, n, recorded, parent.getContentSize());

    parent.addChild(made);
    // If two nodes share a name, the later one replaces the earlier in the map.
    if (exportNodes_) (*nodes_)[made->getName()] = made;
    children(*made, n);
  }

  bool exportNodes_;
  std::map<std::string, Node::Ptr, std::less<>>* nodes_ = nullptr;
};

}  // namespace

void setButtonMaker(ButtonMaker maker) { buttonMakerSlot() = std::move(maker); }
const ButtonMaker& getButtonMaker() { return buttonMakerSlot(); }

// Exported names are tried first, then the tree is searched from the root. The pointer does not
// own the node, so it is good only while the result or the tree keeps that node alive.
Node* LayoutResult::get(std::string_view name) const {
  if (auto it = nodes.find(name); it != nodes.end()) return it->second.get();
  return lookup(root.get(), name);
}

std::string layoutFile(const std::string& name) { return "layouts/" + name + ".json"; }

// Neither slash nor dot is accepted, so the path made from the name stays directly inside
// "layouts/". A name of 128 characters passes; 129 or none fails.
bool isLayoutName(std::string_view name) {
  return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Gives no value only when the file cannot be read; a bad name or an unusable document throws
// LayoutError instead.
std::optional<LayoutResult> create(const std::string& name) {
  if (!isLayoutName(name)) throw LayoutError(name, "", "not a layout name");
  const std::string file = layoutFile(name);
  auto text = engine::FileUtils::getInstance()->getStringFromFile(file);
  if (!text) return std::nullopt;
  return createFromText(*text, name, file);
}

// Parser errors are turned into LayoutError with the file's name, so callers need not know the
// JSON library's exceptions.
LayoutResult createFromText(const std::string& text, const std::string& name, const std::string& file) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    throw LayoutError(file, "", std::string("cannot be parsed: ") + e.what());
  }
  return createFromDocument(doc, name, file);
}

LayoutResult createFromDocument(const json& doc, const std::string& name, const std::string& file) {
  // Stands outside the try block, so an error raised by the check reaches the caller unwrapped.
  checkLayoutDocument(doc, name, file);
  try {
    return Builder(doc.value("exportNodes", false)).build(doc);
  } catch (const LayoutError&) {
    throw;
  } catch (const std::exception& e) {
    // The checked document still failed to build: nothing of it is handed out.
    throw LayoutError(file, "", std::string("cannot be built: ") + e.what());
  }
}

}  // namespace layouts
