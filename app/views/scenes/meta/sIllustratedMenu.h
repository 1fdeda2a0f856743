#pragma once
// The collection menu: one row per mode with a collection, in menu order,
// with the mode's picture and name, its progress ("已攒齐" when complete) and
// a gift box while a reward waits. A row opens the mode's card list over
// the menu; a claim anywhere reloads the rows. Back enters the main scene;
// leaving asks for a cloud upload.

#include <memory>
#include <vector>

#include "app/views/scenes/BaseScene.h"
#include "engine/ui/TableView.h"

class sIllustratedMenu : public BaseScene {
 public:
  static constexpr float kRowHeight = 300.f;

  void onEnterTransitionDidFinish() override;
  void onExit() override;

  void onRowTouched(long idx);
  void onBack();

  const std::vector<int>& modes() const { return modes_; }
  engine::ui::TableView* table() const { return table_.get(); }

 private:
  engine::ui::TableViewCellPtr cellAt(engine::ui::TableView* table, long idx);

  std::vector<int> modes_;
  engine::Node::Ptr content_;
  std::shared_ptr<engine::ui::TableView> table_;
};
