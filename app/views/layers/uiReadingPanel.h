#pragma once
// The reading frame of the privacy statement and the credits: a touch blocker
// of the full view (taps outside the panel do nothing), a dimmed backdrop, a
// white-framed panel of 80 % x 80 % of the visible size standing from 10 % to
// 90 % of the height, the back button "fanhui" hanging below its lower left
// corner, a title 40 above it, and a column of centred lines in a vertical
// scroll area (the panel's width, 95 % of its height) that opens at its top.
// Only the back button closes it: the dismiss callback first, then the
// removal.
//
// A screen supplies its title and its lines, top down, with the gap between
// them. Built when it enters the running screen; hosts add it, set the
// dismiss callback and call show().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QVView.h"
#include "engine/Label.h"

namespace engine::ui {
class ScrollView;
}

class uiReadingPanel : public QVView {
 public:
  void setOnDismissCallback(std::function<void()> callback) { cbOnDismiss_ = std::move(callback); }
  // Makes the view visible.
  void show() { setVisible(true); }
  // The back button's action.
  void onQuit();

  void setupUiOnEnterDidFinish() override;

  engine::Node* panel() const { return panel_; }
  engine::Label* title() const { return title_; }
  engine::ui::ScrollView* scroll() const { return scroll_; }
  engine::Node* column() const { return column_; }
  engine::Node* back() const { return back_; }

 protected:
  explicit uiReadingPanel(const char* className) : className_(className) {}
  void afterCreate() override;

  virtual std::string titleText() const = 0;
  virtual std::vector<std::shared_ptr<engine::Label>> makeLines(float panelWidth) const = 0;
  virtual float lineGap() const = 0;
  // After the frame is built (the credits' title action).
  virtual void afterBuild() {}

 private:
  // The steps of the build, in order.
  void buildFrame();
  void buildHeader();
  void buildColumn();

  const char* className_;
  std::function<void()> cbOnDismiss_;
  bool built_ = false;
  engine::Node* panel_ = nullptr;
  engine::Label* title_ = nullptr;
  engine::ui::ScrollView* scroll_ = nullptr;
  engine::Node* column_ = nullptr;
  engine::Node* back_ = nullptr;
};
