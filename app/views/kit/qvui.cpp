/*
 * Builds, places and measures nodes for the screens and finds the art they show. Sprite factories
 * turn a name into a path through QVButler::getImgFullPath, then try a sprite frame, and end in a
 * labelled square, so a missing picture still takes up room on the screen. Placement ends in
 * addTo, fed with points from positionAt or positionAtRelNode. A sheet must have gone through
 * addSpriteFrames before qvFrameAutoReloader can bring its frames back. The open package, the
 * reloader's frame table and the layout creator are shared by the whole process.
 */
#include "app/views/kit/qvui.h"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_set>

#include "app/components/Component.h"
#include "app/components/ui/UIQueue.h"
#include "app/configs/kvq.h"
#include "app/layouts/LayoutLoader.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLocale.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/qvPath.h"
#include "app/views/controls/QVDialog.h"
#include "app/views/kit/gUtils.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Plist.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/draw/DrawNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Scale9Sprite.h"

namespace qv::ui {

namespace {
void require(bool ok, const char* what) {
  if (!ok) throw qv::AssertionError(what);
}
// A null node, or one for which SIZE gives nothing, counts as 0 x 0.
Size sizeOf(const Node* node) { return SIZE(node).value_or(Size{0, 0}); }
}  // namespace

// --- placement -------------------------------------------------------------
Node* addTo(Node* child, Node* parent, Vec2 ap, Vec2 pos) {
  require(child != nullptr, "child node is nil");
  require(parent != nullptr, "parent node is nil");
  // Holds the child through the move: the old parent may own the only other reference, and removal
  // would then destroy the child before addChild.
  auto keep = child->getPtr();
  if (child->getParent()) child->removeFromParent(false);
  child->setAnchorPoint(ap);
  child->setPosition(pos);
  parent->addChild(keep);
  return child;
}
Node* addTo(const Node::Ptr& child, Node* parent, Vec2 ap, Vec2 pos) { return addTo(child.get(), parent, ap, pos); }

// ap is the child's anchor point and relap the fraction of the parent it is pinned to; without
// relap the two are equal. With ap (0.5, 0) and relap (0.5, 1) the child stands on the middle of
// the parent's top edge.
Node* addToRelAp(const Node::Ptr& child, Node* parent, Vec2 ap, std::optional<Vec2> relap, Vec2 offset) {
  require(parent != nullptr, "parent node is nil");
  return addTo(child, parent, ap, positionAt(parent, relap.value_or(ap), offset));
}
Node* addToAp(const Node::Ptr& child, Node* parent, Vec2 ap, Vec2 offset) {
  return addToRelAp(child, parent, ap, ap, offset);
}
Node* addToCenter(const Node::Ptr& child, Node* parent, Vec2 offset) {
  return addToAp(child, parent, kvq::AP_CC, offset);
}
// The sibling's position is in its own parent's coordinates, so the result lines up only when
// parent is the sibling's parent too.
Node* addToRelNode(const Node::Ptr& child, Node* parent, Vec2 ap, const Node* sibling, Vec2 relap, Vec2 offset) {
  require(child && parent && sibling, "addToRelNode");
  return addTo(child, parent, ap, positionAtRelNode(sibling, relap, offset));
}

// Puts newNode in oldNode's place with its name, order, anchor, position, flips, rotation and
// scale. Content size, visibility, opacity and children are not carried over. Unlike addTo it does
// not detach newNode first, so pass one without a parent. If oldNode has no parent, only the
// properties are copied.
Node* replaceNode(Node* oldNode, const Node::Ptr& newNode) {
  require(oldNode != nullptr, "old is nil");
  require(newNode != nullptr, "new is nil");
  newNode->setName(oldNode->getName());
  if (auto* parent = oldNode->getParent()) parent->addChild(newNode, oldNode->getLocalZOrder());
  // Set after addChild, so that joining the parent cannot override it: among siblings of equal z
  // order the new node keeps the old one's turn.
  newNode->setOrderOfArrival(oldNode->getOrderOfArrival());
  newNode->setAnchorPoint(oldNode->getAnchorPoint());
  newNode->setPosition(oldNode->getPosition());
  auto* a = dynamic_cast<engine::Sprite*>(oldNode);
  auto* b = dynamic_cast<engine::Sprite*>(newNode.get());
  if (a && b) {
    b->setFlippedX(a->isFlippedX());
    b->setFlippedY(a->isFlippedY());
  }
  newNode->setRotation(oldNode->getRotation());
  newNode->setScaleX(oldNode->getScaleX());
  newNode->setScaleY(oldNode->getScaleY());
  // Comes last because the parent may hold the final reference to oldNode, and everything above
  // still reads from it. Callers should not use oldNode afterwards unless they hold it themselves.
  oldNode->removeFromParent();
  return newNode.get();
}

// --- points and sizes -----------------------------------------------------
Vec2 positionAt(const Node* node, Vec2 ap, Vec2 offset) {
  if (!node) return {0, 0};
  const Size s = node->getContentSize();
  // A point in the node's own space: for a 200 x 100 node, ap (0.5, 1) and offset (0, -10) give
  // (100, 90).
  return {s.width * ap.x + offset.x, s.height * ap.y + offset.y};
}
Vec2 worldPositionAt(const Node* node, Vec2 ap) {
  if (!node) return {0, 0};
  return node->convertToWorldSpace(positionAt(node, ap));
}
// Converts into the space of the node's parent, not of the node, so the result can go straight to
// setPosition. Without a parent the world point comes back unchanged.
Vec2 pointToNodeSpace(const Node* node, Vec2 worldPoint) {
  if (!node) return worldPoint;
  if (auto* parent = node->getParent()) return parent->convertToNodeSpace(worldPoint);
  return worldPoint;
}
Vec2 positionAtRelNode(const Node* node, Vec2 ap, Vec2 offset) {
  if (!node) return offset;
  const Size s = node->getContentSize();
  const Vec2 a = node->getAnchorPoint();
  const Vec2 p = node->getPosition();
  // A point in the parent's space. A 40 x 20 node anchored at its centre and placed at (50, 50)
  // has its right middle, ap (1, 0.5), at (70, 50). Scale and rotation do not enter the sum.
  return {p.x + s.width * (ap.x - a.x) + offset.x, p.y + s.height * (ap.y - a.y) + offset.y};
}
// Compared in world space, so the two nodes may have different parents and scales. A null node
// counts as the world origin.
float distanceY(const Node* a, Vec2 apA, const Node* b, Vec2 apB) {
  return std::abs(worldPositionAt(a, apA).y - worldPositionAt(b, apB).y);
}
float distanceX(const Node* a, Vec2 apA, const Node* b, Vec2 apB) {
  return std::abs(worldPositionAt(a, apA).x - worldPositionAt(b, apB).x);
}
// The larger of each side on its own: 50 x 200 and 100 x 100 give 100 x 200.
Size boundsize(const Size& a, const Size& b) { return {std::max(a.width, b.width), std::max(a.height, b.height)}; }

namespace {
// Widens lo and hi to take in the node and its whole subtree, hidden nodes included. Both corners
// go into both the minimum and the maximum because a negative scale swaps them.
void spanOf(const Node* node, Vec2& lo, Vec2& hi) {
  const Vec2 bl = worldPositionAt(node, kvq::AP_BL);
  const Vec2 tr = worldPositionAt(node, kvq::AP_TR);
  lo = {std::min({lo.x, bl.x, tr.x}), std::min({lo.y, bl.y, tr.y})};
  hi = {std::max({hi.x, bl.x, tr.x}), std::max({hi.y, bl.y, tr.y})};
  for (const auto& child : node->getChildren()) spanOf(child.get(), lo, hi);
}
}  // namespace

// The pair is the distance from the lower left of the whole tree to the node's own lower left
// corner, then the size of the tree, both in world units. A node whose corner is at x = 100 with a
// child reaching left to x = 80 gives an offset of 20.
std::pair<Vec2, Size> layoutSize(const Node* node) {
  if (!node) return {{0, 0}, {0, 0}};
  const Vec2 own = worldPositionAt(node, kvq::AP_BL);
  // Starts from the node's own corner; starting from (0, 0) would stretch the span to the world
  // origin.
  Vec2 lo = own, hi = own;
  spanOf(node, lo, hi);
  return {{own.x - lo.x, own.y - lo.y}, {hi.x - lo.x, hi.y - lo.y}};
}
Size boundingbox(const Node* node) { return layoutSize(node).second; }

// --- factories ------------------------------------------------------------------
namespace {
// Removes every ".png", wherever it stands, so callers may give a picture's name with or without
// it. getImgFullPath adds the extension again.
std::string stripPng(std::string name) {
  for (auto at = name.find(".png"); at != std::string::npos; at = name.find(".png")) name.erase(at, 4);
  return name;
}

// The labelled square of missing art: 100 x 100, or the size given when the
// art would have been stretched to it; the name centred, or along the bottom
// edge where a button's own caption takes the middle.
engine::Node::Ptr placeholder(const std::string& name, Size size = {100, 100}, bool nameAtBottom = false) {
  // No colour is passed, so newLayerColor picks a random one.
  auto square = newLayerColor(size);
  LabelParams p;
  p.text = name;
  p.font = kvq::FONT_YUES;
  p.size = 15;
  p.color = kvq::COLOR_BLACK;
  auto label = newTTFLabel(p);
  label->setName("__missing_image");
  if (nameAtBottom)
    addToAp(label, square.get(), kvq::AP_BC, {0, 4});
  else
    addToCenter(label, square.get());
  return square;
}
}  // namespace

// Looks in a fixed order: a texture already cached under the path, the file itself, a sprite
// frame, then the labelled square. The result is therefore not necessarily a Sprite, and callers
// that need one must cast and check. The frame is looked up by the name without ".png".
engine::Node::Ptr newSprite(std::string name) {
  require(!name.empty(), "newSprite");
  name = stripPng(std::move(name));
  const auto path = QVButler::getImgFullPath(name);
  if (path) {
    if (auto cached = engine::TextureCache::getInstance()->getTextureForKey(*path))
      return engine::Sprite::createWithTexture(cached);
    if (auto sprite = engine::Sprite::create(*path)) return sprite;
  }
  if (auto sprite = newSpriteFrame(name)) return sprite;
  // A screen asks for its pictures every frame it rebuilds: say it once a name.
  static std::unordered_set<std::string> told;
  // insert reports true only for a name not seen before, which limits the warning to the first
  // miss.
  if (told.insert(name).second) qv::log::warn("ERROR::Image Not Found!", name);
  return placeholder(name);
}

engine::Node::Ptr newSprite(const engine::TexturePtr& texture) {
  if (!texture) return nullptr;
  return engine::Sprite::createWithTexture(texture);
}

// A frame missing from the cache may belong to a sheet that was dropped. The reloader loads that
// sheet again and the cache is asked a second time; a frame the reloader does not know gives
// nullptr, without a log line.
std::shared_ptr<engine::Sprite> newSpriteFrame(const std::string& frame) {
  auto* cache = engine::SpriteFrameCache::getInstance();
  if (auto f = cache->getSpriteFrameByName(frame)) return engine::Sprite::createWithSpriteFrame(f);
  if (qvFrameAutoReloader::getInstance()->reload(frame))
    if (auto f = cache->getSpriteFrameByName(frame)) return engine::Sprite::createWithSpriteFrame(f);
  return nullptr;
}

engine::SpriteFramePtr spriteFrameByName(const std::string& frame) {
  auto* cache = engine::SpriteFrameCache::getInstance();
  if (auto f = cache->getSpriteFrameByName(frame)) return f;
  qv::log::warn(fmt::format("SpriteFrame [{}] not found!", frame));
  // The result is not checked, since the lookup that follows gives nullptr if the reload did not
  // help.
  qvFrameAutoReloader::getInstance()->reload(frame);
  return cache->getSpriteFrameByName(frame);
}

engine::Node::Ptr newSpriteFill(const std::string& name, float width, float height) {
  auto node = newSprite(name);
  // newSprite's square for missing art is not a Sprite, so the failed cast is how missing art
  // shows here.
  auto* sprite = dynamic_cast<engine::Sprite*>(node.get());
  if (!sprite || !sprite->getTexture()) {
    // Missing art: the square covers the area as the pattern would.
    if (!sprite) return placeholder(stripPng(name), boundsize({width, height}, {100, 100}));
    return node;
  }
  auto tex = sprite->getTexture();
  tex->setLinearFilter(true);
  // Repeat mode is what turns a texture rectangle larger than the picture into tiles. It is set on
  // the texture, which other sprites of the same picture may share.
  tex->setRepeat(true);
  const Size own = sprite->getContentSize();
  // The area is never smaller than one whole tile: asking for 50 x 300 with an 80 x 80 picture
  // gives 80 x 300.
  sprite->setTextureRect({0, 0, std::max(width, own.width), std::max(height, own.height)});
  return node;
}

// Loads the image once just to learn its size, then stretches only a 1 x 1 patch at its centre. A
// 60 x 40 image gets the insets (30, 20, 1, 1), so its borders and corners keep their shape.
engine::Node::Ptr newScale9Sprite(const std::string& name, Size size) {
  auto path = QVButler::getImgFullPath(stripPng(name));
  auto probe = engine::ui::Scale9Sprite::create(path.value_or(name));
  const Size own = probe ? probe->getOriginalSize() : Size{0, 0};
  return newScale9SpriteCustom(name, size, {own.width / 2, own.height / 2, 1, 1});
}

engine::Node::Ptr newScale9SpriteCustom(const std::string& name, Size size, engine::Rect capInsets) {
  auto path = QVButler::getImgFullPath(stripPng(name));
  auto sprite = engine::ui::Scale9Sprite::create(path.value_or(name), capInsets);
  if (!sprite || sprite->getOriginalSize().width <= 0) {
    // The frame is looked up by the name exactly as given, with ".png" if it had one.
    if (auto frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
      sprite = engine::ui::Scale9Sprite::createWithSpriteFrame(frame, capInsets);
  }
  if (!sprite || sprite->getOriginalSize().width <= 0) {
    // Not a file, not a frame: missing art, at the size the image would take.
    auto plain = newSprite(name);
    if (dynamic_cast<engine::Sprite*>(plain.get())) return plain;
    return placeholder(stripPng(name), boundsize(size, {100, 100}));
  }
  // Grows the image but never shrinks it below its original size, side by side: a 60 x 40 image
  // asked for at 200 x 20 becomes 200 x 40.
  sprite->setPreferredSize(boundsize(size, sprite->getOriginalSize()));
  return sprite;
}

// Counts the entries of getCharList, not bytes. The dots come on top of the limit: "abcdef" cut to
// 3 gives "abc...", while a text of exactly maxChars entries stays whole.
std::string cutText(const std::string& text, std::size_t maxChars) {
  auto chars = qv::locale::getCharList(text);
  if (chars.size() <= maxChars) return text;
  std::string out;
  for (std::size_t i = 0; i < maxChars; ++i) out += chars[i];
  return out + "...";
}

std::shared_ptr<engine::Label> newTTFLabel(const LabelParams& params) {
  // The size has no default, and leaving it out throws; the shorter overload below sets it for its
  // callers.
  require(params.size.has_value(), "[framework.ui] newTTFLabel() invalid params.size");
  std::string text = params.maxcnchars ? cutText(params.text, *params.maxcnchars) : params.text;
  std::shared_ptr<engine::Label> label;
  if (params.dimensions)
    label =
        engine::Label::createWithTTF(text, params.font, *params.size, *params.dimensions, params.align, params.valign);
  else
    label = engine::Label::createWithTTF(text, params.font, *params.size);
  label->setTextColor(params.color);
  label->setAlignment(params.align, params.valign);
  if (params.maxwidth) label->setMaxLineWidth(*params.maxwidth);
  if (params.outlineWidth > 0) label->enableOutline(params.outlineColor, params.outlineWidth);
  return label;
}

std::shared_ptr<engine::Label> newTTFLabel(const std::string& text, const std::string& font, float size,
                                           engine::Color4B color) {
  LabelParams p;
  p.text = text;
  p.font = font;
  p.size = size;
  p.color = color;
  return newTTFLabel(p);
}

engine::Node::Ptr newLayer(Size size) {
  auto layer = engine::Layer::create();
  // Makes the layer's position refer to its anchor point, which addTo and the functions built on
  // it rely on.
  layer->setIgnoreAnchorPointForPosition(false);
  layer->setContentSize(size);
  return layer;
}

std::shared_ptr<engine::LayerColor> newLayerColor(Size size, std::optional<engine::Color4B> color) {
  auto layer = engine::LayerColor::create(color.value_or(qv::color::randc4b()), size.width, size.height);
  layer->setIgnoreAnchorPointForPosition(false);
  return layer;
}

std::shared_ptr<engine::ParticleSystem> newParticle(const std::string& name) {
  return engine::ParticleSystem::create(fmt::format("particles/{}.plist", name));
}

engine::ui::Widget* bindbuttonhandler(engine::ui::Widget* button, ButtonCallback cb, std::any userdata) {
  if (!button) return nullptr;
  button->addTouchEventListener([cb = std::move(cb), userdata = std::move(userdata)](
                                    engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type) {
    // Other touch phases, and an empty callback, are ignored. The callback and its data live
    // inside the listener, so the caller need not keep them.
    if (type == engine::ui::Widget::TouchEventType::ENDED && cb) cb(sender, type, userdata);
  });
  return button;
}

std::shared_ptr<QVButton> newButton(const ButtonParams& params) {
  require(!params.normal.empty(), "newButton");
  // A frame name goes through as it is, and a file name becomes a path. A file that is not found
  // becomes the empty string, which leaves that face without an image and leads to the check for
  // missing art further down.
  auto resolve = [&](const std::string& name) -> std::string {
    if (name.empty()) return "";
    if (params.plist) return name;
    return QVButler::getImgFullPath(name).value_or("");
  };
  auto button = QVButton::create();
  button->setPressedActionEnabled(params.presseffect);
  button->setPropagateTouchEvents(true);
  button->loadTextures(resolve(params.normal), resolve(params.pressed), resolve(params.disabled),
                       params.plist ? engine::ui::TextureResType::PLIST : engine::ui::TextureResType::LOCAL);
  // params.size counts only for a stretched button.
  if (params.scale9) {
    button->setScale9Enabled(true);
    button->setContentSize(params.size);
  }
  // Tested after loading, because only the renderer can tell whether the normal image arrived, be
  // it a file or a frame. Missing pressed or disabled images bring no square.
  if (!button->getRendererNormal()->hasImage()) {
    // Missing art: the labelled square of the normal image under the faces,
    // at the button's size (100 x 100 unless it is stretched to a size).
    if (!params.scale9) button->setContentSize({100, 100});
    auto square = placeholder(params.normal, button->getContentSize(), true);
    square->setName(kMissingFaceName);
    addToCenter(square, button.get());
    square->setLocalZOrder(-3);  // under the faces and what rides on them
  }
  bindbuttonhandler(button.get(), params.cb, params.userdata);
  return button;
}

// Loads no textures, so the button is an invisible touch area of the given size.
std::shared_ptr<QVButton> newButtonForSize(Size size, ButtonCallback cb, std::any userdata) {
  auto button = QVButton::create();
  button->setScale9Enabled(true);
  button->setContentSize(size);
  button->setPressedActionEnabled(true);
  button->setPropagateTouchEvents(true);
  if (cb) bindbuttonhandler(button.get(), std::move(cb), std::move(userdata));
  return button;
}

std::shared_ptr<QVButton> newFSButton(ButtonCallback cb, std::any userdata) {
  return newButtonForSize(engine::Director::getInstance()->getVisibleSize(), std::move(cb), std::move(userdata));
}

// --- spare factories ---------------------------------------------------------
std::shared_ptr<engine::Node> newVerticalLabel(const VerticalLabelParams& params) {
  require(!params.text.empty(), "newVerticalLabel: the text needs at least one character");
  const std::string font = params.font.empty() ? std::string(kvq::FONT_YUES) : params.font;
  // Only red, green and blue are passed on; the colour's alpha is dropped.
  return engine::ui::RichText::createVertical(params.text, font, params.size,
                                              {params.color.r, params.color.g, params.color.b});
}

std::shared_ptr<engine::Node> newEditBox(const EditBoxParams& params) {
  auto background = [](const std::string& name) {
    // A picture that is not found keeps its given name, leaving the edit box to look it up by
    // that.
    return name.empty() ? std::string() : QVButler::getImgFullPath(stripPng(name)).value_or(name);
  };
  auto box = engine::ui::EditBox::create(params.size, background(params.normal), params.font, params.fontSize);
  for (const auto& [face, name] :
       {std::pair<const char*, const std::string*>{"pressed", &params.pressed}, {"disabled", &params.disabled}}) {
    if (name->empty()) continue;
    auto sprite = newScale9Sprite(*name, params.size);
    // The extra faces start hidden and carry the names "pressed" and "disabled", by which other
    // code can find and show them. A face without a picture name is not made.
    sprite->setVisible(false);
    sprite->setName(face);
    addToCenter(sprite, box.get());
  }
  return box;
}

// Unlike newSprite this gives nullptr for a missing file, with no square and no log line, so
// callers must check.
std::shared_ptr<engine::Node> newImageView(const std::string& name) {
  auto path = QVButler::getImgFullPath(stripPng(name));
  if (!path) return nullptr;
  return engine::ui::ImageView::create(*path);
}

// Gives nullptr both when the package lacks the file and when its bytes do not make a texture. A
// package that cannot be opened throws instead, from getPackage.
engine::Node::Ptr newSpriteFromPackage(const std::string& file) {
  auto bytes = QVButler::getInstance()->getFileInPackage(file);
  engine::TexturePtr texture;
  if (bytes) texture = engine::Texture2D::createWithData(bytes->data(), bytes->size(), "package:" + file);
  if (!texture) {
    qv::log::warn(fmt::format("File [{}] not exist!", file));
    return nullptr;
  }
  return newSprite(texture);
}

engine::Node::Ptr wrapHierarchy(const Node::Ptr& node, bool mark) {
  require(node != nullptr, "wrapHierarchy");
  // Measured before the move, while the node still has its old place. The offset then shifts the
  // node so that the lowest and leftmost part of its tree meets the layer's (0, 0): a child
  // hanging 20 to the left puts the node at x = 20.
  const auto [offset, size] = layoutSize(node.get());
  auto layer = newLayer(size);
  addTo(node, layer.get(), kvq::AP_BL, offset);
  if (mark) addToCenter(newLayerColor(size, engine::Color4B{0, 0, 255, 128}), layer.get());
  return layer;
}

Node* drawBorder(Node* node, float lineWidth) {
  if (!node) return node;
  auto border = engine::DrawNode::create(lineWidth);
  border->setName("__border");
  const Size s = node->getContentSize();
  border->drawRect({0, 0}, {s.width, s.height}, engine::Color4B{221, 114, 86, 255});
  node->addChild(border);
  return node;
}

Node* btnExtends(Node* node) { return QVButton::extend(node); }
Node* btnExtends(const Node::Ptr& node) { return QVButton::extend(node.get()); }

Node* dialogExtends(Node* node) {
  if (!node) return nullptr;
  // typeid reads the class of the object itself, not of the pointer, so the dialog gets the
  // derived class's name. A null node has to be turned away first, as typeid would throw on it.
  addToCenter(QVDialog::create(qv::plainClassName(typeid(*node))), node);
  return node;
}
Node* dialogExtends(const Node::Ptr& node) { return dialogExtends(node.get()); }

// Gives UIQueue a function that attaches the QVDialog. It captures nothing, so it stays valid for
// the life of the process.
void installDialogCloseNotifier() {
  components::UIQueue::setCloseNotifierInstaller([](engine::Node& dialog) { dialogExtends(&dialog); });
}

// --- layouts -------------------------------------------------------------------
namespace {
// A static inside a function is built on first use, so setLayoutCreator can be called even while
// other static objects are being set up.
LayoutCreator& layoutCreator() {
  static LayoutCreator creator;
  return creator;
}
// The length test has to come first: the subtraction is unsigned and would wrap round for a string
// shorter than the tail.
bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

void setLayoutCreator(LayoutCreator creator) { layoutCreator() = std::move(creator); }
std::optional<CSLayout> createLayout(const std::string& name) {
  // A creator that has been set replaces the built-in layouts altogether; when it returns nothing,
  // they are not tried.
  if (layoutCreator()) return layoutCreator()(name);
  auto layout = layouts::create(name);
  if (!layout) return std::nullopt;
  return CSLayout{layout->root, layout->animation};
}

namespace {
// A missing generated layout throws, while the other two cases give nothing and leave callers a
// nullptr.
std::optional<CSLayout> layoutOf(const std::string& file) {
  if (endsWith(file, kGeneratedLayoutExt)) {
    auto layout = createLayout(file.substr(0, file.size() - kGeneratedLayoutExt.size()));
    if (!layout) throw qv::AssertionError("layout not found: " + file);
    return layout;
  }
  // No editor layout loader in this build: a ".csb" file loads nothing.
  if (endsWith(file, kEditorLayoutExt)) return std::nullopt;
  qv::log::error("Error, unrecoganized resource", file);
  return std::nullopt;
}
}  // namespace

engine::Node::Ptr newCSNode(const std::string& file) {
  auto layout = layoutOf(file);
  return layout ? layout->root : nullptr;
}
// Asks for the layout again on its own, so a caller wanting both node and timeline runs the layout
// creation twice, once through newCSNode.
std::shared_ptr<engine::ui::ActionTimeline> newTimeline(const std::string& file) {
  auto layout = layoutOf(file);
  return layout ? layout->animation : nullptr;
}

// --- scroll views --------------------------------------------------------------
std::shared_ptr<engine::ui::ScrollView> wrapScrollView(const Node::Ptr& node, const ScrollOptions& options) {
  require(node != nullptr, "wrapScrollView");
  auto sv = engine::ui::ScrollView::create();
  using D = engine::ui::ScrollView::Direction;
  // Any dir other than "hor" and "both" scrolls vertically.
  sv->setDirection(options.dir == "hor" ? D::HORIZONTAL : options.dir == "both" ? D::BOTH : D::VERTICAL);
  sv->setContentSize(options.size.value_or(sizeOf(node.get())));
  // Has to precede the placement at the end, which computes the node's position from the inner
  // container's size.
  sv->setInnerContainerSize(node->getContentSize());
  sv->setClippingEnabled(options.clipping);
  engine::ui::LayoutComponent::bindLayoutComponent(*sv);
  sv->setName("sv");
  sv->setCascadeColorEnabled(true);
  sv->setCascadeOpacityEnabled(true);
  sv->setScrollBarEnabled(false);
  addToRelAp(node, sv->getInnerContainer(), options.ap, options.relap, options.extrapos);
  return sv;
}

// --- sheets and images ---------------------------------------------------------
namespace {
// Switches the default pixel format for one sheet and puts the old one back when the scope ends,
// on an early return or an exception as well. A sheet without an entry in pixelformats changes
// nothing.
struct FormatScope {
  bool changed = false;
  // Member initialisers run before the constructor's body, so this holds the format from before
  // the switch.
  engine::Texture2D::PixelFormat saved = engine::Texture2D::getDefaultAlphaPixelFormat();
  explicit FormatScope(const std::string& sheet) {
    if (auto f = pixelformats::pixelformat(sheet)) {
      changed = true;
      engine::Texture2D::setDefaultAlphaPixelFormat(*f);
    }
  }
  ~FormatScope() {
    if (changed) engine::Texture2D::setDefaultAlphaPixelFormat(saved);
  }
};
}  // namespace

// Loads a sheet and its image, at once when done is empty and otherwise in the background. The
// image defaults to the sheet's name with ".png". In the background case done is called even when
// the image did not load, so it has to check for the frames it needs.
void addSpriteFrames(const std::string& name, std::optional<std::string> image, std::function<void()> done) {
  require(!name.empty(), "addSpriteFrames");
  const std::string img = image.value_or(qv::path::setext(name, ".png").value_or(name + ".png"));
  const std::string plist = qv::path::setext(name, ".plist").value_or(name + ".plist");
  qv::log::debug("addSpriteFrames", plist, img);
  // Registers the sheet's frame names first, so that newSpriteFrame can load the sheet again if
  // its frames leave the cache.
  qvFrameAutoReloader::getInstance()->addFrames(plist);
  if (!done) {
    FormatScope scope(plist);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, img);
    return;
  }
  FormatScope scope(plist);
  // The names are captured by copy because the callback may run after this function has returned.
  loadImage(img, [plist, img, done = std::move(done)](engine::TexturePtr texture) {
    qv::log::debug("onImageLoaded", img, texture ? "texture" : "none");
    if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
    done();
  });
}

// Takes the name without an extension, unlike addSpriteFrames. The reloader's table is left alone,
// so a later newSpriteFrame for one of these frames loads the sheet again.
void removeSpriteFrames(const std::string& name) {
  engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
}

engine::TexturePtr loadImage(const std::string& name, std::function<void(engine::TexturePtr)> callback) {
  // A name not found in the image folders is used as a path as it stands, which lets sheet images
  // outside them load.
  const std::string path = QVButler::getImgFullPath(name).value_or(name);
  auto* cache = engine::TextureCache::getInstance();
  if (!callback) return cache->addImage(path);
  cache->addImageAsync(path, std::move(callback));
  // With a callback nullptr is the normal result, not a failure; the texture arrives through the
  // callback.
  return nullptr;
}

// --- screen fitting ----------------------------------------------------------
Node* fullScreenNoBorder(Node* node) {
  if (!node) return node;
  const Size screen = engine::Director::getInstance()->getWinSize();
  const Size s = sizeOf(node);
  // The larger ratio covers the screen and lets the rest hang over: a 500 x 500 node on a 1000 x
  // 500 screen is scaled by 2 and stands 1000 high.
  node->setScale(std::max(screen.width / s.width, screen.height / s.height));
  return node;
}
Node* fullScreenShowAll(Node* node) {
  if (!node) return node;
  const Size v = engine::Director::getInstance()->getVisibleSize();
  const Size s = sizeOf(node);
  // The smaller ratio keeps the whole node in view: 500 x 500 in a visible area of 1000 x 500
  // stays at scale 1, with room left at the sides.
  node->setScale(std::min(v.width / s.width, v.height / s.height));
  return node;
}
Node* fitScreenWidth(Node* node) {
  if (!node) return node;
  // One scale for both axes, so the height follows and may exceed the screen or fall short of it.
  node->setScale(engine::Director::getInstance()->getVisibleSize().width / sizeOf(node).width);
  return node;
}

}  // namespace qv::ui

// --- QVButler ------------------------------------------------------------------
QVButler* QVButler::getInstance() {
  static QVButler instance;
  return &instance;
}

// Splits at the first dot, so "a.b.png" is searched as written and ".png" is added only to a name
// without any dot. "res/img/" wins over "img/" when both have the file.
std::optional<std::string> QVButler::getImgFullPath(const std::string& name) {
  const auto dot = name.find('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? ".png" : name.substr(dot);
  auto* fu = engine::FileUtils::getInstance();
  for (const char* root : {"res/img/", "img/"}) {
    std::string path = root + base + ext;
    if (fu->isFileExist(path)) return path;
  }
  return std::nullopt;
}

// Opens the package on first use and keeps it open. A failed attempt throws and stores nothing, so
// the next call tries again.
QVPackage& QVButler::getPackage() {
  if (!package_) {
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(kPackagePath);
    if (!full.empty()) package_ = QVPackage::open(full);
    if (!package_) throw qv::AssertionError(fmt::format("Package open failed at path[{}]", kPackagePath));
  }
  return *package_;
}

std::optional<std::vector<std::uint8_t>> QVButler::getFileInPackage(const std::string& name) {
  auto& package = getPackage();
  // An unknown name and a failed read end the same way: a warning and nothing returned.
  auto bytes = package.has(name) ? package.read(name) : std::nullopt;
  if (!bytes) qv::log::warn(fmt::format("File[{}] not found in package", name));
  return bytes;
}

// --- QVPackage -----------------------------------------------------------------
std::unique_ptr<QVPackage> QVPackage::open(const std::string& fullPath) {
  // Binary mode, so that stream positions are exact byte offsets with no line ending translation.
  auto file = std::make_unique<std::ifstream>(fullPath, std::ios::binary);
  if (!*file) return nullptr;
  std::string line;
  // The header is text: this mark, the number of entries, then one "size name" line for each. The
  // contents follow back to back in the same order.
  if (!std::getline(*file, line) || line != "QVPAC 1") return nullptr;
  if (!std::getline(*file, line)) return nullptr;
  std::size_t count = 0;
  try {
    count = std::stoul(line);
  } catch (const std::exception&) {
    return nullptr;
  }
  auto package = std::unique_ptr<QVPackage>(new QVPackage());
  std::vector<std::pair<std::string, std::uint64_t>> entries;
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::getline(*file, line)) return nullptr;
    const auto space = line.find(' ');
    // Rejects a line with an empty size or an empty name. Only the first space separates, so "12
    // my file.png" is a 12-byte entry called "my file.png".
    if (space == std::string::npos || space == 0 || space + 1 >= line.size()) return nullptr;
    std::uint64_t size = 0;
    try {
      size = std::stoull(line.substr(0, space));
    } catch (const std::exception&) {
      return nullptr;
    }
    entries.emplace_back(line.substr(space + 1), size);
  }
  // The contents begin right after the last entry line. Each offset is the sum of the sizes before
  // it: with the data starting at 30, entries of 3 and 5 bytes lie at 30 and 33 and end at 38.
  std::uint64_t offset = static_cast<std::uint64_t>(file->tellg());
  file->seekg(0, std::ios::end);
  const std::uint64_t total = static_cast<std::uint64_t>(file->tellg());
  for (const auto& [name, size] : entries) {
    if (offset + size > total) return nullptr;  // a cut package is not read at all
    package->index_[name] = {offset, size};
    // Advances for a repeated name too. Its later entry replaces the earlier one in the index, and
    // the entries behind it still line up.
    offset += size;
  }
  package->path_ = fullPath;
  package->file_ = std::move(file);
  return package;
}

std::optional<std::vector<std::uint8_t>> QVPackage::read(const std::string& name) {
  auto it = index_.find(name);
  if (it == index_.end() || !file_) return std::nullopt;
  std::vector<std::uint8_t> bytes(it->second.size);
  // A read that came up short leaves the stream in a failed state, in which seekg does nothing;
  // clearing it keeps one failure from spoiling later reads.
  file_->clear();
  file_->seekg(static_cast<std::streamoff>(it->second.offset));
  // An entry of size 0 skips the read and gives an empty vector, which callers can tell from the
  // nullopt of a failure.
  if (!bytes.empty() && !file_->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return std::nullopt;
  return bytes;
}

// --- pixelformats --------------------------------------------------------------
std::optional<engine::Texture2D::PixelFormat> pixelformats::pixelformat(const std::string& sheet) {
  // Matched against the whole path, extension included, so callers must pass the ".plist" name. A
  // sheet not listed, such as "spsheet/6.plist", keeps the current default format.
  static const char* const kSheets[] = {"spsheet/diamond.plist", "spsheet/0.plist", "spsheet/1.plist",
                                        "spsheet/2.plist",       "spsheet/3.plist", "spsheet/4.plist",
                                        "spsheet/5.plist",       "spsheet/7.plist", "spsheet/9.plist"};
  for (const char* s : kSheets)
    if (sheet == s) return engine::Texture2D::PixelFormat::RGBA8888;
  return std::nullopt;
}

// --- qvFrameAutoReloader -------------------------------------------------------
qvFrameAutoReloader* qvFrameAutoReloader::getInstance() {
  static qvFrameAutoReloader instance;
  return &instance;
}

void qvFrameAutoReloader::addFrames(const std::string& sheet) {
  // One frame owned by the sheet is enough to show it was read before, which saves parsing the
  // file again.
  for (const auto& [frame, owner] : frames_)
    if (owner == sheet) return;
  auto text = engine::FileUtils::getInstance()->getStringFromFile(sheet);
  if (!text) return;
  auto doc = engine::plist::parse(*text);
  // A sheet that is unreadable or has no frames object registers nothing and raises no error.
  if (!doc || !doc->contains("frames") || !(*doc)["frames"].is_object()) return;
  // A frame name found in two sheets belongs to the one added last.
  for (const auto& [frame, value] : (*doc)["frames"].items()) frames_[frame] = sheet;
}

// Reloads the whole sheet that owns the frame, with the ".png" of the same name as its image.
// False means the frame is unknown or the sheet did not load.
bool qvFrameAutoReloader::reload(const std::string& frame) {
  auto it = frames_.find(frame);
  if (it == frames_.end()) return false;
  const std::string& sheet = it->second;
  const std::string img = qv::path::setext(sheet, ".png").value_or(sheet + ".png");
  return engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet, img);
}

// Forgets which sheet owns which frame; frames already in the engine's cache stay there.
void qvFrameAutoReloader::clear() { frames_.clear(); }
