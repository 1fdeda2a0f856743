/*
 * Each opener sets its panel key, puts a fresh chooser on the main scene and hooks up its
 * selection and quit callbacks. A selection ends in enterGame, which picks the scene from the
 * contest kind and the row's game mode. The two weekly choosers share one template, where only the
 * skill contest can insert an item dialog before the game. Callbacks hold the scene weakly and
 * give up once it is gone.
 */
#include "app/views/scenes/meta/sMainChoosers.h"

#include "app/model/player/mGuanka.h"
#include "app/model/screens/mContest.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/layers/uiSelectLG.h"
#include "app/views/layers/uiSelectWkNormal.h"
#include "app/views/layers/uiSelectWkSkill.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "app/views/scenes/meta/sMainPanels.h"

namespace sMainChoosers {

namespace {

using mContest::Kind;

// The scene must already be owned by a shared_ptr, or shared_from_this throws.
std::weak_ptr<sMainBase> weakOf(sMainBase& main) {
  return std::static_pointer_cast<sMainBase>(main.shared_from_this());
}

// Opens the panel on the main scene in place of one of its kind left there.
template <class Panel>
std::shared_ptr<Panel> place(sMainBase& main, std::shared_ptr<Panel> panel, const char* name) {
  // Removing the namesake before each placement keeps at most one chooser of a kind on the scene.
  if (auto* old = main.getChildByName(name)) old->removeFromParent();
  panel->setName(name);
  qv::ui::addToCenter(panel, &main);
  return panel;
}

void reportVisit(sMainBase& main, const mContest::Contest& contest, bool tapped) {
  if (!tapped) return;
  if (auto* um = main.component<pluginUM>(pluginUM::kName)) um->umRecordPageClicks(contest.page);
}

// A vanished scene, a null record or a record without its row ends the call before the music or
// the scene is touched.
void enterGame(const std::weak_ptr<sMainBase>& weak, Kind kind, const std::shared_ptr<mGuanka>& record) {
  auto main = weak.lock();
  if (!main || !record || !record->conf) return;
  const std::string scene = mContest::sceneFor(kind, record->conf->gamemode());
  if (kind != Kind::Lenggong) AudioHelper::stopMusic();
  main->enterByName(scene, nlohmann::json{{"conf", record->conf->data()}}, false);
}

template <class Panel>
void displayWeekly(sMainBase& main, bool tapped, Kind kind, const char* name) {
  const auto& contest = mContest::of(kind);
  sMainPanels::open(contest.displayKey);
  auto panel = place(main, Panel::create(), name);
  auto weak = weakOf(main);
  panel->onSelect([weak, kind](std::shared_ptr<mGuanka> record) {
    auto main = weak.lock();
    if (!main || !record) return;
    // Only a skill record that needs a new game takes this detour; all other choices go straight
    // to enterGame below.
    if (kind == Kind::WkSkill && record->newGameWkSkillRequired()) {
      auto chooser = QVView::make<uiBeforePlayWkSkill>(record->itemid);
      chooser->setName("uiBeforePlayWkSkill");
      chooser->setOnConfirmToPlayCallback([weak, record](std::shared_ptr<const ConfRow>) {
        // Set again just before leaving, so the key is true for the next rebuild whatever happened
        // while the item dialog was up. The item row passed to this callback is not used here.
        sMainPanels::open(sMainPanels::kDisplayGameWkSkill);
        enterGame(weak, Kind::WkSkill, record);
      });
      // Dismissing does nothing on purpose: the panel key stays set and the chooser underneath is
      // left alone.
      chooser->setOnDismissCallback([] {});
      qv::ui::addToCenter(chooser, main.get());
      chooser->show();
      return;
    }
    enterGame(weak, kind, record);
  });
  // The contest is captured by reference, so the object behind it must outlive the panel.
  panel->setOnQuitCallback([&contest] {
    qv::log::debug(contest.quitLog);
    sMainPanels::close(contest.displayKey);
  });
  reportVisit(main, contest, tapped);
}

}  // namespace

void displayLenggong(sMainBase& main, bool tapped) {
  const auto& contest = mContest::of(Kind::Lenggong);
  sMainPanels::open(contest.displayKey);
  auto panel = place(main, uiSelectLG::create(), "uiSelectLG");
  auto weak = weakOf(main);
  panel->onSelect([weak](std::shared_ptr<mGuanka> record) { enterGame(weak, Kind::Lenggong, record); });
  panel->setOnQuitCallback([&contest] { sMainPanels::close(contest.displayKey); });
  reportVisit(main, contest, tapped);
}

void displayGameWkNormal(sMainBase& main, bool tapped) {
  displayWeekly<uiSelectWkNormal>(main, tapped, Kind::WkNormal, "uiSelectWkNormal");
}

void displayGameWkSkill(sMainBase& main, bool tapped) {
  displayWeekly<uiSelectWkSkill>(main, tapped, Kind::WkSkill, "uiSelectWkSkill");
}

}  // namespace sMainChoosers
