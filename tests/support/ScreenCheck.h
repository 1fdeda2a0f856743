#pragma once
// The screen check: walks a node tree in the order it draws and finds what a
// player could not read. A text whose box leaves the screen or crosses the
// edge of the panel it stands on, two texts over each other, a text under a
// picture drawn after it, a labelled square (a picture missing from the
// package), and, for a dialog, a text that stands on neither a panel of the
// dialog nor a backdrop dark enough to read on.
//
// Boxes are the nodes' content boxes in world space. What a scroll view or a
// clipping node cuts is left out (a list scrolled half out of its view is
// not a slip); invisible and nearly transparent nodes draw nothing. A
// screen-wide picture drawn later is a layer over the screen, and a dialog's
// texts are covered only by the dialog's own pictures: what stands above
// them is another dialog, checked as a screen of its own.

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace screencheck {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  float area() const { return width() * height(); }
};

// One thing drawn, in draw order.
struct Drawn {
  enum class Kind { Text, Picture, Fill, MissingPicture };
  Kind kind = Kind::Picture;
  Box box;
  std::string path;  // node names from the root, "/"-joined (the class where a node has no name)
  std::string text;  // a text's string, a missing picture's name
  bool inFocus = false;
  bool scrolled = false;  // inside a scroll view
  float alpha = 1;        // the drawn opacity, 0..1
  float darkness = 0;     // a fill's 1 - luminance of its colour
  const engine::Node* node = nullptr;
};

struct Finding {
  std::string rule;  // "off-screen", "off-panel", "overlap", "covered", "missing-picture", "bare-dialog"
  std::string text;  // the text (or missing picture) it is about
  std::string detail;
};

struct Options {
  Box screen{0, 0, 720, 1280};
  // Only the texts below this node are checked (null: the whole tree); a
  // dialog is checked as the focus over the scene it stands on.
  const engine::Node* focus = nullptr;
  // The focus is a dialog: each text needs a panel of the dialog under it or
  // a dark backdrop.
  bool dialog = false;
};

// What the tree draws, in order (children with negative z before their
// parent, the rest after, as the renderer draws them).
std::vector<Drawn> collect(engine::Node& root, const Options& options);
// The findings on what collect gives.
std::vector<Finding> check(const std::vector<Drawn>& drawn, const Options& options);
std::vector<Finding> check(engine::Node& root, const Options& options = {});

std::string describe(const Finding& finding);

}  // namespace screencheck
