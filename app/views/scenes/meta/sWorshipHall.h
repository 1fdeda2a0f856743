#pragma once
// The common frame of the gods' platform and the princess hall: the hall's
// title and its tall layout in a scroll view shown from its bottom end, the
// figures the player has earned standing on their lotuses, and the daily
// worship button with its tip (mWorship decides). Every entry is a visit
// that may count a clock rollback. Back pops the hall (or, entered on its
// own, enters the main scene).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/model/screens/mWorship.h"
#include "app/views/scenes/BaseScene.h"
#include "engine/ui/ScrollView.h"

class GuankaiosConf;
namespace qv::utils {
struct NodeMap;
}

class sWorshipHall : public BaseScene {
 public:
  struct Figure {
    std::string node;      // the figure's node in the layout
    std::string lotus;     // the node its particle stands on
    std::string particle;  // "particles/....plist"
    bool shown = false;
    std::shared_ptr<const GuankaiosConf> row;  // the god's level row (voice), or null
  };
  // Opens the game help dialog with a help key; until the help dialog is
  // linked in, the key is only logged.
  using HelpOpener = std::function<void(engine::Node& parent, const std::string& helpKey)>;
  static void setHelpOpener(HelpOpener opener);
  static bool hasHelpOpener();

  explicit sWorshipHall(const mWorship::Hall& hall) : hall_(hall) {}

  void onEnterTransitionDidFinish() override;

  void onBack();
  void onWorship();
  void onHelp();

  const mWorship::Hall& hall() const { return hall_; }
  int figureCount() const { return figureCount_; }
  int violations() const;
  double now() const;
  double lastWorship() const;
  engine::Node* worshipButton() const { return button_; }
  engine::ui::ScrollView* scroll() const { return scroll_.get(); }

 protected:
  virtual std::vector<Figure> figures() const = 0;
  // Gods' platform: the figures float, a tap on a god plays its voice and the
  // worship button stays on screen while the hall scrolls.
  virtual bool isGodsPlatform() const = 0;

 private:
  // The steps of the entry, in order.
  void addTitle();
  void addHall(qv::utils::NodeMap& nodes);
  void addCornerButtons();
  void helpOnFirstVisit();
  void showFigures(qv::utils::NodeMap& nodes);
  void floatFigure(engine::Node& node, bool shown);
  void bindWorshipButton(qv::utils::NodeMap& nodes);
  void visit();
  void refreshTip();
  void grant();
  void playVoice(const GuankaiosConf& row);
  void liftButton();

  const mWorship::Hall& hall_;
  std::shared_ptr<engine::ui::ScrollView> scroll_;
  engine::Node* button_ = nullptr;
  int figureCount_ = 0;
};
