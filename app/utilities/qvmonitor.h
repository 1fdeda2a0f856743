#pragma once
// The memory monitor: when the configuration asks for it (config::DEBUG_MEM),
// a repeating callback of the global scheduler writes, every interval seconds
// (10 by default), three debug lines: the memory the program uses in
// kilobytes, the texture cache's contents and a separator of 51 hyphens. The
// callback is never cancelled.

namespace qvmonitor {

// Loaded once at start. Gives the scheduler handle, or 0 when the monitor is
// off.
int load(bool enabled = false, double interval = 10.0);

// The memory the program uses, in kilobytes (its resident set).
double memoryInUseKB();

}  // namespace qvmonitor
