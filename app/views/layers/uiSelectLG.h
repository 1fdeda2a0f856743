#pragma once
// The cold-palace chooser: a screen-sized panel listing every mode that has
// a cold-palace game, one picture per mode in the level table's order, in a
// list whose cell 0 is the lowest. A tap on an open mode keeps the list's
// offset in memory ("uiSelectLG_tableLastPos") and hands the level record to
// the selection callback; the panel stays, the host leaves the scene. A tap
// on a locked mode only toasts "请先解锁%s". The list opens at its top, or
// at the kept offset (clamped into the list's range); back runs the quit
// callback, removes the panel and forgets the offset.
//
// Registered by name: entered alone, its back button goes to the main scene.

#include <functional>
#include <memory>

#include "app/QVView.h"
#include "app/model/screens/mChooserRows.h"
#include "engine/ui/TableView.h"

class mGuanka;

class uiSelectLG : public QVView {
 public:
  static constexpr const char* kTableLastPos = "uiSelectLG_tableLastPos";
  static constexpr float kCellHeight = 300.f;

  static std::shared_ptr<uiSelectLG> create();

  void onSelect(std::function<void(std::shared_ptr<mGuanka>)> cb) { cb_ = std::move(cb); }
  void setOnQuitCallback(std::function<void()> cb) { cbOnQuit_ = std::move(cb); }
  void onQuit();

  // The list's data source and touch handler.
  long numberOfCellsInTableView() const { return static_cast<long>(allConfs_.size()); }
  engine::Size cellSizeForTable() const { return {cellw_, cellh_}; }
  engine::ui::TableViewCellPtr tableCellAtIndex(engine::ui::TableView* table, long idx);
  void tableCellTouched(long idx);

  const mChooserRows::Rows& allConfs() const { return allConfs_; }
  engine::ui::TableView* tbl() const { return tbl_.get(); }

 protected:
  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;

 private:
  void _setupTitle();
  void _setupTable(engine::Size size);
  std::shared_ptr<mGuanka> recordOf(long cell) const;

  mChooserRows::Rows allConfs_;
  float cellw_ = 0;
  float cellh_ = kCellHeight;
  std::shared_ptr<engine::ui::TableView> tbl_;
  std::function<void(std::shared_ptr<mGuanka>)> cb_;
  std::function<void()> cbOnQuit_;
  bool built_ = false;
};
