#include "app/model/boards/mStateSaverHedao10.h"
