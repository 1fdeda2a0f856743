#pragma once

// Telling the player that the player's data could not be written (a full or
// failing disk, a folder that turned read-only). The first failed write after
// a good one logs an error and shows one toast; later failures only log,
// until a write succeeds again. The data is not dropped: the settings store
// writes the keys it could not keep with its next write, and a game saves its
// whole state again with its next step.

#include <string>

namespace WriteFailureNotice {

// The text of the toast.
inline constexpr const char* kText = "数据保存失败，请检查存储空间";

// A write of player data failed: `what` names it for the log.
void failed(const std::string& what);
// A write went through: the next failure is told again.
void succeeded();
// Tests: forget an earlier failure.
void reset();

}  // namespace WriteFailureNotice
