/*
 * Serves an item button from num_ alone, which a use lowers and a matching event or setNum
 * replaces. Changes through setNum rebuild the button, while a use leaves that to others.
 */
#include "app/views/plugins/pluginDaojuFixedNum.h"

#include <algorithm>

#include "app/QVView.h"
#include "app/net/Request.h"
#include "app/views/plugins/DaojuCountHost.h"
#include "app/views/scenes/play/DaojuDelegate.h"

pluginDaojuFixedNum::pluginDaojuFixedNum() {
  defineMethod("_init", this, &pluginDaojuFixedNum::_init);
  defineMethod("setNum", this, &pluginDaojuFixedNum::setNum);
}

void pluginDaojuFixedNum::onBind_() {
  DaojuCountHost* host = button();
  if (!host) return;
  std::weak_ptr<Component> weak = weak_from_this();
  host->view().addListener(daojuEvents::kSetDaojuNum, [weak](const qv::QvEvent& e) {
    auto self = std::static_pointer_cast<pluginDaojuFixedNum>(weak.lock());
    if (!self || !self->button()) return;
    const nlohmann::json& data = e.json();
    // The type checks come first because converting a JSON value of another type throws. A payload
    // without "num" sets the count to 0.
    if (!data.is_object() || !data.contains("itemid") || !data["itemid"].is_number()) return;
    if (data["itemid"].get<long long>() != self->button()->getItemId()) return;
    self->setNum(data.value("num", 0LL));
  });
}

void pluginDaojuFixedNum::onDaojuReallyUsed() {
  if (DaojuCountHost* host = button()) Request::costItem(host->getItemId(), 1);
  // The floor keeps the count from going negative: 1 becomes 0, and 0 stays 0.
  num_ = std::max(0LL, num_ - 1);
}

void pluginDaojuFixedNum::setNum(long long n) {
  num_ = n;
  if (DaojuCountHost* host = button()) host->setupUi();
}

QV_REGISTER_COMPONENT(pluginDaojuFixedNum)
