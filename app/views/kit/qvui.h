#pragma once
// qv::ui: the kit every screen builds its nodes with. Placement by anchor
// points (fractions of a node's content box), point and size arithmetic,
// node factories, layouts and sprite sheets.
//
// Placement rule: addToRelAp(child, parent, ap, relap, offset) sets the
// child's anchor to ap and puts it at parent-content-size * relap + offset,
// in the parent's own space, so the child's point ap sits on the parent's
// point relap. Every placement returns the child.
//
// Missing art: newSprite of a name that resolves to no file and no sprite
// frame gives a 100 x 100 square of a random colour carrying the name
// (FONT_YUES, size 15, black) and logs "ERROR::Image Not Found!" (a warning,
// once a name). Where the art would have been stretched (newScale9Sprite,
// newSpriteFill, a nine-slice button) the square takes that size, never below
// 100 x 100.
//
// Programming errors (a missing child or parent, a bad label size, ...)
// throw qv::AssertionError with the texts given below.

#include <any>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/views/controls/QVButton.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/Types.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace engine {
class Layer;
class LayerColor;
class ParticleSystem;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

namespace qv::ui {

using engine::Node;
using engine::Size;
using engine::Vec2;

// --- placement -------------------------------------------------------------
// Detaches child from any parent, sets anchor and position, adds it to parent.
// "child node is nil" / "parent node is nil".
Node* addTo(Node* child, Node* parent, Vec2 ap = {0, 0}, Vec2 pos = {0, 0});
Node* addTo(const Node::Ptr& child, Node* parent, Vec2 ap = {0, 0}, Vec2 pos = {0, 0});
Node* addToRelAp(const Node::Ptr& child, Node* parent, Vec2 ap, std::optional<Vec2> relap = std::nullopt,
                 Vec2 offset = {0, 0});
Node* addToAp(const Node::Ptr& child, Node* parent, Vec2 ap, Vec2 offset = {0, 0});
Node* addToCenter(const Node::Ptr& child, Node* parent, Vec2 offset = {0, 0});
// The child's ap on the point relap of sibling's box (sibling's parent space).
Node* addToRelNode(const Node::Ptr& child, Node* parent, Vec2 ap, const Node* sibling, Vec2 relap,
                   Vec2 offset = {0, 0});
// The new node takes the old one's name, parent, order of arrival, anchor,
// position, flips, rotation and scale; the old one is removed. "old is nil" /
// "new is nil".
Node* replaceNode(Node* oldNode, const Node::Ptr& newNode);

// --- points and sizes -----------------------------------------------------
Vec2 positionAt(const Node* node, Vec2 ap, Vec2 offset = {0, 0});
Vec2 worldPositionAt(const Node* node, Vec2 ap);
Vec2 pointToNodeSpace(const Node* node, Vec2 worldPoint);
Vec2 positionAtRelNode(const Node* node, Vec2 ap, Vec2 offset = {0, 0});
float distanceY(const Node* a, Vec2 apA, const Node* b, Vec2 apB);
float distanceX(const Node* a, Vec2 apA, const Node* b, Vec2 apB);
Size boundsize(const Size& a, const Size& b);
// Size of the world box spanning the node and all its descendants.
Size boundingbox(const Node* node);
// (offset of the node's own bottom-left corner from the box's, box size).
std::pair<Vec2, Size> layoutSize(const Node* node);

// --- node factories ----------------------------------------------------------
engine::Node::Ptr newSprite(std::string name);
engine::Node::Ptr newSprite(const engine::TexturePtr& texture);
std::shared_ptr<engine::Sprite> newSpriteFrame(const std::string& frame);
engine::SpriteFramePtr spriteFrameByName(const std::string& frame);
// Texture repeated over at least the image's own size.
engine::Node::Ptr newSpriteFill(const std::string& name, float width, float height);
engine::Node::Ptr newScale9Sprite(const std::string& name, Size size = {0, 0});
engine::Node::Ptr newScale9SpriteCustom(const std::string& name, Size size, engine::Rect capInsets);

// Every member has a default, so a label can name only what it sets
// ({.text = ..., .font = ..., .size = ...}).
struct LabelParams {
  std::string text{};
  std::string font{};
  std::optional<float> size{};
  engine::Color4B color{0, 0, 0, 255};
  engine::TextHAlignment align = engine::TextHAlignment::Left;
  engine::TextVAlignment valign = engine::TextVAlignment::Center;
  std::optional<Size> dimensions{};
  std::optional<float> maxwidth{};
  int outlineWidth = 0;
  engine::Color4B outlineColor{0, 0, 0, 255};
  std::optional<std::size_t> maxcnchars{};
};
// "[framework.ui] newTTFLabel() invalid params.size" without a size.
std::shared_ptr<engine::Label> newTTFLabel(const LabelParams& params);
// The everyday label: text, font, size and colour, the rest as LabelParams
// leaves it.
std::shared_ptr<engine::Label> newTTFLabel(const std::string& text, const std::string& font, float size,
                                           engine::Color4B color);
// Text cut to its first maxChars characters, "..." added when cut.
std::string cutText(const std::string& text, std::size_t maxChars);

engine::Node::Ptr newLayer(Size size = {100, 100});
std::shared_ptr<engine::LayerColor> newLayerColor(Size size = {100, 100},
                                                  std::optional<engine::Color4B> color = std::nullopt);
// "particles/NAME.plist".
std::shared_ptr<engine::ParticleSystem> newParticle(const std::string& name);

using ButtonCallback =
    std::function<void(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type, const std::any& userdata)>;
struct ButtonParams {
  std::string normal;
  std::string pressed;
  std::string disabled;
  bool plist = false;
  bool scale9 = false;
  Size size;
  bool presseffect = false;
  ButtonCallback cb;
  std::any userdata;
};
// The callback hears only touch-ended. A normal image that resolves to
// nothing gives the labelled square (named kMissingFaceName) under the faces,
// at the button's size: 100 x 100 unless the button is stretched to a size.
inline constexpr const char* kMissingFaceName = "__missing_face";
std::shared_ptr<QVButton> newButton(const ButtonParams& params);
std::shared_ptr<QVButton> newButtonForSize(Size size, ButtonCallback cb = nullptr, std::any userdata = {});
std::shared_ptr<QVButton> newFSButton(ButtonCallback cb = nullptr, std::any userdata = {});
engine::ui::Widget* bindbuttonhandler(engine::ui::Widget* button, ButtonCallback cb, std::any userdata = {});
// QVButton::extend: the node becomes touchable through an invisible button
// child of its size. "QVButton.extend, passed in object is nil" for none.
Node* btnExtends(Node* node);
Node* btnExtends(const Node::Ptr& node);
// Adds a close notifier (QVDialog) made with the node's class name, centred,
// so that the node's leaving sends "QVDialog_onClose"; nothing for no node.
// Every dialog that a dialog-queue component shows gets one this way, once
// installDialogCloseNotifier() ran.
Node* dialogExtends(Node* node);
Node* dialogExtends(const Node::Ptr& node);
// Hands dialogExtends to the dialog-queue component as its close notifier
// (UIQueue::setCloseNotifierInstaller); the game's start-up calls it in
// installSceneLinks() (app/installSceneLinks.h).
void installDialogCloseNotifier();

// --- spare factories (nothing in the game calls them) ------------------------
struct VerticalLabelParams {
  std::string text;
  std::string font;  // empty: kvq::FONT_YUES
  float size = 30;
  engine::Color4B color{0, 0, 0, 255};
};
// Rich-text label one character per line (wrapped at the width of the first
// character). The text must hold at least one character (qv::AssertionError).
std::shared_ptr<engine::Node> newVerticalLabel(const VerticalLabelParams& params);

struct EditBoxParams {
  Size size{200, 50};
  std::string normal;    // nine-slice background of `size`
  std::string pressed;   // kept as hidden nine-slice children "pressed" and
  std::string disabled;  // "disabled" of the same size
  std::string font;
  float fontSize = 24;
};
std::shared_ptr<engine::Node> newEditBox(const EditBoxParams& params);
// An image view of the resolved image; nullptr when the name resolves to no file.
std::shared_ptr<engine::Node> newImageView(const std::string& name);
// A sprite decoded from a file of the resource package; nullptr and the
// warning "File [NAME] not exist!" when the package has no such file (or it
// is not an image).
engine::Node::Ptr newSpriteFromPackage(const std::string& file);
// A layer of the node's whole-hierarchy size (layoutSize) holding the node at
// its bottom-left offset; with `mark`, a half-transparent blue layer of that
// size is centred on it as well. Returns the layer.
engine::Node::Ptr wrapHierarchy(const Node::Ptr& node, bool mark = false);
// A rectangle round the node's content box in (221, 114, 86), on a child draw
// node named "__border". Returns the node.
Node* drawBorder(Node* node, float lineWidth = 2);

// --- layouts -------------------------------------------------------------------
// Editor layout files end in ".csb"; generated layouts (data under
// app/layouts/) are named with ".json".
inline constexpr std::string_view kEditorLayoutExt = ".csb";
inline constexpr std::string_view kGeneratedLayoutExt = ".json";
struct CSLayout {
  engine::Node::Ptr root;
  std::shared_ptr<engine::ui::ActionTimeline> animation;
};
// The generated-layout loader: gives the layout of a name (no extension).
// Without a creator of its own (tests set one) it is the package's loader,
// layouts::create (app/layouts/LayoutLoader.h): nothing for a layout the
// package lacks, layouts::LayoutError for a broken one.
using LayoutCreator = std::function<std::optional<CSLayout>(const std::string& name)>;
void setLayoutCreator(LayoutCreator creator);
std::optional<CSLayout> createLayout(const std::string& name);
// Root of a layout ("lGameOverLG.json"); "layout not found: NAME" stops the
// call (qv::AssertionError) when there is no such layout. "Error,
// unrecoganized resource" and nothing for another kind.
engine::Node::Ptr newCSNode(const std::string& file);
std::shared_ptr<engine::ui::ActionTimeline> newTimeline(const std::string& file);

// --- scroll views --------------------------------------------------------------
struct ScrollOptions {
  std::string dir = "ver";  // "hor", "ver", "both"
  std::optional<Size> size;
  bool clipping = true;
  Vec2 ap{0.5f, 0.5f};
  Vec2 relap{0.5f, 0.5f};
  Vec2 extrapos{0, 0};
};
std::shared_ptr<engine::ui::ScrollView> wrapScrollView(const Node::Ptr& node, const ScrollOptions& options = {});

// --- sheets and images ---------------------------------------------------------
// Loads "NAME.plist" with "NAME.png" (or image); asynchronously when done is given.
void addSpriteFrames(const std::string& name, std::optional<std::string> image = std::nullopt,
                     std::function<void()> done = nullptr);
void removeSpriteFrames(const std::string& name);
engine::TexturePtr loadImage(const std::string& name, std::function<void(engine::TexturePtr)> callback = nullptr);

// --- screen fitting ----------------------------------------------------------
Node* fullScreenNoBorder(Node* node);
Node* fullScreenShowAll(Node* node);
Node* fitScreenWidth(Node* node);

}  // namespace qv::ui

// The resource package: one read-only file of named entries.
// Layout: the line "QVPAC 1", a line with the entry count, one line per entry
// "SIZE NAME" (the name runs to the end of the line), then the entries' bytes
// one after another in the same order.
class QVPackage {
 public:
  // The package at a full path, or nullptr when it cannot be opened or read.
  static std::unique_ptr<QVPackage> open(const std::string& fullPath);
  bool has(const std::string& name) const { return index_.count(name) > 0; }
  std::optional<std::vector<std::uint8_t>> read(const std::string& name);
  std::size_t size() const { return index_.size(); }

 private:
  struct Entry {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
  };
  std::string path_;
  std::unique_ptr<std::ifstream> file_;
  std::map<std::string, Entry> index_;
};

// Resolves image names to files of the app package.
class QVButler {
 public:
  static constexpr const char* kPackagePath = "res/res.pac";
  static QVButler* getInstance();
  // "res/img/BASE.EXT" then "img/BASE.EXT" (".png" when the name has no dot).
  static std::optional<std::string> getImgFullPath(const std::string& name);
  // The package "res/res.pac" of the resource search paths, opened on first
  // use and kept open; "Package open failed at path[PATH]" (qv::AssertionError)
  // when it cannot be opened.
  QVPackage& getPackage();
  // The file's bytes (their count is the size), or nothing with the warning
  // "File[NAME] not found in package".
  std::optional<std::vector<std::uint8_t>> getFileInPackage(const std::string& name);
  // Closes the package; the next use opens it again.
  void closePackage() { package_.reset(); }

 private:
  std::unique_ptr<QVPackage> package_;
};

// The sheets loaded in 32-bit colour.
namespace pixelformats {
std::optional<engine::Texture2D::PixelFormat> pixelformat(const std::string& sheet);
}

// Which sheet holds which frame, so a freed frame can be brought back.
class qvFrameAutoReloader {
 public:
  static qvFrameAutoReloader* getInstance();
  void addFrames(const std::string& sheet);
  bool reload(const std::string& frame);
  void clear();
  std::size_t size() const { return frames_.size(); }

 private:
  std::map<std::string, std::string> frames_;
};
