#pragma once
// The small confirmation of a style switch: a 550 x 300 box with the title
// text and the buttons "取消" and "确定". It grows in (to 1.1 in 0.2 s while
// the backdrop darkens, then to 1 in 0.1 s); only after that does a tap
// beside the buttons, on the box too, count as cancel. The buttons work at
// once. Confirm runs its callback and leaves the box open; cancel runs the
// dismiss callback when one is set, else the box shrinks away (0.2 s).

#include <functional>
#include <memory>
#include <string>

#include "app/QVView.h"

class uiChangeMainSceneConfirm : public QVView {
 public:
  static constexpr const char* kName = "uiChangeMainSceneConfirm";
  static constexpr float kGrowTime = 0.2f;
  static constexpr float kSettleTime = 0.1f;
  static constexpr float kShrinkTime = 0.2f;

  static std::shared_ptr<uiChangeMainSceneConfirm> create(const std::string& text);

  void setCbOnConfirm(std::function<void()> callback) { cbOnConfirm_ = std::move(callback); }
  void setCbOnDismiss(std::function<void()> callback) { cbOnDismiss_ = std::move(callback); }
  // The closing animation, then the removal.
  void dismiss();

  void setupUiOnEnterDidFinish() override;

  engine::Node* content() const { return content_; }
  engine::Node* btnCancel() const { return btnCancel_; }
  engine::Node* btnConfirm() const { return btnConfirm_; }
  bool tapAreaLive() const { return tapAreaLive_; }

 protected:
  void afterCreate() override;

 private:
  void onCancel();
  // The steps of the build, in order.
  void buildBackdrop();
  void buildContent();
  void buildButtons();
  void playOpening();

  std::string text_;
  std::function<void()> cbOnConfirm_;
  std::function<void()> cbOnDismiss_;
  bool built_ = false;
  bool tapAreaLive_ = false;
  bool dismissing_ = false;
  engine::Node* bg_ = nullptr;
  engine::Node* content_ = nullptr;
  engine::Node* btnCancel_ = nullptr;
  engine::Node* btnConfirm_ = nullptr;
};
