#pragma once
// The replay lottery's jewel box. The host (the swipe scene's restart from
// the game-over dialog) adds it, listens to its two events and shows it:
//
//   kvq::EVT_LOTTERYBOX_ONSHOW    the pop-in has ended (no payload)
//   kvq::EVT_LOTTERYBOX_ONSELECT  start pressed on the drawn card; payload a
//                                 uiLotteryOnReplay::Selection {key, image}
//
// loadTiles(mode, tiles) arms the box: it shakes for ever (0.6 s pause, two
// 0.4 s shakes) and 0.6 s later the hint shows under it and the box takes
// taps. A tap draws (lotteryDraw) after five 0.2 s shakes and shows the card
// (uiLotteryPicked). Taps outside the box are swallowed and never close it.
//
// So that the lottery always has a way on, a box that no one arms within
// kArmFallback seconds of its pop-in arms itself as over an empty board
// (every draw then counts the top character as present).

#include <functional>
#include <memory>
#include <vector>

#include "app/model/boards/mTile.h"
#include "app/views/layers/uiPopDialog.h"

namespace engine::ui {
class Button;
}
namespace components {
class Event;
}
class uiLotteryPicked;

class uiLotteryOnReplay : public uiPopDialog {
 public:
  static constexpr const char* kHint = "点击首饰盒\n抽取人物作为新局首位角色\n喵~";
  static constexpr float kArmDelay = 0.6f;
  static constexpr float kArmFallback = 2.f;

  // The mode is the one the fallback arming draws for.
  explicit uiLotteryOnReplay(int gamemode = 0) : gamemode_(gamemode) {}

  struct Selection {
    int key = 0;
    std::shared_ptr<engine::Node> image;
  };

  void show();
  void loadTiles(int gamemode, const std::vector<TilePtr>& tiles);
  // The same with the keys alone.
  void loadKeys(int gamemode, const std::vector<int>& keys);
  std::string addEventListener(const std::string& name, qv::QvListener handler);
  // The box's tap.
  void onLottery();

  bool isArmed() const { return armed_; }
  bool isTappable() const { return tappable_; }
  int gamemode() const { return gamemode_; }
  int total() const { return total_; }
  int maxkey() const { return maxkey_; }
  int drawnKey() const { return drawn_; }
  engine::ui::Button* box() const { return box_; }
  uiLotteryPicked* card() const { return card_; }
  engine::Node* hint() const { return hint_; }

 protected:
  void afterCreate() override;

 private:
  void showCard();

  components::Event* events_ = nullptr;
  engine::ui::Button* box_ = nullptr;
  engine::Node* hint_ = nullptr;
  uiLotteryPicked* card_ = nullptr;
  int gamemode_ = 0;
  int total_ = 0;
  int maxkey_ = 0;
  int drawn_ = 0;
  bool shown_ = false;
  bool armed_ = false;
  bool tappable_ = false;
  bool drawing_ = false;
  bool selected_ = false;
};
