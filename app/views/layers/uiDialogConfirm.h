#pragma once
// A yes/no dialog whose question is rich text: a 540 x 256 panel (uiDialog)
// on a dimmed screen that takes every touch, the question in black, and the
// buttons "取消" (left, closes) and "确定" (right, runs the confirm action,
// then closes). Nothing else closes it, and it tells no one it closed.
//
//   auto d = QVView::make<uiDialogConfirm>();
//   d->setText("确定要重新开始吗？");
//   d->setOnConfirm([] { ... });
//   d->show();
//
// The content is built when the dialog's enter transition has finished.

#include <functional>
#include <memory>
#include <string>

#include "app/QVView.h"
#include "engine/ui/RichText.h"

class uiDialogConfirm : public QVView {
 public:
  uiDialogConfirm();

  void setText(std::string text) { text_ = std::move(text); }
  void setOnConfirm(std::function<void()> action) { cbOnConfirm_ = std::move(action); }
  // Adds the dialog, centred, to the running scene; false when none runs.
  bool show();
  void onConfirm();
  void onQuit();

  void setupUiOnEnterDidFinish() override;

  engine::Node* bg() const { return bg_; }
  engine::Node* btnHoldon() const { return btnHoldon_; }
  engine::ui::RichText* lbl() const { return lbl_; }

 protected:
  void afterCreate() override;

 private:
  std::string text_;
  std::function<void()> cbOnConfirm_;
  engine::Node* bg_ = nullptr;
  engine::Node* btnHoldon_ = nullptr;
  engine::ui::RichText* lbl_ = nullptr;
};
