#include "app/model/mStateSaverHedao10.h"
