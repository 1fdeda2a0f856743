#pragma once
// The collection strip above the board: the mode's collected cards in a
// horizontal list (a gift box on each card whose reward waits), one lock
// entry last while cards are missing. Each entry stands in a round frame
// as high as the strip's cells, its picture and name sized to the circle. A touch on a card opens its card, on
// the lock entry the mode's card list. Rebuilt on every recorded card
// (then scrolled to its right end when it holds four entries or more) and
// every claim, while it is on screen.

#include <memory>
#include <vector>

#include "app/QVView.h"
#include "app/model/screens/mIllustratedStrip.h"
#include "engine/ui/TableView.h"

class uiIllustratedProgressBar : public QVView {
 public:
  static constexpr float kWidth = 680.f;
  static constexpr float kHeight = 28.f;
  static constexpr float kCellWidth = 160.f;
  static constexpr float kCellHeight = 132.f;
  // The round frame of an entry: the score panel stands 30 above the strip
  // at its right end and the board 55 below it, so the frame keeps between
  // the two, a few units clear of each: this wide, its centre this far below the
  // bar's middle. What stands in it keeps kRingInset inside its circle.
  static constexpr float kRingSize = 104.f;
  static constexpr float kRingDrop = 12.f;
  static constexpr float kRingInset = 3.f;
  static constexpr float kGiftBoxScale = 0.5f;

  static std::shared_ptr<uiIllustratedProgressBar> create(int mode);
  explicit uiIllustratedProgressBar(int mode) : mode_(mode) {}

  void afterCreate() override;

  // "unlock" or "claim".
  void rebuild(const std::string& reason);
  void onCellTouched(long idx);

  // The gift box of a waiting reward, pulsing after a pause of its own.
  static engine::Node::Ptr pulsingGiftBox(const std::string& image);

  const std::vector<mIllustratedStrip::Entry>& entries() const { return entries_; }
  engine::ui::TableView* table() const { return table_.get(); }

 private:
  engine::ui::TableViewCellPtr cellAt(engine::ui::TableView* table, long idx);

  int mode_;
  std::vector<mIllustratedStrip::Entry> entries_;
  std::shared_ptr<engine::ui::TableView> table_;
};
