/*
 * Joins file, node path and reason into one message for the base class, leaving out the node part
 * when the path is empty.
 */
#include "app/layouts/LayoutError.h"

namespace layouts {

namespace {
std::string message(const std::string& file, const std::string& nodePath, const std::string& what) {
  std::string text = "layout " + file + ": ";
  if (!nodePath.empty()) text += "node " + nodePath + ": ";
  return text + what;
}
}  // namespace

LayoutError::LayoutError(const std::string& file, const std::string& nodePath, const std::string& what)
    : qv::AssertionError(message(file, nodePath, what)), file_(file), nodePath_(nodePath) {}

}  // namespace layouts
