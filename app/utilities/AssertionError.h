#pragma once
// The error a broken invariant raises: a required log file that cannot be
// opened, a settings store used before its memory layer is set, a data folder
// that cannot be made. The start sequence catches it and stops.

#include <stdexcept>
#include <string>

namespace qv {

class AssertionError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace qv
