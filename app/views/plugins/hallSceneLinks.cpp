/*
 * Supplies the functions that two map scenes call to open a dialog, so those scenes need not know
 * the dialog classes. Both build the dialog, name it, centre it on the parent and raise its z
 * order.
 */
#include "app/views/plugins/hallSceneLinks.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/views/kit/qvui.h"
#include "app/views/layers/uiGameHelp.h"
#include "app/views/layers/uiLockedNm.h"
#include "app/views/scenes/meta/sMoshenTower.h"
#include "app/views/scenes/meta/sWorshipHall.h"

namespace {

void openLocked(engine::Node& parent, const nlohmann::json& conf) {
  // The level row travels inside a json object under the key "conf".
  auto dialog = QVView::create<uiLockedNm>(nullptr, "uiLockedNm", nlohmann::json{{"conf", conf}});
  dialog->setName("uiLockedNm");
  qv::ui::addToCenter(dialog, &parent);
  dialog->setLocalZOrder(hallSceneLinks::kDialogZOrder);
  // Called last, once the dialog has its parent and z order.
  dialog->show();
}

void openHelp(engine::Node& parent, const std::string& helpKey) {
  auto help = uiGameHelp::create(helpKey);
  help->setName(uiGameHelp::kName);
  qv::ui::addToCenter(help, &parent);
  help->setLocalZOrder(hallSceneLinks::kDialogZOrder);
}

}  // namespace

namespace hallSceneLinks {

void install() {
  sMoshenTower::setLockedOpener(openLocked);
  sWorshipHall::setHelpOpener(openHelp);
}

}  // namespace hallSceneLinks
