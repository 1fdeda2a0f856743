#pragma once
// The short global names of the node kit that the screens use, each the same
// as the function it names.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/utilities/qvColor.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"

// qv::ui::addToCenter(child, parent, offset)
inline engine::Node* AddC(const engine::Node::Ptr& child, engine::Node* parent, engine::Vec2 offset = {0, 0}) {
  return qv::ui::addToCenter(child, parent, offset);
}
// qv::ui::addToRelAp(child, parent, ap, relap, offset)
inline engine::Node* addap(const engine::Node::Ptr& child, engine::Node* parent, engine::Vec2 ap,
                           std::optional<engine::Vec2> relap = std::nullopt, engine::Vec2 offset = {0, 0}) {
  return qv::ui::addToRelAp(child, parent, ap, relap, offset);
}
// qv::ui::addToRelNode(child, parent, ap, sibling, relap, offset)
inline engine::Node* addnd(const engine::Node::Ptr& child, engine::Node* parent, engine::Vec2 ap,
                           const engine::Node* sibling, engine::Vec2 relap, engine::Vec2 offset = {0, 0}) {
  return qv::ui::addToRelNode(child, parent, ap, sibling, relap, offset);
}
// qv::ui::newSprite(image name)
inline engine::Node::Ptr qvsp(std::string name) { return qv::ui::newSprite(std::move(name)); }
// qv::ui::newTTFLabel(label parameters)
inline std::shared_ptr<engine::Label> qvlbl(const qv::ui::LabelParams& params) { return qv::ui::newTTFLabel(params); }
// qv::ui::newScale9Sprite(image name, size)
inline engine::Node::Ptr qvs9sp(const std::string& name, engine::Size size = {0, 0}) {
  return qv::ui::newScale9Sprite(name, size);
}
// qv::ui::newButtonForSize(size, callback, userdata)
inline std::shared_ptr<QVButton> qvbtnsz(engine::Size size, qv::ui::ButtonCallback cb = nullptr,
                                         std::any userdata = {}) {
  return qv::ui::newButtonForSize(size, std::move(cb), std::move(userdata));
}
// qv::ui::bindbuttonhandler(button, callback, userdata)
inline engine::ui::Widget* bindbtn(engine::ui::Widget* button, qv::ui::ButtonCallback cb, std::any userdata = {}) {
  return qv::ui::bindbuttonhandler(button, std::move(cb), std::move(userdata));
}
// qv::ui::newLayerColor(size, colour)
inline std::shared_ptr<engine::LayerColor> qvlayerc(engine::Size size = {100, 100},
                                                    std::optional<engine::Color4B> color = std::nullopt) {
  return qv::ui::newLayerColor(size, color);
}
// qv::color::c4b(0xRRGGBB, alpha)
inline engine::Color4B qvc4b(std::uint32_t rgb, std::uint8_t alpha = 255) { return qv::color::c4b(rgb, alpha); }
// A new QVLayout filled by setItems(items, direction, gap).
inline QVLayout::Ptr qvlayouti(const QVLayout::Items& items, std::string_view direction, float gap) {
  return QVLayout::createWithItems(items, direction, gap);
}
