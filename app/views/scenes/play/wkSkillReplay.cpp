/*
 * Opens the item chooser for a replay and turns the confirmed choice into button counts and a
 * carried map. The scene owns the chooser, and the caller gets only a weak pointer that expires
 * with it.
 */
#include "app/views/scenes/play/wkSkillReplay.h"

#include <nlohmann/json.hpp>

#include "app/configs/ConfRows.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/plugins/pluginOnGameOver.h"
#include "app/views/scenes/play/DaojuDelegate.h"

namespace wkSkillReplay {

std::weak_ptr<uiBeforePlayWkSkill> open(engine::Node& scene, long long levelItemId,
                                        std::function<void(daojusWk::Map carried)> restart) {
  auto chooser = QVView::make<uiBeforePlayWkSkill>(levelItemId);
  // The chooser stores the callback below, so a strong pointer in it would be a cycle.
  std::weak_ptr<uiBeforePlayWkSkill> weakChooser = chooser;
  chooser->setOnDismissCallback([] {});
  chooser->setOnConfirmToPlayCallback([weakChooser, restart = std::move(restart)](std::shared_ptr<const ConfRow> row) {
    // A null row means confirmed without an item; chosen then stays empty.
    std::optional<long long> chosen;
    if (row) chosen = static_cast<long long>(row->integer("id"));
    // The buttons are set before restart runs, and the chooser closes last.
    for (const auto& [num, itemid] : daojusWk::replayCounts(chosen))
      uifunc::dispatchEvent(daojuEvents::kSetDaojuNum, nlohmann::json{{"num", num}, {"itemid", itemid}});
    if (restart) restart(daojusWk::forChoice(chosen));
    if (auto c = weakChooser.lock()) c->onDismiss();
  });
  qv::ui::addToCenter(chooser, &scene)->setLocalZOrder(pluginOnGameOver::kDialogZOrder);
  return chooser;
}

nlohmann::json toJson(const daojusWk::Map& carried) {
  nlohmann::json j = nlohmann::json::object();
  // JSON object keys are strings, so id 12 with count 1 becomes {"12": 1}.
  for (const auto& [id, n] : carried) j[std::to_string(id)] = n;
  return j;
}

}  // namespace wkSkillReplay
