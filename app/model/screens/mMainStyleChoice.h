#pragma once
// The choice of the main screen's style: the two styles on offer, the price
// of a switch (the same both ways) and what a confirmed switch does. A switch
// pays 666 gold, adds it to the running total "kGold2ChangeMainSceneStyle"
// (a cloud key, so it travels with the cloud archive), stores the new style
// and reports it to analytics. Nothing is stored unless the gold is paid.

#include <string>
#include <vector>

class mMainStyleChoice {
 public:
  static constexpr long long kPrice = 666;
  static constexpr const char* kTotalKey = "kGold2ChangeMainSceneStyle";
  static constexpr const char* kSameStyleToast = "小主当前就是这套皮肤呢";
  static constexpr const char* kGoldShortToast = "元宝不足，小主再攒攒吧";
  static constexpr const char* kConfirmPattern = "小主确定要献%d个爱心吗？";
  static constexpr const char* kTotalPattern = "小主已捐善款：%d";

  struct Option {
    std::string preview;
    std::string caption;
    std::string scene;  // also the option's radio tag
  };
  // Left to right: the rich colour, then the light colour.
  static const std::vector<Option>& options();

  // The stored style; a stored name that is no style reads as the rich
  // colour, the style the main screen then opens.
  static std::string styleInUse();

  // What "确定替换" leads to for the selected style.
  enum class Step { SameStyle, Confirm };
  static Step confirmStep(const std::string& choice, const std::string& curstyle);
  // The confirmation's title.
  static std::string confirmText();
  // The running total, 0 when unset or not a number.
  static long long total();
  // The total line of the chooser.
  static std::string totalText(long long total);

  // The paid switch: with at least the price in gold, the gold is taken, the
  // total grows by the price, the style is stored and reported, and true comes
  // back. With less gold, or when taking it fails, nothing changes and false
  // comes back.
  static bool pay(const std::string& choice);
};
