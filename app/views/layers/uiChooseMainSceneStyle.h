#pragma once
// The main-style chooser: the rich-colour and the light-colour main screen
// side by side, the one in use selected, the sum donated so far, and "取消" /
// "确定替换" (666 gold). Confirming the style in use only says so; another
// style asks first (uiChangeMainSceneConfirm), then pays, stores the style and
// runs the style-changed callback (the host enters the new main scene). With
// too little gold a toast says so and nothing changes. A tap outside the
// panel, or "取消", closes it: the dismiss callback, then the removal.
//
// Built when it enters the running screen. Entered by name as a screen of its
// own, closing it goes to the main scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QVView.h"

class mRadioGroup;
class uiChangeMainSceneConfirm;

class uiChooseMainSceneStyle : public QVView {
 public:
  static constexpr const char* kName = "uiChooseMainSceneStyle";

  static std::shared_ptr<uiChooseMainSceneStyle> create();

  void setOnDismissCallback(std::function<void()> callback) { cbOnDismiss_ = std::move(callback); }
  void setOnMainSceneStyleChanged(std::function<void()> callback) { cbOnStyleChanged_ = std::move(callback); }
  // Hosts call it after adding the chooser; it does nothing.
  void show() {}
  void onQuit();

  void setupUiOnEnterDidFinish() override;

  const std::string& curstyle() const { return curstyle_; }
  const std::string& choice() const { return choice_; }
  // The option of a scene name: its preview button (a tap selects it) and its
  // selection square.
  engine::Node* preview(const std::string& scene) const;
  engine::Node* square(const std::string& scene) const;
  engine::Node* panel() const { return panel_; }
  engine::Node* btnCancel() const { return btnCancel_; }
  engine::Node* btnConfirm() const { return btnConfirm_; }
  // The confirmation on screen, if any.
  uiChangeMainSceneConfirm* confirmation() const;

  // "确定替换".
  void onConfirm();

 protected:
  void afterCreate() override;

 private:
  void onPay();
  // The steps of the build, in order.
  void buildBackdrop();
  void buildPanel();
  void buildTitle();
  void buildOptions();
  engine::Node::Ptr buildOption(const std::string& scene, const std::string& previewImage,
                                const std::string& captionText);
  void buildDescription();
  void buildButtons();

  std::string curstyle_;
  std::string choice_;
  std::shared_ptr<mRadioGroup> group_;
  std::vector<std::shared_ptr<QVView>> squares_;
  std::function<void()> cbOnDismiss_;
  std::function<void()> cbOnStyleChanged_;
  bool built_ = false;
  engine::Node* panel_ = nullptr;
  engine::Node* btnCancel_ = nullptr;
  engine::Node* btnConfirm_ = nullptr;
  std::weak_ptr<engine::Node> confirm_;
};
