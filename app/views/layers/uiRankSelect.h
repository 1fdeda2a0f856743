#pragma once
// The leaderboard chooser the main screen opens from its lantern: the five
// kinds of board as picture cells in a scrolling list. Touching a cell hands
// its entry to the selection callback (the chooser stays); the back button
// runs the quit callback and removes the chooser. The caller centres it.

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "engine/ui/TableView.h"

class uiRankSelect : public QVView {
 public:
  static constexpr float kCellHeight = 150.f;

  // config: {title, items: [{id, image, name, gameType}]}.
  static std::shared_ptr<uiRankSelect> create(nlohmann::json config);
  explicit uiRankSelect(nlohmann::json config);

  void setOnRankSelectedCallback(std::function<void(const nlohmann::json& item)> fn);
  void setOnQuitCallback(std::function<void()> fn);

  void onEnterTransitionDidFinish() override;

  engine::ui::TableView* list() const { return list_.get(); }
  void onCellTouched(long idx);
  void onBack();

 private:
  engine::ui::TableViewCellPtr cellAt(engine::ui::TableView* table, long idx);
  const nlohmann::json& items() const;

  nlohmann::json config_;
  std::function<void(const nlohmann::json&)> onSelected_;
  std::function<void()> onQuit_;
  std::shared_ptr<engine::ui::TableView> list_;
};
