#include "app/model/mStateSaverHuanghou.h"
