/*
 * Supplies the figures' spoken lines and the voice key that goes with some of them. A static table
 * lists lines by frame name; on first use it is turned into two indexes, one from frame to lines
 * and one from line text to voice. Lookups read only the indexes, and a random pick goes through
 * the same path as a lookup by position.
 */
#include "app/model/screens/mNpcLines.h"

#include <map>

#include "app/model/rules/jxUtils.h"
#include "engine/Random.h"

namespace mNpcLines {

namespace {

struct Entry {
  const char* line;
  const char* voice;  // nullptr: no voice
};

// Outer keys are frame names, matched exactly. The position of a line within its frame is the
// index lineAt() takes, so inserting a line in the middle renumbers those after it.
const std::map<std::string, std::vector<Entry>>& table() {
  static const std::map<std::string, std::vector<Entry>> lines = {
      {"borderXinxiu",
       {
           {"初来乍到，还请各位姐姐多多关照。", nullptr},
           {"一入宫门深似海，先把规矩背熟再说。", nullptr},
       }},
      {"borderDavuduzi",
       {
           {"两个答应碰一碰，便成了常在，妙哉。", nullptr},
           {"春宵苦短日高起，小主今日也要早些合成。", nullptr},
           {"臣妾不是做不到，只是还没合到。", nullptr},
           {"宫里的日子，总要一步一步往上走。", "intro_davuduzi2"},
           {"若棠在此，静候佳音。", "intro_davuduzi3"},
           {"小主今日的气色，真是好极了。", "intro_davuduzi4"},
       }},
      {"borderHuafei",
       {
           {"一骑红尘妃子笑，无人知是元宝来。", nullptr},
           {"莫道不销魂，本宫比黄花还娇三分。", nullptr},
           {"这满园的花，哪一朵开得过本宫？", "intro_huafei2"},
           {"谁敢与本宫争宠？先合出个贵妃来瞧瞧。", "intro_huafei3"},
           {"今夜的月色，该照在本宫殿前。", "intro_huafei4"},
       }},
      {"borderMeizhuang",
       {
           {"宁为玉碎，不为瓦全。", nullptr},
           {"采菊东篱下，悠然见宫墙。", nullptr},
           {"好棋不怕慢，一步一步来。", nullptr},
           {"清茶一盏，胜过万千恩宠。", nullptr},
       }},
      {"borderWenyuan",
       {
           {"我住长江头，君住养心殿。", nullptr},
           {"针脚里缝的，都是说不出口的心事。", nullptr},
           {"一曲相思，弹给谁听呢？", nullptr},
           {"小主，今日也要好好合成哦。", nullptr},
       }},
      {"borderAnlingrong",
       {
           {"一曲清歌，只愿博君一笑。", nullptr},
           {"人比黄花瘦，是御膳房的点心不够甜。", nullptr},
           {"枝头的鸟儿都知道，哪一根最高。", nullptr},
           {"姐姐待我的好，容儿都记着呢。", nullptr},
       }},
      {"borderYuyinger",
       {
           {"梅园深处，可曾听过我唱歌？", nullptr},
           {"莺声燕语，都不如我这一嗓子。", nullptr},
           {"梅花香自苦寒来，恩宠也是。", nullptr},
           {"唱得好不好，皇上说了算。", nullptr},
           {"小小答应，也有大大的心。", nullptr},
       }},
      {"borderHuanghou",
       {
           {"六宫和睦，本宫才能安心。", nullptr},
           {"母仪天下，先从打理好这六宫开始。", nullptr},
           {"一朝选在君王侧，且看本宫如何调教。", nullptr},
           {"本宫乏了，都跪安吧。", nullptr},
           {"六宫之主，岂是谁都做得的？", "intro_huanghou4"},
           {"这凤冠，戴着可沉得很呐。", "intro_huanghou5"},
       }},
      {"borderHuangzi",
       {
           {"父皇说，合得多才能长得高。", nullptr},
           {"少壮不努力，老大当阿哥。", nullptr},
           {"书读得好累，我想去御花园捉蛐蛐。", nullptr},
           {"谁知盘中餐，粒粒是御膳。", nullptr},
           {"额娘，儿臣今日把书背完了！", nullptr},
           {"等我长大了，也要坐那把龙椅。", nullptr},
       }},
      {"borderYelanyi",
       {
           {"马背上长大的姑娘，不怕风沙。", nullptr},
           {"天似穹庐，笼盖四野，比这宫墙宽多了。", nullptr},
           {"想要我的心，先赢过我的马。", "intro_yelanyi2"},
           {"只愿与君，共骑一程。", "intro_yelanyi3"},
       }},
      {"borderCaoqinmo",
       {
           {"算无遗策，才能在宫里立足。", nullptr},
           {"温婉是面子，心思是里子。", nullptr},
           {"运筹帷幄之中，决胜六宫之内。", nullptr},
           {"这一步棋，我早就想好了。", nullptr},
       }},
  };
  return lines;
}

// Line lists and the voice map, made once from the table.
struct Index {
  std::map<std::string, std::vector<std::string>> lines;
  // Keyed by the line's text alone, without its frame, so the same text under two frames would
  // share one voice.
  std::map<std::string, std::string> voices;
};

// Built once by the lambda on the first call and constant afterwards, which is why linesOf() can
// hand out a pointer into it.
const Index& index() {
  static const Index built = [] {
    Index i;
    for (const auto& [frame, entries] : table()) {
      // operator[] creates the frame even if it has no lines; linesOf() would then return an empty
      // list and not nullptr.
      auto& list = i.lines[frame];
      for (const Entry& e : entries) {
        list.emplace_back(e.line);
        // A line without a voice is left out of the map, since a std::string cannot be made from a
        // null pointer. emplace keeps the first voice if a text appears twice.
        if (e.voice) i.voices.emplace(e.line, e.voice);
      }
    }
    return i;
  }();
  return built;
}

}  // namespace

const std::vector<std::string>* linesOf(const std::string& frame) {
  const auto& lines = index().lines;
  auto it = lines.find(frame);
  return it == lines.end() ? nullptr : &it->second;
}

// The text must be the table's own, character for character; an unknown line and a line without a
// voice both give nullopt.
std::optional<std::string> voiceOf(const std::string& line) {
  const auto& voices = index().voices;
  auto it = voices.find(line);
  if (it == voices.end()) return std::nullopt;
  return it->second;
}

std::string voiceFile(const std::string& key) { return jxUtils::backgroundMusic("music/" + key); }

// The parameter hides the index() function inside this body, so the list is fetched through
// linesOf().
std::optional<Said> lineAt(const std::string& frame, std::size_t index) {
  const auto* lines = linesOf(frame);
  // Indexes count from 0: borderXinxiu has two lines, so 0 and 1 work and 2 gives nullopt.
  if (!lines || index >= lines->size()) return std::nullopt;
  const std::string& line = (*lines)[index];
  return Said{line, voiceOf(line)};
}

std::optional<Said> pick(const std::string& frame) {
  const auto* lines = linesOf(frame);
  // The empty check is needed before the draw, because an empty list would make the upper bound
  // -1.
  if (!lines || lines->empty()) return std::nullopt;
  // The last valid index, not the size: six lines give a draw from 0 to 5.
  const int last = static_cast<int>(lines->size()) - 1;
  return lineAt(frame, static_cast<std::size_t>(engine::random::uniformInt(0, last)));
}

}  // namespace mNpcLines
