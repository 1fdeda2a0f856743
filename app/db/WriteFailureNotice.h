#pragma once

// Telling the player that the player's data could not be written (a full or
// failing disk, a folder that turned read-only). The first failed write after
// a good one logs an error and shows one toast; later failures only log,
// until a write succeeds again. The data is not dropped: the settings store
// writes the keys it could not keep with its next write, a game saves its
// whole state again with its next step, and the log's frames the disk
// refused stay queued for the sync thread's next try.

#include <string>

namespace persistent {
class Connection;
}

namespace WriteFailureNotice {

// The text of the toast.
inline constexpr const char* kText = "数据保存失败，请检查存储空间";

// A write of player data failed: `what` names it for the log.
void failed(const std::string& what);
// A write went through: the next failure is told again (unless the disk
// still refuses the log, as the last check found).
void succeeded();
// Tells now a write or sync of the connection's log that failed on its sync
// thread since the last check, and notes whether the disk still refuses it.
void checkDisk(persistent::Connection* connection);
// Tests: forget an earlier failure.
void reset();

}  // namespace WriteFailureNotice
