#pragma once
// The notices that the layers below the views show the player: a toast and
// the gold tip. The views draw them; the start-up installs them
// (gameMain::installLinks), so a purchase, a check-in or a refused write
// reaches the player's screen without the lower layers knowing a node.
// Until they are installed a notice is logged as a warning and dropped.

#include <functional>
#include <optional>
#include <string>

#include "app/utilities/scheduler.h"

namespace playerNotices {

struct Views {
  // A toast of `text` for `seconds`; with a key, dropped while a toast of that
  // key is up.
  std::function<void(const std::string& text, float seconds, std::optional<std::string> key)> toast;
  // The same toast, without key, after `delay` seconds; gives the handle.
  std::function<scheduler::Handle(const std::string& text, float seconds, float delay)> toastDelayed;
  // The gold tip of an amount of gold won.
  std::function<void(long long amount)> goldTip;
};

// Installs the views (an empty member drops that notice, logged).
void install(Views views);
// What is installed (for the start-up test).
const Views& installed();

void toast(const std::string& text, float seconds = 1.f, std::optional<std::string> key = std::nullopt);
// 0 when no view is installed.
scheduler::Handle toastDelayed(const std::string& text, float seconds, float delay);
void goldTip(long long amount);

}  // namespace playerNotices
