#pragma once
// The story of one unlocked ending, as on a scroll: its date as a title
// column on the right, its story (columns separated by "$") in columns read
// from right to left, on a framed panel of 80 % of the visible size over a
// dimmed screen, with the hint "点此关闭" under it. Any tap, on the panel or
// beside it, closes it: the event "quit" (no payload), then it goes.
// Built when its enter transition has finished.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVView.h"

class uiEndingInfo : public QVView {
 public:
  // The ending row (fields read: date, story); a record that is no object
  // shows an empty scroll.
  explicit uiEndingInfo(nlohmann::json conf = nlohmann::json::object()) : conf_(std::move(conf)) {}

  // The story's columns, first (rightmost) first.
  static std::vector<std::string> columns(const std::string& story);

  std::string addEventListener(const std::string& name, qv::QvListener handler);
  void setCallback(std::function<void()> action) { cb_ = std::move(action); }
  void onQuit();
  void setupUiOnEnterDidFinish() override;

  engine::Node* panel() const { return panel_; }
  engine::Node* story() const { return story_; }

 protected:
  void afterCreate() override;

 private:
  nlohmann::json conf_;
  std::function<void()> cb_;
  bool quitting_ = false;
  engine::Node* panel_ = nullptr;
  engine::Node* story_ = nullptr;
};
