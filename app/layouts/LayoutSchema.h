#pragma once
// The form every layout document shares, checked before any node is made.
//
//   { "name": "lCurMove",              the layout's name, the file's own name
//     "timeSpeed": 1,                  optional: the timeline's time speed
//     "exportNodes": true,             optional: the second export form
//     "comment": "...",                optional, anywhere: a note of the author
//     "root": { "kind": "widget" | "node", "name": "Layer", "size": [w, h],
//               "children": [ ... ] } }
//
// A node below the root: "kind", "name", "tag" and its kind's own fields;
// optional everywhere: "position" [x, y], "anchor" [x, y], "scale" [x, y],
// "hidden", "layout" {"edges": [h, v], "percentPosition": [x, y],
// "percentPositionX": true (the node then stands at x times the parent's
// width), "percentSize": [w, h]}, "children".
//   widget, node  "size"
//   text          "font", "fontSize", "text", "color" [r, g, b]; optional
//                 "outline" {"color": [r, g, b, a], "width"}, "align" [h, v]
//                 (0 start, 1 centre, 2 end), "size" (its natural size)
//   image         "image", "size"; optional "source" ("file" or "frame"),
//                 "capInsets" [x, y, w, h] (nine-slice on), "mirror"
//   button        "normal", "size"; optional "pressed", "disabled", "source",
//                 "capInsets", "mirror"
//   sprite        "image", "source" ("file", "newSprite" or "frame");
//                 optional "blend" [src, dst], "mirror", "size" (its image's)
// Fields not listed here are refused, so a misspelt one fails loudly.

#include <string>

#include <nlohmann/json.hpp>

namespace layouts {

// Throws LayoutError naming the file and the first node at fault; `name` is
// the layout's name, which the document must carry.
void checkLayoutDocument(const nlohmann::json& doc, const std::string& name, const std::string& file);

}  // namespace layouts
