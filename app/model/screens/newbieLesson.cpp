/*
 * Keeps the tutorial's steps in a constant table and leads from one to the following through next,
 * while acceptsSwipe narrows the input of the first two. The two board functions return closures
 * that make their tiles from the caller's GameConf.
 */
#include "app/model/screens/newbieLesson.h"

#include <array>

#include "app/model/boards/mGrid.h"

namespace newbieLesson {

namespace {

const std::array<StepInfo, 4>& steps() {
  static const std::array<StepInfo, 4> table = {{
      {Step::State1, "State1", "OnXinxiuGuideStep1", "让两个相同人物在边缘相遇(1/3)", "xinshouyindao1", true, true,
       true},
      {Step::State2, "State2", "OnXinxiuGuideStep2", "小主成功合成高等级人物！继续合成吧！(2/3)", "xinshouyindao2",
       true, true, true},
      {Step::State3, "State3", "OnXinxiuGuideStep3", "每次滑动都会出现一位新人物哦~(3/3)", "xinshouyindao3", false,
       false, false},
      {Step::StateFinal, "StateFinal", "OnXinxiuGuideDone", "只要合成皇后就可以解锁碎玉轩啦~", "xinshouyindao4", false,
       false, false},
  }};
  return table;
}

}  // namespace

// The step's enum value is the row index, so the table rows have to stay in enum order; a swapped
// row would give another step's texts and voice.
const StepInfo& info(Step step) { return steps()[static_cast<std::size_t>(step)]; }

std::optional<Step> next(Step step) {
  switch (step) {
    case Step::State1: return Step::State2;
    case Step::State2: return Step::State3;
    case Step::State3: return Step::StateFinal;
    case Step::StateFinal: return std::nullopt;
  }
  return std::nullopt;
}

bool acceptsSwipe(Step step, const std::string& direction) {
  if (step == Step::State1 || step == Step::State2) return direction == "r";
  return true;
}

Step stepFromName(const std::string& name) {
  for (const auto& s : steps())
    if (name == s.name) return s.step;
  return Step::State1;
}

GameConf::InitialStateFn openingBoard(const GameConf& table) {
  // The closure keeps this pointer and no copy, so the table has to outlive the returned function.
  const GameConf* t = &table;
  return [t](mGrid& grid) {
    for (int y : {3, 4}) grid.insertTile(t->makeTile(1, y, 1));
  };
}

GameConf::NewTileFn lessonNewTile(const GameConf& table) {
  const GameConf* t = &table;
  return [t](int, int, const NewTileArgs&) { return t->makeTile(1, 1, 2); };
}

}  // namespace newbieLesson
