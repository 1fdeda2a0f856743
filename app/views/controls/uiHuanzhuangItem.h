#pragma once
// The wardrobe's card of one owned piece: the base ("hz/ui/dise_xuanzhong"
// while the piece is worn, else "hz/ui/dise") carrying the piece's image,
// and under it a plate with the piece's name. A touch on the card calls the
// card's touch action with the item id.

#include <functional>
#include <memory>

#include "app/views/controls/QVNode.h"
#include "engine/Types.h"

class ItemBase;

class uiHuanzhuangItem : public QVNode {
 public:
  using Touched = std::function<void(long long itemid)>;

  // The item is required: without one the card is empty (logged) and takes
  // no touches.
  static std::shared_ptr<uiHuanzhuangItem> create(const std::shared_ptr<ItemBase>& item, engine::Size size,
                                                  Touched onTouched = {});

  long long itemid() const { return itemid_; }
  bool worn() const { return worn_; }

 private:
  void build(const std::shared_ptr<ItemBase>& item, Touched onTouched);

  long long itemid_ = 0;
  bool worn_ = false;
};
