#pragma once
// The main screen's openers of its three game choosers: each sets its panel
// key (sMainPanels), puts the chooser centred on the main scene and routes
// the choice into the mode's game scene of that contest with {conf: row}.
// The quit callback clears the key; a game entered from a chooser leaves the
// key set, so the rebuild after the game opens the chooser again (tapped is
// false then, and no page visit is reported). A rebuild while a chooser of
// the same kind is on the scene replaces it instead of stacking another.
//
// The weekly games stop the main screen's music first; a weekly-skill level
// without a saved game of the week first asks for the item to carry
// (uiBeforePlayWkSkill), whose dismissal leaves the player on the chooser.

class sMainBase;

namespace sMainChoosers {

void displayLenggong(sMainBase& main, bool tapped);
void displayGameWkNormal(sMainBase& main, bool tapped);
void displayGameWkSkill(sMainBase& main, bool tapped);

}  // namespace sMainChoosers
