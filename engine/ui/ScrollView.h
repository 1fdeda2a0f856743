#pragma once

#include <functional>
#include <memory>

#include "engine/ui/ClipArea.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A viewport onto a larger inner container. Dragging moves the container in
// the allowed direction(s), clamped to its bounds (no bounce), and keeps
// moving after release with a short glide. A drag that starts on a button
// inside takes the touch away from the button once it moves past a few
// points, so the button is never pressed by a scroll. With clipping on, the
// content outside the viewport is neither drawn nor touchable. The mouse
// wheel over the view scrolls it too (a vertical turn moves a horizontal view
// sideways); the innermost view that can still move takes the turn.
class ScrollView : public Widget, public ClipArea {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
  enum class EventType {
    SCROLLING,
    SCROLL_TO_TOP,
    SCROLL_TO_BOTTOM,
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    AUTOSCROLL_ENDED
  };
  using ScrollCallback = std::function<void(ScrollView* sender, EventType type)>;

  // Past this distance a drag becomes a scroll and takes the touch from a child.
  static constexpr float kChildCancelDistance = 7.f;

  ScrollView();
  ~ScrollView() override;
  static std::shared_ptr<ScrollView> create();

  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }

  Widget* getInnerContainer() const { return inner_.get(); }
  // At least the view's size. A fresh or growing container keeps its top edge
  // at the same distance from the view's top, so a new view opens at the top.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  // Set directly, the position is not clamped.
  void setInnerContainerPosition(Vec2 position);
  Vec2 getInnerContainerPosition() const;

  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const { return clipping_; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  void setScrollBarEnabled(bool on) { scrollBar_ = on; }
  bool isScrollBarEnabled() const { return scrollBar_; }
  void setInertiaScrollEnabled(bool on) { inertia_ = on; }

  // Adds to the inner container.
  void addChildToInner(const Node::Ptr& child, int z = 0);

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  // 0 shows the top (left), 100 the bottom (right).
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  // Animated: the container glides to the end in `time` seconds.
  void scrollToTop(float time, bool attenuated = true);
  void scrollToBottom(float time, bool attenuated = true);
  void scrollToLeft(float time, bool attenuated = true);
  void scrollToRight(float time, bool attenuated = true);
  void scrollToPercentVertical(float percent, float time, bool attenuated = true);
  void scrollToPercentHorizontal(float percent, float time, bool attenuated = true);
  // Moves the container to `position` (clamped) over `time` seconds.
  void scrollToPosition(Vec2 position, float time, bool attenuated = true);
  bool isAutoScrolling() const { return autoScrolling_; }
  void stopAutoScroll();

  void addEventListener(ScrollCallback cb) { scrollCallback_ = std::move(cb); }

  // The container's allowed range of positions.
  float minContainerX() const;
  float minContainerY() const;

  bool clipsOut(Vec2 worldPoint) const override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
  void setContentSize(const Size& size) override;

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
  void update(float dt) override;

  // True while a drag moves the container.
  bool isDragging() const { return dragging_; }

 protected:
  // Called after every move of the container.
  virtual void onContainerMoved() {}
  // Called when a drag ends; subclasses may start their own glide (page view).
  virtual void onDragEnded();
  // A wheel turn: moves the container by delta (design points); true when
  // anything moved.
  virtual bool scrollByWheel(Vec2 delta);
  void moveContainerBy(Vec2 delta);
  Vec2 clampPosition(Vec2 p) const;
  void notify(EventType type);
  void beginDrag(Vec2 location);
  void dragTo(Vec2 location);
  void endDrag();

  std::shared_ptr<Widget> inner_;

 private:
  Direction direction_ = Direction::VERTICAL;
  bool clipping_ = false;
  bool bounce_ = false;
  bool scrollBar_ = true;
  bool inertia_ = true;
  ScrollCallback scrollCallback_;

  bool touching_ = false;
  bool dragging_ = false;
  Vec2 touchStart_;
  Vec2 lastTouch_;
  Vec2 velocity_;

  bool autoScrolling_ = false;
  bool attenuated_ = true;
  float autoTime_ = 0, autoElapsed_ = 0;
  Vec2 autoFrom_, autoTo_;
  bool gliding_ = false;
  bool updating_ = false;
  int wheelListenerId_ = 0;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace engine::ui
