/*
 * Passes each notice on to a function held in one process-wide set, or logs a warning and returns
 * if that function is empty.
 */
#include "app/utilities/playerNotices.h"

#include <utility>

#include "app/utilities/qvLog.h"

namespace playerNotices {
namespace {

Views& views() {
  static Views installedViews;
  return installedViews;
}

}  // namespace

// Replaces the whole set at once, so a member left empty also drops a function installed earlier.
void install(Views v) { views() = std::move(v); }

const Views& installed() { return views(); }

void toast(const std::string& text, float seconds, std::optional<std::string> key) {
  // Calling an empty std::function would throw std::bad_function_call.
  if (!views().toast) {
    qv::log::warn("playerNotices - no toast installed", text);
    return;
  }
  views().toast(text, seconds, std::move(key));
}

scheduler::Handle toastDelayed(const std::string& text, float seconds, float delay) {
  if (!views().toastDelayed) {
    qv::log::warn("playerNotices - no toast installed", text);
    return 0;
  }
  return views().toastDelayed(text, seconds, delay);
}

void goldTip(long long amount) {
  if (!views().goldTip) {
    qv::log::warn("playerNotices - no gold tip installed", amount);
    return;
  }
  views().goldTip(amount);
}

}  // namespace playerNotices
