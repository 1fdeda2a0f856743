#pragma once
// The seasons falling from the lower edge of the main screen's top area: one
// particle system at a time, replaced by the next season's every 30 seconds
// on a global repeating timer.
//
// _setupParticles stops the timer of an earlier build (the handle the scene
// keeps), draws a starting season, shows it at once and schedules the next
// steps; the scene stops the timer when it exits. The timer holds only weak
// references to the area, so a removed area makes its steps do nothing.

#include "app/utilities/scheduler.h"
#include "engine/Node.h"

namespace seasonParticles {

// The name of the particle node in the top area.
inline constexpr const char* kNodeName = "seasonParticle";

// (Re)starts the sequence in `topArea`; `hParticle1` is the scene's handle,
// stopped when it runs and replaced by the new timer's.
void _setupParticles(engine::Node* topArea, scheduler::Handle& hParticle1);

// The season shown in the area now (1 to 4), or 0 when none.
int shownSeason(const engine::Node* topArea);

}  // namespace seasonParticles
