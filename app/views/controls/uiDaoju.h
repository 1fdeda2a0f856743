#pragma once
// The base of the three power-up item buttons of a game's item bar (undo,
// tile-delete, tile-swap: uiDaojuHM, uiDaojuHDH, uiDaojuJH). It shows the
// item's image with the count of copies the player can use, decides on a tap
// whether the item may be used now, raises the item-button events on its own
// event component (payload: the item id) and counts and consumes copies
// through its count strategy: a count fixed at creation
// (pluginDaojuFixedNum, weekly-skill games) or the player's own copies
// (pluginDaojuUserBound).
//
// A use raises attemptToUseDaoju, onDaojuClicked, onDaojuUsed,
// onDaojuCancelled in that order; a cancelled use leaves out onDaojuUsed.
// Global events heard: EVT_TRIGGER_DAOJU_OUTSIDE {id} (acts as a tap),
// "MakeDaojuUsable" {usable, itemid}; the strategies hear their own.
//
// The subclass gives the first `usable` and the use mode; the pieces the use
// modes share (the top band, the tap catcher with its controls, the wobble of
// the tiles) are here.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/QVView.h"
#include "app/views/plugins/DaojuCountHost.h"

class DaojuCountStrategy;
class DaojuiosConf;
class QVButton;
namespace components {
class Event;
}
namespace engine::ui {
class Widget;
}

class uiDaoju : public QVView, public DaojuCountHost {
 public:
  static constexpr int kTagButton = 4010;
  static constexpr int kTagCard = 513;
  static constexpr int kTagControls = 40961;

  // A fixed count (0 included) binds pluginDaojuFixedNum, none binds
  // pluginDaojuUserBound.
  uiDaoju(int itemid, std::optional<long long> fixedNum);
  ~uiDaoju() override;

  // DaojuCountHost
  int getItemId() const override { return itemid_; }
  void setupUi() override;
  DaojuDelegate* getDelegate() const override { return delegate_; }
  QVView& view() override { return *this; }

  void setDelegate(DaojuDelegate* scene) { delegate_ = scene; }
  void setUsable(bool flag) { usable_ = flag; }
  bool isUsable() const { return usable_; }
  long long count() const;
  const DaojuiosConf* conf() const { return conf_.get(); }
  DaojuCountStrategy* strategy() const { return strategy_; }
  components::Event* events() const { return events_; }

  // A tap (also EVT_TRIGGER_DAOJU_OUTSIDE for this item).
  void onClick();
  // Leaves use mode: raises onDaojuCancelled; subclasses then clear their
  // controls and reset the tiles.
  virtual void onCancel();

  bool inUseMode() const { return inUse_; }
  engine::Node* topMask() const { return topMask_.lock().get(); }
  engine::Node* catcher() const { return catcher_.lock().get(); }

  // Builds the face shared with the look-alike button: the image button
  // (tag 4010) whose tap calls onTap, the count badge or the plus sign; the
  // host takes the image's size. Gives the image button.
  // Binds the count strategy a fixed count (or none) calls for.
  static DaojuCountStrategy* bindCountStrategy(GameObject& host, std::optional<long long> fixedNum);
  static QVButton* buildFace(engine::Node& host, const DaojuiosConf* conf, long long count,
                             std::function<void()> onTap);

 protected:
  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // Use mode starts: attemptToUseDaoju, then onDaojuClicked.
  virtual void _onUse();
  // The item took effect: one copy consumed, analytics, onDaojuUsed, rebuild.
  void _onRealUse();
  void _showTopMask();
  void _hideTopMask();

  // The full-screen tap catcher on the running scene; a tap (on release)
  // calls onTap with the touch-began point.
  void _showCatcher(std::function<void(engine::Vec2)> onTap);
  // The control row (tag 40961) slides up from under the catcher.
  void _showControls(const engine::Node::Ptr& controls);
  // The controls slide down, then the catcher goes with everything on it.
  void _hideControls();
  // Every tile of the delegate wobbles / is put back in place.
  void _wobbleTiles();
  void _resetTiles();
  // A one-shot timer cancelled when the button leaves or is destroyed.
  void _later(std::function<void()> fn, float seconds);

  bool usable_ = true;
  bool inUse_ = false;

 private:
  void cancelTimers();
  int itemid_;
  std::optional<long long> fixedNum_;
  std::shared_ptr<const DaojuiosConf> conf_;
  DaojuDelegate* delegate_ = nullptr;
  DaojuCountStrategy* strategy_ = nullptr;
  components::Event* events_ = nullptr;
  // On the running scene, not on the button.
  std::weak_ptr<engine::Node> topMask_;
  std::weak_ptr<engine::Node> catcher_;
  std::vector<int> timers_;
};
