#include "app/model/rules/gameOverSpecialTexts.h"

#include <fmt/format.h>

namespace gameOverSpecialTexts {

namespace {
constexpr const char* kBlack = "000000";
constexpr const char* kRed = "af3634";
}  // namespace

std::vector<Piece> huangzi(long long gold) {
  return {{"恭喜爱妃，本次共获得朕的赏赐", kBlack},
          {std::to_string(gold), kRed},
          {"元宝，要常来养心殿看看呀，谁会嫌钱多呢不是？", kBlack}};
}

std::vector<Piece> lg(long long moves) {
  return {{"恭喜小主！", kRed},
          {"小主结束本局仅用了", kBlack},
          {std::to_string(moves), kRed},
          {"步，相信小主会在作死的道路上越走越远呢", kBlack}};
}

std::vector<Piece> newbie() { return {{"小主已无路可走，要不要回宫逛逛冷静一下", kBlack}}; }

std::string markup(const std::vector<Piece>& pieces) {
  std::string out;
  for (const auto& p : pieces) out += fmt::format("<div fontColor=#{}>{}</div>", p.color, p.text);
  return out;
}

std::string plain(const std::vector<Piece>& pieces) {
  std::string out;
  for (const auto& p : pieces) out += p.text;
  return out;
}

}  // namespace gameOverSpecialTexts
