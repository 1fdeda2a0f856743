/*
 * Lays out one ending's date and story and reports its closing to listeners. The row waits in
 * conf_ until the enter transition has finished, then field() reads it. Listeners go through the
 * Event component that afterCreate attaches, and onQuit tells them before the view leaves its
 * parent.
 */
#include "app/views/layers/uiEndingInfo.h"

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/verticalText.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

namespace {
// Gives an empty string for a row that is no object, a missing field or a value of another type: a
// date stored as the number 5 shows as no title text, and nothing throws.
std::string field(const nlohmann::json& row, const char* name) {
  if (!row.is_object()) return {};
  auto it = row.find(name);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::vector<std::string> uiEndingInfo::columns(const std::string& story) { return verticalText::split(story, '$'); }

void uiEndingInfo::afterCreate() {
  updateSize(engine::Director::getInstance()->getWinSize());
  addComponent(components::Event::kName);
}

// Returns an empty string, and drops the handler, if the Event component is not attached.
std::string uiEndingInfo::addEventListener(const std::string& name, qv::QvListener handler) {
  auto* events = component<components::Event>();
  return events ? events->addEventListener(name, std::move(handler)) : std::string();
}

void uiEndingInfo::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Under everything, and the only thing that takes taps.
  auto quit = qv::ui::newButtonForSize(getContentSize(), [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiEndingInfo>(weak.lock())) self->onQuit();
  });
  quit->setName("btnQuit");
  qv::ui::addToCenter(quit, this);
  auto* bg = qv::ui::addToCenter(qv::ui::newLayerColor(vs, engine::Color4B{0, 0, 0, 180}), this);
  bg->setName("bg");
  auto panel = qv::ui::newLayer({vs.width * 0.8f, vs.height * 0.8f});
  panel->setName("panel");
  panel_ = qv::ui::addToCenter(panel, bg);
  auto* title = verticalText::framePanel(panel_, field(conf_, "date"), 60);
  // With the anchor near its right edge, the title extends to the left of its position.
  title->setAnchorPoint({0.95f, 0.5f});
  qv::ui::addToRelAp(uifunc::tipCloseHere(), panel_, kvq::AP_TC, kvq::AP_BC, {0, -40});
  auto story = verticalText::row(columns(field(conf_, "story")), 40, 0xfffcde, 20);
  story->setName("story");
  story_ = qv::ui::addToRelAp(story, panel_, kvq::AP_TR, engine::Vec2{0.7f, 0.99f});
}

void uiEndingInfo::onQuit() {
  if (quitting_) return;
  // Set before the event goes out, so a listener that calls onQuit again returns at once. A
  // listener may also drop or remove the view, hence keep and the parent check.
  quitting_ = true;
  auto keep = getPtr();
  if (auto* events = component<components::Event>()) events->dispatchEvent("quit");
  if (getParent()) removeFromParent();
}
