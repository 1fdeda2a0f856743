#pragma once
// A tab grid: items put by row and column (from 1) into cells of the tab
// size. Rows are padded with empty places up to the column asked for; done()
// sizes the grid to the widest row by the number of rows and places each item
// in its cell at the cell alignment (a fraction of the cell, default its
// centre). Items added before a tab size is set are refused with an error.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Types.h"
#include "engine/ui/Widget.h"

class QVTabLayout : public engine::ui::Widget {
 public:
  static std::shared_ptr<QVTabLayout> create();
  void setTabSize(engine::Size size) { tabSize_ = size; }
  void setCellAlignment(engine::Vec2 ap) { alignment_ = ap; }
  void addItem(const engine::Node::Ptr& item, int row, int column);
  void done();
  int rowCount() const { return static_cast<int>(rows_.size()); }

 private:
  std::optional<engine::Size> tabSize_;
  engine::Vec2 alignment_{0.5f, 0.5f};
  // Row by row; an empty place (the padding) is a null entry.
  std::vector<std::vector<engine::Node::Ptr>> rows_;
};
