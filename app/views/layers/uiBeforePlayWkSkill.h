#pragma once
// The weekly skill item chooser: before a new weekly-skill game the player
// marks one of the three power-up items they hold (or none); confirming
// stores the carried map ({chosen: 1}, or empty) in the level record and
// hands the chosen item row to the opener. Dismissing (the back button or a
// tap beside the panel) stores nothing and runs only the dismissal action.
// Built when it enters the running scene; it never removes itself after a
// confirmation: the opener leaves the scene or removes it.

#include <functional>
#include <memory>
#include <vector>

#include "app/QVView.h"
#include "app/model/rules/wkSkillChoice.h"

class ConfRow;

class uiBeforePlayWkSkill : public QVView {
 public:
  using ConfirmFn = std::function<void(std::shared_ptr<const ConfRow> chosenRow)>;

  explicit uiBeforePlayWkSkill(long long levelItemId);

  void setOnConfirmToPlayCallback(ConfirmFn fn) { onConfirm_ = std::move(fn); }
  void setOnDismissCallback(std::function<void()> fn) { onDismiss_ = std::move(fn); }
  void onDismiss();
  // Does nothing: the dialog shows itself when it enters the scene.
  void show() {}

  // The taps, as the buttons make them.
  void onItemTapped(long long itemid);
  void onStartTapped();

  const wkSkillChoice& choice() const { return choice_; }
  engine::Node* panel() const { return panel_; }

 protected:
  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;

 private:
  void markChosen();
  // The steps of the build, in order.
  void buildBackdrop(const engine::Size& visible);
  void buildPanel(const engine::Size& size);
  void buildTitle(const engine::Size& size);
  void buildItems(const engine::Size& size);
  void buildItem(long long id, float x, float y);
  void buildButtons(const engine::Size& size);

  long long levelItemId_;
  wkSkillChoice choice_;
  ConfirmFn onConfirm_;
  std::function<void()> onDismiss_;
  engine::Node* panel_ = nullptr;
  std::vector<std::pair<long long, engine::Node*>> buttons_;
  std::vector<std::weak_ptr<engine::Node>> marks_;
  bool dismissed_ = false;
};
