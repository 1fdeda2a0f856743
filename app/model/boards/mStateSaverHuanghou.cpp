#include "app/model/boards/mStateSaverHuanghou.h"
