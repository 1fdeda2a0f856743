/*
 * Holds the credits as a fixed table and flattens it into sized lines for one text column. The
 * table is built on the first call and shared by reference afterwards, while the flattened list is
 * built anew on each call.
 */
#include "app/model/screens/mCredits.h"

const std::vector<mCredits::Section>& mCredits::sections() {
  static const std::vector<Section> all = {
      {"制作&美术&开发", "紫禁小作坊", {"阿朱", "墨染"}},
      {"多媒体&宣传&测试", "紫禁小作坊", {"小满", "青禾"}},
      {"主题曲", "", {"《宫墙柳》  词曲·演唱：南风"}},
      {"配音", "声声慢配音社", {"苏小棠", "林听雨"}},
      {"配音", "青梧声工坊", {"白芷", "沈一诺", "顾清秋"}},
      {"配音", "锦瑟声社", {"温言", "陆小鹿", "叶知秋"}},
      {"配音", "友情客串", {"大橘"}},
      {"测试", "御膳房试吃团", {"糯米团", "桂花糕", "杏仁酥"}},
      {"发行", "掌上宫阙游戏", {"周掌柜", "许账房", "钱跑堂", "孙小二"}},
      {"啥事都得干的后援团", "内务府", {"阿福", "阿禄", "阿寿", "阿喜", "阿财", "小桃", "小梨", "小杏", "小枣"}},
      {"热心玩家", "各宫小主", {"一只爱吃瓜的答应", "冷宫常驻嘉宾"}},
  };
  return all;
}

std::vector<mCredits::Line> mCredits::lines() {
  std::vector<Line> out;
  for (const auto& s : sections()) {
    out.push_back({"", kHeadingSize});
    out.push_back({s.heading, kHeadingSize});
    // An empty group still gets its line, so every section takes three lines plus one for each
    // person.
    out.push_back({s.group, kHeadingSize});
    for (const auto& p : s.persons) out.push_back({p, kPersonSize});
  }
  return out;
}
