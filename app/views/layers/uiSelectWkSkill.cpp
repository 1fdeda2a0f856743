/*
 * Registers the skill contest's chooser as a view and creates it under its class name.
 */
#include "app/views/layers/uiSelectWkSkill.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(uiSelectWkSkill)

std::shared_ptr<uiSelectWkSkill> uiSelectWkSkill::create() {
  return QVView::create<uiSelectWkSkill>(nullptr, std::string("uiSelectWkSkill"), std::nullopt);
}
