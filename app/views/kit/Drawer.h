#pragma once
// A drawer of buttons that opens upwards from where it stands, and the arrow
// button that opens and closes it. Both talk over the global bus: the arrow
// sends kEvtExpand or kEvtContract, the drawer animates and then sends
// kEvtActionDone, after which the arrow takes the next tap.

#include <memory>
#include <string>
#include <vector>

#include "app/views/controls/QVNode.h"
#include "engine/Types.h"
#include "engine/ui/Button.h"

class Drawer : public QVNode {
 public:
  static constexpr const char* kDirectionUp = "up";
  static constexpr const char* kEvtExpand = "Drawer_onExpand";
  static constexpr const char* kEvtContract = "Drawer_onContract";
  static constexpr const char* kEvtActionDone = "Drawer_onActionDone";
  static constexpr const char* ST_CONTRACT = "ST_CONTRACT";
  static constexpr const char* ST_EXPAND = "ST_EXPAND";

  Drawer(engine::Size cellsize = {0, 0}, std::string direction = kDirectionUp);
  static std::shared_ptr<Drawer> create(engine::Size cellsize = {0, 0}, std::string direction = kDirectionUp);

  // The cell grows to the largest item (larger in both width and height);
  // every item goes transparent, untouchable and centred in the drawer.
  void setItems(const std::vector<engine::Node::Ptr>& items);
  // Item i (from 1) moves up by cell height x i x 1.1 in 0.05 x i s while it
  // fades in, and becomes touchable; contract reverses it. A call in the
  // state it would reach does nothing.
  void expand();
  void contract();

  const std::string& state() const { return state_; }
  engine::Size cellsize() const { return cellsize_; }

  void onEnterTransitionDidFinish() override;

 private:
  void animate(bool open);

  std::string direction_;
  engine::Size cellsize_;
  std::string state_ = ST_CONTRACT;
  std::vector<engine::Node::Ptr> items_;
  bool moving_ = false;
};

class ExpandBtn : public QVNode {
 public:
  static constexpr const char* kArrowUp = "common/tongyi_jiantou_xiangshang.png";
  static constexpr const char* kArrowDown = "common/tongyi_jiantou_xiangxia.png";

  ExpandBtn();
  static std::shared_ptr<ExpandBtn> create();

  // Shows the arrow of the state and asks the drawer to follow; ignored
  // until the drawer reports its last change done.
  void setExpanding(bool expanding);
  bool isExpanding() const { return isExpanding_; }
  bool allowTouching() const { return allowTouching_; }
  engine::ui::Button* button() const { return btn_.get(); }

  void onEnterTransitionDidFinish() override;

 private:
  bool isExpanding_ = false;
  bool allowTouching_ = true;
  std::shared_ptr<engine::ui::Button> btn_;
};
