/*
 * Reports a dialog's end from its exit hook: the log line and the event go out before the base
 * class's exit handling.
 */
#include "app/views/controls/QVDialog.h"

#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"

QVDialog::QVDialog(std::string cname) : cname_(std::move(cname)) {}

std::shared_ptr<QVDialog> QVDialog::create(const std::string& cname) { return QVView::make<QVDialog>(cname); }

void QVDialog::onExit() {
  qv::log::info("QVDialogClose", cname_);
  uifunc::dispatchEvent(kCloseEvent);
  QVView::onExit();
}
