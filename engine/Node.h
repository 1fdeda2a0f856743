#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Action.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

namespace engine {

class Renderer;
class Scene;

// Node events sent to the node's event handler, parent before children:
// "enter" when the node joins the running scene, "enterTransitionFinish" when
// that scene's enter transition has ended (at once after "enter" without a
// transition, or when the node is added to a scene already past its
// transition), "exit" when the node leaves the running scene (removed, or its
// scene replaced or popped), and "cleanup" when it is removed with cleanup.
inline constexpr std::string_view kNodeEventEnter = "enter";
inline constexpr std::string_view kNodeEventEnterTransitionFinish = "enterTransitionFinish";
inline constexpr std::string_view kNodeEventExit = "exit";
inline constexpr std::string_view kNodeEventCleanup = "cleanup";

// A node of the scene graph. Nodes are owned through std::shared_ptr: a parent
// owns its children, the Director owns the scenes. Make them with create() (or
// std::make_shared of a subclass).
//
// Geometry: the position is the anchor point's place in the parent's space
// (the bottom-left corner when the anchor is ignored for positioning);
// rotation is in degrees, clockwise; the anchor point is a fraction of the
// content size.
//
// Draw order: children sorted by local z-order, then order of arrival;
// children with negative z draw before their parent, the others after. A
// non-zero global z-order lifts a node (with its subtree) out of the tree
// order: the renderer draws by global z first, tree order second.
class Node : public std::enable_shared_from_this<Node> {
 public:
  static constexpr int kInvalidTag = -1;
  using NodeEventHandler = std::function<void(std::string_view event)>;
  using Ptr = std::shared_ptr<Node>;

  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::shared_ptr<Node> create();

  // --- tree ---------------------------------------------------------------
  void addChild(const Ptr& child);
  void addChild(const Ptr& child, int localZOrder);
  void addChild(const Ptr& child, int localZOrder, int tag);
  void addChild(const Ptr& child, int localZOrder, const std::string& name);
  // Removing stops the child's actions and scheduled callbacks when cleanup
  // is true (the usual case).
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);

  Node* getParent() const { return parent_; }
  const std::vector<Ptr>& getChildren() const { return children_; }
  std::size_t getChildrenCount() const { return children_.size(); }
  // First child (in order of addition) with the tag or name; names may repeat.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(std::string_view name) const;
  template <class T>
  T* getChildByName(std::string_view name) const {
    return dynamic_cast<T*>(getChildByName(name));
  }
  // Every descendant with that name, depth first, parent before children.
  std::vector<Node*> findAllByName(std::string_view name) const;
  // First descendant with that name or tag, depth first.
  Node* findDescendantByName(std::string_view name) const;
  Node* findDescendantByTag(int tag) const;
  // The scene this node is in, or nullptr.
  Scene* getScene() const;
  // Shared owner of this node (nullptr for a node not owned by a shared_ptr).
  Ptr getPtr() { return weak_from_this().lock(); }

  // --- identity -----------------------------------------------------------
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Any value the owner wants to hang on the node.
  std::any& userObject() { return userObject_; }

  // --- order --------------------------------------------------------------
  int getLocalZOrder() const { return localZOrder_; }
  void setLocalZOrder(int z);
  float getGlobalZOrder() const { return globalZOrder_; }
  void setGlobalZOrder(float z);
  std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }
  void setOrderOfArrival(std::uint64_t order);
  // Sorts children into draw order when something changed.
  void sortAllChildren();

  // --- geometry -----------------------------------------------------------
  const Vec2& getPosition() const { return position_; }
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(x, position_.y); }
  void setPositionY(float y) { setPosition(position_.x, y); }

  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Vec2 ap);
  Vec2 getAnchorPointInPoints() const;
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  void setIgnoreAnchorPointForPosition(bool ignore);

  const Size& getContentSize() const { return contentSize_; }
  virtual void setContentSize(const Size& size);

  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // The x scale; use the axis getters when they differ.
  float getScale() const { return scaleX_; }
  void setScale(float s);
  void setScale(float sx, float sy);
  void setScaleX(float sx);
  void setScaleY(float sy);

  float getRotation() const { return rotation_; }
  void setRotation(float degrees);

  // --- look ---------------------------------------------------------------
  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible);
  // True when this node and all its ancestors are visible.
  bool isVisibleInHierarchy() const;

  std::uint8_t getOpacity() const { return opacity_; }
  virtual void setOpacity(std::uint8_t opacity);
  // Own opacity times the cascaded parent opacity.
  std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeOpacityEnabled(bool on);

  const Color3B& getColor() const { return color_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  void setCascadeColorEnabled(bool on);

  // --- space --------------------------------------------------------------
  const AffineTransform& getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // Relative to the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
  Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
  // Content box in the parent's space.
  Rect getBoundingBox() const;
  // Content box of this node and every visible descendant, in parent space.
  Rect getBoundingBoxWithChildren() const;

  // --- lifecycle ----------------------------------------------------------
  bool isRunning() const { return running_; }
  bool isTransitionFinished() const { return transitionFinished_; }
  // One handler per node; setting one replaces the previous.
  void setNodeEventHandler(NodeEventHandler handler) {
    eventHandler_ = handler ? std::make_shared<NodeEventHandler>(std::move(handler)) : nullptr;
  }
  const NodeEventHandler& getNodeEventHandler() const {
    static const NodeEventHandler none;
    return eventHandler_ ? *eventHandler_ : none;
  }

  // --- actions ------------------------------------------------------------
  // Runs the action on this node; returns it (for stopAction).
  Action* runAction(ActionPtr action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // --- scheduling ---------------------------------------------------------
  // Entries of the director's scheduler owned by this node: paused while the
  // node is not running, cancelled on cleanup and destruction.
  int schedule(Scheduler::Callback callback, float interval = 0.f, unsigned times = Scheduler::kForever,
               float delay = 0.f);
  int scheduleOnce(Scheduler::Callback callback, float delay);
  void unschedule(int handle);
  void unscheduleAll();
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  // Pauses or resumes this node's actions and scheduled callbacks.
  void pause();
  void resume();

  // Stops actions and scheduled callbacks of this node and its subtree.
  virtual void cleanup();

  // --- drawing ------------------------------------------------------------
  // Draws the node and its subtree in tree order (children below zero, the
  // node, the others). Nodes that draw their subtree differently (clipping)
  // override it and call the base version inside.
  virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
  // Nodes with a negative global z-order (they need an extra gathering pass).
  static int negativeGlobalZCount() { return s_negativeGlobalZ; }
  // Draws this node's own content (not its children) with the given
  // node-to-world transform. Plain nodes draw nothing.
  virtual void draw(Renderer& renderer, const AffineTransform& transform);
  // Changes whenever something that affects drawing changes anywhere; an
  // idle frame can be detected by comparing it with the last drawn value.
  static std::uint64_t sceneGraphVersion() { return s_graphVersion; }
  // Draw sequence number of the last visit (touch dispatch in draw order).
  std::uint64_t getVisitOrder() const { return visitOrder_; }

 protected:
  // Lifecycle steps of this node alone (the tree walk is the engine's);
  // subclasses that hook in call the base version, which sends the event to
  // the handler. (Named apart from the views' own onEnter/onExit hooks.)
  virtual void handleEnter();
  virtual void handleEnterTransitionFinish();
  virtual void handleExit();
  // Sends the event to the handler.
  void sendNodeEvent(std::string_view event);
  // Called after the displayed colour or opacity changed.
  virtual void onDisplayedColorChanged() {}
  virtual void onContentSizeChanged() {}
  static void markGraphChanged() { ++s_graphVersion; }

 public:
  // For changes outside the tree that affect drawing (window size).
  static void markGraphChangedExternally() { ++s_graphVersion; }

 protected:
  void markTransformDirty();

 public:
  // Used by the Director and the renderer.
  void enterTree();                  // onEnter for the subtree
  void enterTransitionFinishTree();  // onEnterTransitionDidFinish for the subtree
  void exitTree();                   // onExit for the subtree
  void updateDisplayedOpacity(std::uint8_t parentOpacity);
  void updateDisplayedColor(const Color3B& parentColor);
  void setVisitOrder(std::uint64_t order) { visitOrder_ = order; }
  bool childrenNeedSort() const { return reorderDirty_; }

 private:
  void insertChild(const Ptr& child, int z);
  void detachChild(std::size_t index, bool cleanup);
  // fn(child) over a copy of the children as they stand, so that fn may add
  // or remove children; a short list is copied without the heap.
  template <class Fn>
  void forEachChildSnapshot(Fn&& fn) {
    constexpr std::size_t kInline = 8;
    const std::size_t n = children_.size();
    if (n <= kInline) {
      std::array<Ptr, kInline> kids;
      std::copy(children_.begin(), children_.end(), kids.begin());
      for (std::size_t i = 0; i < n; ++i) fn(kids[i]);
      return;
    }
    std::vector<Ptr> kids = children_;
    for (const auto& c : kids) fn(c);
  }

  Node* parent_ = nullptr;
  std::vector<Ptr> children_;
  int tag_ = kInvalidTag;
  std::string name_;
  std::any userObject_;

  int localZOrder_ = 0;
  float globalZOrder_ = 0.f;
  std::uint64_t orderOfArrival_ = 0;
  bool reorderDirty_ = false;

  Vec2 position_;
  Vec2 anchorPoint_;
  bool ignoreAnchor_ = false;
  Size contentSize_;
  float scaleX_ = 1.f, scaleY_ = 1.f;
  float rotation_ = 0.f;
  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;

  bool visible_ = true;
  std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
  Color3B color_ = Color3B::WHITE, displayedColor_ = Color3B::WHITE;
  bool cascadeOpacity_ = false, cascadeColor_ = false;

  bool running_ = false;
  bool transitionFinished_ = false;
  // Shared, so that sending an event keeps the handler alive (it may replace
  // itself while it runs) without copying the function.
  std::shared_ptr<NodeEventHandler> eventHandler_;
  int updateHandle_ = 0;
  std::uint64_t visitOrder_ = 0;

  static std::uint64_t s_graphVersion;
  static std::uint64_t s_arrivalCounter;
  static int s_negativeGlobalZ;
};

}  // namespace engine
