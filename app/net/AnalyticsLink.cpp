/*
 * Keeps the installed link in a function-local static that starts as the silent link and is never
 * null, so analyticsLink() dereferences it unchecked.
 */
#include "app/net/AnalyticsLink.h"

#include <utility>

namespace {
std::shared_ptr<AnalyticsLink>& slot() {
  static std::shared_ptr<AnalyticsLink> link = std::make_shared<SilentAnalyticsLink>();
  return link;
}
}  // namespace

AnalyticsLink& analyticsLink() { return *slot(); }

void setAnalyticsLink(std::shared_ptr<AnalyticsLink> link) {
  slot() = link ? std::move(link) : std::make_shared<SilentAnalyticsLink>();
}
