#pragma once
// The older endings gallery: the same pages as sEnding, with thumbnails on
// the earned cells, the full picture on a card for a tap on one, and the
// bottom menu's "回宫" as the way back. Pushed with no options.

#include "app/views/scenes/meta/sEnding.h"

class sEndingOld : public sEnding {
 protected:
  Style style() const override;
  void addWayBack() override;
  engine::Node::Ptr earnedFace(const JiejuConf& row) const override;
  void onEarnedTapped(engine::ui::Widget* cell, const Row& row) override;
};
