#include "app/net/PublisherLink.h"

#include <utility>

namespace {
std::shared_ptr<PublisherLink>& slot() {
  static std::shared_ptr<PublisherLink> link = std::make_shared<OfflinePublisherLink>();
  return link;
}
}  // namespace

void OfflinePublisherLink::reportScore(const std::string&, long long, OnOk, OnFail onFail) {
  if (onFail) onFail(nlohmann::json{{"code", "1"}, {"msg", "小主未登录~~"}});
}

PublisherLink& publisherLink() { return *slot(); }

void setPublisherLink(std::shared_ptr<PublisherLink> link) {
  slot() = link ? std::move(link) : std::make_shared<OfflinePublisherLink>();
}
