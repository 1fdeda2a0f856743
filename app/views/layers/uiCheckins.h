#pragma once
// The seven-day check-in dialog: one card per day of the streak in a
// scrolling column on a framed panel over a dim layer. Claimed days show their
// fortune, today's card is a button that claims the day's reward, later days
// wait. A tap on the dim layer closes it; a claim rebuilds the panel in place
// and keeps the list where it was.
//
// The claim needs the network and this run's cloud archive
// (uifunc::checkInternetConn); without them the no-network notice shows and
// nothing changes. The reward is given only when the check-in was recorded.
//
// Created by name ("uiCheckins") or with create(); the creator adds it at the
// centre of the running scene.

#include <memory>
#include <optional>
#include <vector>

#include "app/QVView.h"
#include "app/model/screens/mCheckins.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

class uiCheckins : public QVView {
 public:
  static std::shared_ptr<uiCheckins> create();

  mCheckins::DayState _checkinState(int k) const;
  void _setupUi();
  engine::Node::Ptr _createCell(int k);
  engine::Node::Ptr _createRewardInfoUi(const mCheckins::Reward& reward);
  void _checkin(engine::ui::Widget* btn, engine::ui::Widget::TouchEventType type, const mCheckins::Reward& reward);
  void _dismiss(float delay);

  engine::Node* contentLayer() const { return contentLayer_.get(); }
  engine::ui::ScrollView* sv() const { return sv_.get(); }
  const std::vector<mCheckins::Reward>& rewardItems() const { return rewardItems_; }

 protected:
  void afterCreate() override;

 private:
  void report(const std::string& which);
  // The steps of _setupUi.
  engine::Node* buildPanel();
  void buildTitle(engine::Node* panel);
  void buildDecorations(engine::Node* panel);
  void buildDays(engine::Node* panel, std::optional<engine::Vec2> kept);
  // The parts of a day's cell: the card of its state and the heading over it.
  engine::Node::Ptr createHeading(int k, bool today);
  engine::Node::Ptr createCheckedCard(int k);
  engine::Node::Ptr createTodayCard(const mCheckins::Reward& reward);
  engine::Node::Ptr createLaterCard(const mCheckins::Reward& reward);

  engine::Node::Ptr contentLayer_;
  std::vector<mCheckins::Reward> rewardItems_;
  std::shared_ptr<engine::ui::ScrollView> sv_;
  bool closing_ = false;
};
