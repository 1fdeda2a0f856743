#pragma once
// The tutorial's lesson as data: its four steps in order, what each shows,
// which input it lets through, and the lesson's opening board and new tile.
// The tutorial control plug-in plays it on the tutorial scene.

#include <optional>
#include <string>

#include "app/model/game/GameConf.h"

namespace newbieLesson {

enum class Step { State1, State2, State3, StateFinal };

struct StepInfo {
  Step step;
  const char* name;    // "State1" ...
  const char* funnel;  // the first-visit funnel step reported on entering
  const char* tip;
  const char* voice;
  bool hand;         // the hand sliding right
  bool ownDetector;  // the plug-in's own swipe detector over the board
  bool swallow;      // the touch layer swallows every touch
};

const StepInfo& info(Step step);
// The step that follows, or none after the last.
std::optional<Step> next(Step step);
// A swipe in this direction moves the lesson on (and reaches the board).
bool acceptsSwipe(Step step, const std::string& direction);
// A step by its name; a name no step has gives the first step (the lesson
// starts over).
Step stepFromName(const std::string& name);

// The lesson's opening board: the level-1 character at (1, 3) and (1, 4).
GameConf::InitialStateFn openingBoard(const GameConf& table);
// The lesson's new tile: always the level-2 character at (1, 1).
GameConf::NewTileFn lessonNewTile(const GameConf& table);

// The settings key the lesson clears whenever it starts.
inline constexpr const char* kTriggeredKey = "hasTriggeredNewbieGuide";
// The tips that cycle once the lesson is over.
inline constexpr const char* kCycleTip1 = "每位新人物都会被收集到图鉴里";
inline constexpr const char* kCycleTip2 = "合成皇后即可解锁碎玉轩哦";

}  // namespace newbieLesson
