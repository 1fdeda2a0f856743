/*
 * Keeps the logging dependency of the do-nothing callback out of its header.
 */
#include "app/configs/kvq.h"

#include "app/utilities/qvLog.h"

namespace kvq {

void NILFUNC() { qv::log::debug("nil func called"); }

}  // namespace kvq
