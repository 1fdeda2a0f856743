#pragma once
// The card list of one mode: the fill bar of the mode's progress and one
// row per card (portrait or lock, and the reward to claim or the card's
// name and tag). Opened over the running scene (from the collection strip
// and the collection menu) and closed by its back button; entered by name
// with {mode} it stands alone. A cloud merge rebuilds it; leaving it
// announces EVT_QUIT_SILLUSTRATED_UI.

#include <memory>
#include <string>
#include <vector>

#include "app/views/scenes/BaseScene.h"
#include "engine/ui/TableView.h"

class GuankaiosConf;
class IllustratedConf;
class uiProgressIllustrated;

class sIllustrated : public BaseScene {
 public:
  static constexpr float kRowHeight = 220.f;
  static constexpr const char* kSilentToast = "我是个沉默的宝宝";

  static std::shared_ptr<sIllustrated> create(int mode);

  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  void onBack();
  void onClaim(long long cardId);
  void playVoice(int index);

  int mode() const { return mode_; }
  engine::ui::TableView* table() const { return table_.get(); }
  uiProgressIllustrated* bar() const { return bar_; }

 private:
  void buildMain();
  void updateProgress();
  engine::ui::TableViewCellPtr cellAt(engine::ui::TableView* table, long idx);
  // A row's framed portrait (a lock while locked), and the words beside it:
  // its reward and claim button while unclaimed, else its name and description.
  engine::Node::Ptr portraitOf(int index, bool locked);
  engine::Node::Ptr textOf(const IllustratedConf& row, const std::string& state, bool locked);

  int mode_ = 0;
  std::shared_ptr<const GuankaiosConf> conf_;
  std::vector<std::shared_ptr<const IllustratedConf>> rows_;
  engine::Node::Ptr holder_;
  std::shared_ptr<engine::ui::TableView> table_;
  uiProgressIllustrated* bar_ = nullptr;
  bool quitAnnounced_ = false;
  // Opened over another scene (closes itself) or entered by name (goes back
  // to the main scene).
  bool overlay_ = false;
};
