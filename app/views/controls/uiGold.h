#pragma once
// Gold counters that follow the player's gold while they are on a running
// scene (from the end of their enter transition to their exit): a gold
// update of CurUser (kvq::EVT_ITEM_UPDATED for kvq::ITEMID_GOLD) shows the
// new count; updates of other items change nothing.
//
// uiGold: the ingot and the count in a row; its size is fixed at creation
// and the count grows to the right.
// uiGold2: a framed badge (ingot, count, plus sign) rebuilt on every update;
// at least 250 x 50, wider for long counts, at least the options' size.

#include <memory>
#include <optional>
#include <string>

#include "app/QVView.h"
#include "engine/Label.h"
#include "engine/Types.h"

class User;

// The subscription both counters share.
class GoldFollower : public QVView {
 public:
  void onEnterTransitionDidFinish() override;
  void onExit() override;

 protected:
  virtual void onGoldChanged() = 0;
  static std::string goldText();

 private:
  std::weak_ptr<User> user_;
  std::string handle_;
};

class uiGold : public GoldFollower {
 public:
  explicit uiGold(std::optional<engine::Color4B> color = std::nullopt);
  engine::Label* lblgold() const { return lblgold_; }

 protected:
  void afterCreate() override;
  void onGoldChanged() override;

 private:
  engine::Color4B color_;
  engine::Label* lblgold_ = nullptr;
};

class uiGold2 : public GoldFollower {
 public:
  struct Options {
    std::optional<engine::Size> size;  // the smallest badge
  };
  explicit uiGold2(Options options = {});

  // The badge for a count label of that width.
  static engine::Size badgeSize(float labelWidth, std::optional<engine::Size> minimum);

  void playInAnimation(float seconds);
  void playOutAnimation(float seconds);
  engine::Node* bg() const { return bg_; }
  engine::Label* lblgold() const { return lblgold_; }

 protected:
  void afterCreate() override;
  void onGoldChanged() override { build(); }

 private:
  void build();
  Options options_;
  engine::Node* bg_ = nullptr;
  engine::Label* lblgold_ = nullptr;
};
