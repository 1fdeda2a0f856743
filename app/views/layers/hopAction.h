#pragma once
// A hopping move: n hops over dx (sideways) in the given time, each rising
// by the height and coming down again.

#include "engine/Actions.h"

engine::FiniteTimeActionPtr hopAction(float seconds, float dx, float height, int hops);
