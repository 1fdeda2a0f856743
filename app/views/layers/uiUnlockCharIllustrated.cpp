/*
 * Asks jxUtils::isGodness which card fits and returns either kind as the ordinary card's type, so
 * callers handle both alike.
 */
#include "app/views/layers/uiUnlockCharIllustrated.h"

#include "app/model/rules/jxUtils.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"

namespace uiUnlockCharIllustrated {

std::shared_ptr<uiUnlockNormalIllustrated> create(int mode, int index) {
  if (jxUtils::isGodness(mode, index)) return uiUnlockGodIllustrated::create(mode, index);
  return uiUnlockNormalIllustrated::create(mode, index);
}

}  // namespace uiUnlockCharIllustrated
