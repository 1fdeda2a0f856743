#pragma once
// The pre-game dialog between a building of the palace map (or a floor of
// the demon tower) and its game: the level's palace and character under a
// roof with the character's unlock lines, and below it the player panel:
// intro, collection progress, current and best score, points to the next
// level, live rank and the start button (beforePlayLines decides which stand
// and the panels' heights). It always speaks of the normal game.
//
//   auto d = uiBeforePlayNm::create({{"scenename", "sGame"}, {"conf", row.data()},
//                                    {"isInGuide", false}});
//   qv::ui::addToCenter(d, runningScene);      // builds it
//   d->setCallback([] { /* stop the music, enter the scene */ });
//   d->show();                                 // the staged pop-in
//
// A tap on the dimmed background closes it (sound effects stopped); taps on
// the panels do not. The start button runs its action once; the dialog does
// not close itself on start.

#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>

#include "app/QVView.h"

class GuankaiosConf;
class mGuanka;
namespace engine::ui {
class RichText;
}

class uiBeforePlayNm : public QVView {
 public:
  static std::shared_ptr<uiBeforePlayNm> create(const nlohmann::json& options);

  void setCallback(std::function<void()> action) { action_ = std::move(action); }
  // The staged pop-in, 0.7 s.
  void show();
  // The background tap: effects stopped, the dialog removed.
  void onClose();
  void onStart();

  engine::Node* topPanel() const { return topPanel_; }
  engine::Node* bottomPanel() const { return bottomPanel_; }
  engine::ui::RichText* rankLine() const { return rankLine_; }
  bool isClosing() const { return closing_; }

 protected:
  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;

 private:
  engine::Node::Ptr buildTop();
  engine::Node::Ptr buildBottom();
  // The lines of the bottom panel.
  engine::Node::Ptr buildCollectionLine();
  engine::Node::Ptr buildScoreLine(std::optional<long long> current);
  engine::Node::Ptr buildNextUnlockLine(const GuankaiosConf& next, std::optional<long long> current);
  engine::Node::Ptr buildRankLine();
  engine::Node::Ptr buildStartButton();
  void showRank(long long rank);

  std::shared_ptr<const GuankaiosConf> row_;
  std::shared_ptr<mGuanka> guanka_;
  int gamemode_ = -1;
  bool inGuide_ = false;
  std::function<void()> action_;
  bool started_ = false;
  bool closing_ = false;
  engine::Node* topPanel_ = nullptr;
  engine::Node* bottomPanel_ = nullptr;
  engine::Node* topFan_ = nullptr;
  engine::Node* topFlower_ = nullptr;
  engine::Node* bottomFan_ = nullptr;
  engine::Node* bottomFlower_ = nullptr;
  engine::ui::RichText* rankLine_ = nullptr;
};
