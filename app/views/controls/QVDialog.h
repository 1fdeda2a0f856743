#pragma once
// QVDialog: the close notifier of a queued dialog. An invisible view (no
// application object, name or options, so it holds only its empty resource
// node and draws nothing) that a dialog carries as a child; when it exits --
// the dialog removed itself or its scene went -- it logs "QVDialogClose" with
// the dialog's class name at info level and dispatches the global event
// "QVDialog_onClose" without a payload. The event names no dialog, so every
// dialog queue that waits for a close moves on when any dialog that carries a
// notifier closes.
//
// qv::ui::dialogExtends(dialog, className) adds one at the dialog's centre.

#include <memory>
#include <string>

#include "app/QVView.h"

class QVDialog : public QVView {
 public:
  static constexpr const char* kCloseEvent = "QVDialog_onClose";

  explicit QVDialog(std::string cname);
  static std::shared_ptr<QVDialog> create(const std::string& cname);

  const std::string& cname() const { return cname_; }
  void onExit() override;

 private:
  std::string cname_;
};
