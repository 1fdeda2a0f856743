#pragma once
// The error of a layout document that cannot be used: it cannot be read as
// JSON, or it breaks the form every layout shares (one root named "Layer",
// known node kinds, the fields each kind needs). The text names the file and,
// where one node is at fault, that node's path from the root
// ("Layer/btnReplay/Text_2"). It derives from qv::AssertionError, the error
// the kit already raises for a layout that does not exist, so whoever stops
// on one stops on both; the half-built tree is never handed out.

#include <string>

#include "app/utilities/AssertionError.h"

namespace layouts {

class LayoutError : public qv::AssertionError {
 public:
  LayoutError(const std::string& file, const std::string& nodePath, const std::string& what);

  const std::string& file() const { return file_; }
  // Empty when the document as a whole is at fault.
  const std::string& nodePath() const { return nodePath_; }

 private:
  std::string file_;
  std::string nodePath_;
};

}  // namespace layouts
