/*
 * Looks up a figure's saying in a fixed table built at compile time, scanning from the top until a
 * key matches. The table holds views of string literals and is never changed, so lookups need no
 * setup or particular order. The caller receives its own copy of the text.
 */
#include "app/configs/Lines.h"

#include <array>
#include <utility>

namespace Lines {

namespace {

// The size must follow the entries: one too many fails to compile, while one too few leaves a
// blank pair that count() would still include.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> kLines = {{
    {"qianchao_huangzi_1", "前朝的月色，也照今朝的宫墙。"},
    {"qianchao_huangzi_2", "本王当年，也曾在此处放过纸鸢。"},
    {"qianchao_huangzi_3", "宫中旧事，说来话长。"},
    {"qianchao_huangzi_4", "这条长廊，我走了二十年。"},
    {"qianchao_huangzi_5", "莫问前尘，且看眼前花开。"},
    {"qianchao_huangzi_6", "江山易改，宫规难移。"},
    {"shenmo_huanghou", "凤印在手，六宫皆安。"},
    {"shenmo_meizhuang", "菊花开时，本宫心自静。"},
    {"lenggong_huafei", "冷宫的风，比翊坤宫冷多了。"},
    {"lenggong_anlingrong", "若能再唱一曲，便是好的。"},
    {"lenggong_huanghou", "本宫不过是暂居此处罢了。"},
    {"yahuan", "小主吩咐的茶，奴婢这就送去。"},
    {"xiaojiangshi_1", "跳一跳，再跳一跳……"},
    {"xiaojiangshi_2", "天亮之前，得回到井边去。"},
    {"xiaojiangshi_4", "谁把我的符纸揭了？"},
    {"xiaojiangshi_5", "这院子还没人住，归我了！"},
    {"xiaojiangshi_6", "莫怕莫怕，我只是路过。"},
    {"xiaojiangshi_7", "月亮好圆，跳得好高。"},
    {"xiaojiangshi_3", "嘘，巡夜的公公来了。"},
    {"maozhahei", "喵——这块瓦是我的。"},
    {"maozhahei_1", "喵呜，鱼干在哪儿？"},
    {"yunyouke", "走遍天下，不如宫里一碗热汤。"},
    {"qingfengke", "清风一缕，送客千里。"},
    {"xiaohuangzi_1", "公公我腿脚快，传话最灵。"},
    {"xiaohuangzi_2", "各宫的灯笼，都要点齐了。"},
    {"xiaohuangzi_3", "华妃娘娘今儿心情好。"},
    {"xiaohuangzi_4", "翊坤宫的赏钱最厚。"},
    {"xiaohuangzi_5", "咸福宫的花开了，快去瞧瞧。"},
    {"xiaohuangzi_6", "奴才在此候着，小主请。"},
    {"xiaohuangzi_7", "这一路扫过去，得扫到晌午。"},
    {"xiaohuangzi_8", "皇后娘娘召见，快些快些。"},
    {"xiaohuangzi_9", "景仁宫的规矩，一点错不得。"},
    {"xiaohuangzi_10", "奴才什么也没看见。"},
    {"xiaohuangzi_11", "存菊堂的菊花，该浇水了。"},
    {"xiaohuangzi_12", "眉庄小主又在读书呢。"},
    {"xiaohuangzi_13", "皇上今晚翻谁的牌子？"},
    {"xiaohuangzi_14", "养心殿的折子堆成山了。"},
    {"yuhuayuan_davuduzi", "御花园的桃花，开得正好。"},
    {"yuhuayuan_huafei", "这园子里的花，哪比得上本宫。"},
    {"yuhuayuan_meizhuang", "闲来赏花，也是一桩乐事。"},
    {"yuhuayuan_wenyuan", "这花样，正好绣在帕子上。"},
    {"yelanyi", "马场的风，最是自在。"},
    {"yuhuayuan_yelanyi", "皇上说，本宫骑马的样子最好看。"},
    {"yuyinger", "倚梅园的梅，是我先看见的。"},
}};

}  // namespace

// Keys match whole and case-sensitively, so xiaohuangzi_1 does not pick up xiaohuangzi_10. Were a
// key listed twice, the first entry would answer.
std::optional<std::string> of(std::string_view key) {
  for (const auto& [k, line] : kLines)
    if (k == key) return std::string(line);
  return std::nullopt;
}

std::size_t count() { return kLines.size(); }

}  // namespace Lines
