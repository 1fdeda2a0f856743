#pragma once
// The three contests a chooser of the main screen opens: the cold palace and
// the two weekly contests. What differs between their choosers and their
// roads into a game is held here, one record each; the scene a mode's game
// of a contest is played in comes from sceneFor().

#include <string>

namespace mContest {

enum class Kind { Lenggong, WkNormal, WkSkill };

struct Contest {
  Kind kind;
  const char* title;       // the chooser's watermark title
  const char* flag;        // level-table field that lists a mode
  const char* displayKey;  // main-screen memory key of the open chooser
  const char* page;        // page visit reported on a building tap
  const char* helpKey;     // weekly help key, "" for the cold palace
  bool firstTimeHelp;      // shows its help by itself on the first opening
  const char* quitLog;     // debug line on quit, "" for none
};

const Contest& of(Kind kind);

// The game scene of a mode in a contest: modes 7 and 11 have scenes of their
// own, mode 10 its own weekly scenes, every other mode the shared one.
std::string sceneFor(Kind kind, int gamemode);

// "kFirstTimeGameHelp" followed by the help key.
std::string firstTimeHelpKey(const Contest& contest);

}  // namespace mContest
