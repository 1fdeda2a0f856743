#pragma once
// A JSON picture of a node tree, for developers and end-to-end tests: each
// node as {kind, name, tag, x, y, width, height, visible, children}, with
// `text` for labels, rich texts and button titles and `image` for sprites,
// nine-slice sprites and buttons (the sprite frame's name where the frame
// cache knows it, else the texture's file). `kind` is the node's C++ class
// without namespaces; x and y are the world position of the node's anchor
// point; width and height its content size scaled into the world.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Node;

nlohmann::json dumpNodeTree(const Node& node);
// Writes dumpNodeTree of the node to the file (indented); false when the file
// cannot be written.
bool writeNodeTree(const Node& node, const std::string& file);

}  // namespace engine
