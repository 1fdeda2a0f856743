/*
 * Makes buttons from JSON rows: the row names the icon and the global event that a tap sends.
 * createWithId fetches the row through a lookup shared by the whole process, which setConfigLookup
 * must install first, and hands it to createWithCfg. The number badge is created on demand and
 * then reused.
 */
#include "app/views/kit/FuncBtn.h"

#include <fmt/format.h>

#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"

namespace {
FuncBtn::Lookup& lookup() {
  // A function-local static is built on first use, so it is ready even during static
  // initialization.
  static FuncBtn::Lookup l;
  return l;
}
}  // namespace

void FuncBtn::setConfigLookup(Lookup l) { lookup() = std::move(l); }

std::shared_ptr<FuncBtn> FuncBtn::createWithId(long long id) {
  // With no lookup installed, or no object for the id, the caller gets nullptr.
  std::optional<nlohmann::json> row = lookup() ? lookup()(id) : std::nullopt;
  if (!row || !row->is_object()) return nullptr;
  return createWithCfg(*row);
}

std::shared_ptr<FuncBtn> FuncBtn::createWithCfg(const nlohmann::json& cfg) {
  auto b = std::make_shared<FuncBtn>();
  b->cfg_ = cfg;
  qv::ui::ButtonParams p;
  p.normal = cfg.value("icon", std::string());
  const std::string event = cfg.value("event", std::string());
  // The event name is copied, so the callback needs no pointer to the button.
  p.cb = [event](engine::ui::Widget*, auto, const std::any&) {
    if (!event.empty()) uifunc::dispatchEvent(event);
  };
  // Without an icon the button is a bare touch area of 80 x 80.
  b->btn_ = p.normal.empty() ? qv::ui::newButtonForSize({80, 80}, p.cb) : qv::ui::newButton(p);
  b->setContentSize(b->btn_->getContentSize());
  qv::ui::addToCenter(b->btn_, b.get());
  return b;
}

void FuncBtn::setTouchEnabled(bool on) {
  if (btn_) btn_->setTouchEnabled(on);
}

void FuncBtn::setBadge(int n) {
  if (n == 0 && badge_) {
    badge_->setVisible(false);
    return;
  }
  if (!badge_) {
    qv::ui::LabelParams p;
    p.font = "res/fonts/Marker Felt.ttf";
    p.size = 15;
    p.color = engine::Color4B{255, 255, 255, 255};
    p.text.assign(1, '0');  // (g++ 12 misjudges a literal assigned here)
    badge_ = qv::ui::newTTFLabel(p);
    badge_->setName("badge");
    qv::ui::addToRelAp(badge_, this, engine::Vec2{0.5f, 0.5f}, engine::Vec2{1.f, 1.f});
  }
  badge_->setVisible(true);
  // 99 shows as "99", 100 as "99+" and a negative number as "0".
  badge_->setString(n > 99 ? std::string("99+") : std::to_string(std::max(n, 0)));
}
