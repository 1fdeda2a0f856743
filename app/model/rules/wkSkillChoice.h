#pragma once
// What the weekly skill item chooser decides, apart from its nodes: the
// three items in their order, which one is marked, what a tap on an item
// does, and the carried map a confirmation stores.

#include <optional>
#include <vector>

#include "app/model/rules/daojusWk.h"

class wkSkillChoice {
 public:
  static constexpr const char* kRunOutToast = "这种道具用光啦！小主请速去小卖部补充";

  // Undo, tile delete, tile swap.
  static const std::vector<int>& items();

  enum class Tap { Chosen, RunOut };
  // A tap on an item the player holds `count` of: it becomes the choice
  // (again, when it already was), or, at 0 or less, the toast and no change.
  Tap tap(int itemid, long long count);

  std::optional<int> chosen() const { return chosen_; }
  // What confirming stores: {chosen: 1}, or nothing.
  daojusWk::Map confirmed() const { return daojusWk::forChoice(chosen_); }

 private:
  std::optional<int> chosen_;
};
