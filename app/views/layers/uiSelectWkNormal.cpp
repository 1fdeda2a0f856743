/*
 * Registers the weekly contest's chooser as a view and creates it under its class name.
 */
#include "app/views/layers/uiSelectWkNormal.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(uiSelectWkNormal)

std::shared_ptr<uiSelectWkNormal> uiSelectWkNormal::create() {
  return QVView::create<uiSelectWkNormal>(nullptr, std::string("uiSelectWkNormal"), std::nullopt);
}
