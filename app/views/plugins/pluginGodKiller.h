#pragma once
// The one-tap god killer of a game scene: a button of the item bar that
// removes every god tile on the board and pays gold for them (the mode's gold
// row, godKillerRules). The scene binds it with itself as the item button
// delegate: addComponent(std::make_shared<pluginGodKiller>(delegate)).
//
// A tap counts the gold of the drawn god tiles; none (or no gold row):
// the toast "当前无神魔可杀"; else the confirmation uiKillGodTip with the
// total. Its "confirm" reads the board again and, for every drawn god tile in
// reading order, plays "KillGod3" and a gold badge on the cell, makes the
// undo item unusable and has the scene remove the tile; then the gold tip
// and Request::accquireItems of the total. The small help button on the
// killer's top-right corner opens uiGodKillerHelp over the scene.
//
// Exports createGodKillerBtn, showGodKillerBtn, hideGodKillerBtn.

#include <memory>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/model/boards/mTile.h"

namespace engine {
class Node;
}
class DaojuDelegate;

class pluginGodKiller : public Component {
 public:
  static constexpr const char* kName = "pluginGodKiller";
  static constexpr const char* kNoGodToast = "当前无神魔可杀";

  explicit pluginGodKiller(DaojuDelegate* host = nullptr);

  std::shared_ptr<engine::Node> createGodKillerBtn();
  void showGodKillerBtn();
  void hideGodKillerBtn();

  // The tap on the killer button.
  void onTap();
  // The help button.
  void onHelp();
  // The gold of the drawn god tiles on the board now.
  long long countGold() const;
  // The kill ("confirm" of the confirmation); gives the gold paid.
  long long kill();

  engine::Node* ui() const { return ui_.get(); }

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onUnbind_() override;

 private:
  struct GodTile {
    CellPoint cell;
    bool drawn = false;
  };
  std::vector<GodTile> godTiles() const;

  DaojuDelegate* host_;
  std::shared_ptr<engine::Node> ui_;
};
