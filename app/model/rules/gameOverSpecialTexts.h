#pragma once
// The messages of the three small game-over panels (the prince's gold game,
// the cold palace, the tutorial), as coloured pieces in reading order, and
// their rich-text markup.

#include <string>
#include <vector>

namespace gameOverSpecialTexts {

struct Piece {
  std::string text;
  std::string color;  // "000000", "af3634"
};

// "恭喜爱妃，本次共获得朕的赏赐" · gold · "元宝，要常来养心殿看看呀，谁会嫌钱多呢不是？"
std::vector<Piece> huangzi(long long gold);
// "恭喜小主！" · "小主结束本局仅用了" · moves · "步，相信小主会在作死的道路上越走越远呢"
std::vector<Piece> lg(long long moves);
// "小主已无路可走，要不要回宫逛逛冷静一下"
std::vector<Piece> newbie();

// The pieces as "<div fontColor=#..>..</div>" markup.
std::string markup(const std::vector<Piece>& pieces);
// The characters alone.
std::string plain(const std::vector<Piece>& pieces);

}  // namespace gameOverSpecialTexts
