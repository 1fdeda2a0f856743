#pragma once
// The layout loader: turns the layout document "layouts/<name>.json" of the
// package into a fresh tree of typed, named and tagged nodes on every call,
// so two loads share no node. Screens reach it through qv::ui::newCSNode
// ("lGameOverLG.json") and keep the root; create() gives the whole result.
//
// Building: the document is checked whole first (LayoutSchema.h); then the
// root is made ("Layer", a LayoutRootWidget or LayoutRootNode of the design
// size, anchored at its bottom-left corner at the origin) and each node in document order, depth first, a node attached as its
// parent's last child before its own children are made, so siblings draw in
// document order. Every node below the root gets its name and tag, cascade
// colour and opacity on, its kind's anchor (middle for widgets, texts,
// images, buttons and sprites; bottom-left for plain nodes) unless the
// document names one, its position, scale, hidden flag and a relative layout
// component holding its recorded size, its place and size as fractions of
// the parent and its margins to the parent's edges (the document adds edges,
// the x-percent switch and a percent size where it has them).
//
// Kinds: a text is a TTF label of its font, size, colour, outline and
// alignment that sizes itself to its text (never wraps); an image view and a
// button keep the size the document gives, with nine-slice on where it names
// cap insets, their images files of the package by path ("file", the
// default) or sprite-sheet frames ("frame"); a button has no title of its
// own (its title size 14 and colour 65, 65, 70 are set, no text); a sprite
// is made from a file by path, through qv::ui::newSprite, or from a cached
// frame, with the blend (1, 771) unless the document names another.
// Mirror: an image view turns over left-right and a button top-bottom around
// its own anchor point (a negative scale on that axis); a sprite reverses its
// image inside its own box.
// Missing art: a sprite takes newSprite's labelled square in its place, at
// the sprite's recorded size where the document records one (newSprite's own
// sprites keep its 100 x 100), passing its colour and opacity on to nothing;
// an image view or a button whose image is not
// found shows the kit's labelled square at its own size under its faces
// (named qv::ui::kMissingFaceName).
//
// The timeline is empty: duration 0, the document's time speed (default 1).
// In the second export form ("exportNodes") the result also holds every node
// under its name, the root under "Layer"; a repeated name holds the node
// built last.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"

namespace layouts {

struct LayoutResult {
  engine::Node::Ptr root;
  std::shared_ptr<engine::ui::ActionTimeline> animation;
  // The second export form only: every node by name, the root as "Layer".
  std::map<std::string, engine::Node::Ptr, std::less<>> nodes;

  // A node of the result by name: its own field, else the root's lookup
  // (LayoutRoot.h), which remembers what it found; nullptr for none.
  engine::Node* get(std::string_view name) const;
};

// What makes the node of a button: the views' button class (QVButton),
// installed by the start-up (gameMain::installLinks). Until one is installed
// a plain engine button stands in, logged.
using ButtonMaker = std::function<std::shared_ptr<engine::ui::Button>()>;
void setButtonMaker(ButtonMaker maker);
const ButtonMaker& getButtonMaker();

// "layouts/<name>.json".
std::string layoutFile(const std::string& name);
// Letters, digits and "_" only, so a name never leaves the layouts folder.
bool isLayoutName(std::string_view name);

// The layout of that name; nothing when the package has no such document.
// Throws LayoutError for a name that is no layout name, and for a document
// that cannot be parsed or breaks the form.
std::optional<LayoutResult> create(const std::string& name);
// The same for a document's text or its parsed form (`file` names it in errors).
LayoutResult createFromText(const std::string& text, const std::string& name, const std::string& file);
LayoutResult createFromDocument(const nlohmann::json& doc, const std::string& name, const std::string& file);

}  // namespace layouts
