#pragma once
// A look-alike of an item button without a use mode, for items shown and
// tapped outside the item bar (the game-over dialog, the first game-over
// guide). It builds the same face as uiDaoju with the same count strategies,
// rebuilds when its count changes, and on a tap calls its click callback
// with the item id and itself. It raises no item-button events and hears
// neither EVT_TRIGGER_DAOJU_OUTSIDE nor "MakeDaojuUsable".

#include <functional>
#include <optional>

#include "app/QVView.h"
#include "app/views/plugins/DaojuCountHost.h"

class DaojuCountStrategy;
class DaojuiosConf;
class QVButton;

class uiDaojuFake : public QVView, public DaojuCountHost {
 public:
  using ClickFn = std::function<void(int itemid, uiDaojuFake* button)>;
  explicit uiDaojuFake(int itemid, std::optional<long long> fixedNum = std::nullopt);

  // DaojuCountHost
  int getItemId() const override { return itemid_; }
  void setupUi() override;
  DaojuDelegate* getDelegate() const override { return delegate_; }
  QVView& view() override { return *this; }

  void setOnClick(ClickFn fn) { onClick_ = std::move(fn); }
  void setClickEnabled(bool flag);
  bool isClickEnabled() const { return clickEnabled_; }
  void setAnimationEnabled(bool flag) { animate_ = flag; }
  // Stored only.
  void setUsable(bool flag) { usable_ = flag; }
  void setDelegate(DaojuDelegate* scene) { delegate_ = scene; }
  long long count() const;
  const DaojuiosConf* conf() const { return conf_.get(); }
  QVButton* imageButton() const { return button_; }
  // A tap on the image button.
  void onClick();

 protected:
  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

 private:
  int itemid_;
  std::optional<long long> fixedNum_;
  std::shared_ptr<const DaojuiosConf> conf_;
  DaojuDelegate* delegate_ = nullptr;
  DaojuCountStrategy* strategy_ = nullptr;
  QVButton* button_ = nullptr;
  ClickFn onClick_;
  bool clickEnabled_ = true;
  bool animate_ = false;
  bool usable_ = true;
};
