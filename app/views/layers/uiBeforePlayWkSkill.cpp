/*
 * Builds the item chooser, keeps the marked item visible and passes the result on at start. The
 * choice itself lives in choice_: taps on items go through it with the number held, and markChosen
 * redraws the glow from its state. Starting saves the confirmed counts for the level and then
 * calls the opener, while dismissing only reports and removes the dialog. panel_ is the parent of
 * the titles, items and buttons, so it has to be built before them.
 */
#include "app/views/layers/uiBeforePlayWkSkill.h"

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/busfunc.h"
#include "app/net/Request.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/particles/ParticleSystem.h"

namespace {

constexpr int kMarkTag = 311;

// Empty text becomes a single space. The outline is 0 wide unless the caller asks for one, as the
// item names do.
std::shared_ptr<engine::Label> label(const std::string& text, const char* font, float size, engine::Color4B color,
                                     int outline = 0) {
  return qv::ui::newTTFLabel({.text = text.empty() ? " " : text,
                              .font = font,
                              .size = size,
                              .color = color,
                              .outlineWidth = outline,
                              .outlineColor = qv::color::c4b(0xfffcde)});
}

std::shared_ptr<QVButton> imageButton(const std::string& image, qv::ui::ButtonCallback cb) {
  qv::ui::ButtonParams p;
  p.normal = image;
  p.cb = std::move(cb);
  return qv::ui::newButton(p);
}

// Without a user the count is 0, so the items are drawn dimmed.
long long held(long long itemid) { return CurUser ? CurUser->countForItemid(itemid) : 0; }

}  // namespace

uiBeforePlayWkSkill::uiBeforePlayWkSkill(long long levelItemId) : levelItemId_(levelItemId) {}

void uiBeforePlayWkSkill::afterCreate() { updateSize(engine::Director::getInstance()->getWinSize()); }

void uiBeforePlayWkSkill::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  // The panel takes 80% of the visible area in both directions, and the later steps place their
  // parts as shares of this size.
  const engine::Size size{visible.size.width * 0.8f, visible.size.height * 0.8f};
  // The backdrop goes in first and the panel after it, so that the panel lies above the
  // full-screen button and its taps do not dismiss the dialog.
  buildBackdrop(visible.size);
  buildPanel(size);
  buildTitle(size);
  buildItems(size);
  buildButtons(size);
}

// Taps outside the panel dismiss; the dim layer over them.
void uiBeforePlayWkSkill::buildBackdrop(const engine::Size& visible) {
  auto outside = qv::ui::newFSButton([self = selfLocker(this)](auto*, auto, const std::any&) {
    if (auto me = self()) me->onDismiss();
  });
  outside->setName("btnOutside");
  qv::ui::addToCenter(outside, this);
  auto dim = qv::ui::newLayerColor(visible, engine::Color4B{0, 0, 0, 180});
  qv::ui::addToCenter(dim, this);
}

// The panel, a button that swallows taps, and the hint under it.
void uiBeforePlayWkSkill::buildPanel(const engine::Size& size) {
  auto panel = qv::ui::newButtonForSize(size);
  panel->setName("panel");
  qv::ui::addToCenter(panel, this);
  panel_ = panel.get();
  qv::ui::addToCenter(qv::ui::newScale9Sprite("levelui/tankuanggezi_bai", size), panel_);
  auto hint = uifunc::tipCloseHere();
  // The offset is counted from the dialog's centre: under a panel 800 high the hint is centred at
  // -440, 40 below the panel's lower edge.
  qv::ui::addToAp(hint, this, kvq::AP_CC, {0, -size.height / 2 - 40});
}

void uiBeforePlayWkSkill::buildTitle(const engine::Size& size) {
  const engine::Color4B light = qv::color::c4b(0xfffcde);
  auto title1 = label("请小主选择一个道具", kvq::FONT_YUES, 42, light);
  auto title2 = label("以备不时之需", kvq::FONT_YUES, 42, light);
  title1->setAnchorPoint(kvq::AP_TC);
  title1->setPosition({size.width / 2, size.height * 0.9f});
  panel_->addChild(title1);
  title2->setAnchorPoint(kvq::AP_TC);
  // The second line hangs 10 below the measured first one. On a panel 800 high with a first line
  // of 50, the tops are at 720 and 660.
  title2->setPosition({size.width / 2, size.height * 0.9f - title1->getContentSize().height - 10});
  panel_->addChild(title2);
}

// The three items, equal gaps and margins, bottoms aligned at the middle.
void uiBeforePlayWkSkill::buildItems(const engine::Size& size) {
  const auto& ids = wkSkillChoice::items();
  // Dividing by one more than the number of items leaves the same space at both ends as between
  // the centres: three items on a width of 600 stand at 150, 300 and 450.
  const float slot = size.width / static_cast<float>(ids.size() + 1);
  for (std::size_t i = 0; i < ids.size(); ++i) buildItem(ids[i], slot * static_cast<float>(i + 1), size.height / 2);
}

// One item: its button standing on the line y, its name under it, and the
// recommendation badge under the swap's name.
void uiBeforePlayWkSkill::buildItem(long long id, float x, float y) {
  auto row = busfunc::getItemConfByItemid(id);
  // The row may be missing; the item's number then serves as both image name and caption, so the
  // button is still built and can be tapped.
  std::string icon = row ? row->text("icon") : std::string();
  if (icon.empty()) icon = std::to_string(id);  // a row without its icon shows the labelled square
  const std::string name = row ? row->text("name") : std::to_string(id);
  auto button = imageButton(icon, [self = selfLocker(this), id](auto*, auto, const std::any&) {
    if (auto me = self()) me->onItemTapped(id);
  });
  button->setName("daoju_" + std::to_string(id));
  // Anchored at the bottom, icons of different heights stand on the same line. markChosen relies
  // on this anchor to find the middle of the button.
  button->setAnchorPoint(kvq::AP_BC);
  button->setPosition({x, y});
  if (held(id) <= 0) button->setColor({128, 128, 128});  // dimmed, still tappable
  panel_->addChild(button);
  auto caption = label(name, kvq::FONT_HANJ, 30, engine::Color4B{0, 0, 0, 255}, 3);
  caption->setName("name_" + std::to_string(id));
  caption->setAnchorPoint(kvq::AP_TC);
  caption->setPosition({button->getPosition().x, y - 5});
  panel_->addChild(caption);
  if (id == kvq::ITEMID_JH) {
    auto badge = qv::ui::newSprite("taihoutuijian");
    badge->setName("taihoutuijian");
    badge->setAnchorPoint(kvq::AP_TC);
    // Placed from the caption's measured height, so the badge follows the name however tall it is
    // drawn.
    badge->setPosition({button->getPosition().x, caption->getPosition().y - caption->getContentSize().height});
    panel_->addChild(badge);
  }
  // The raw pointer refers to a child of the panel, which owns the button; markChosen uses it to
  // find the button by item id.
  buttons_.emplace_back(id, button.get());
}

// Start and back.
void uiBeforePlayWkSkill::buildButtons(const engine::Size& size) {
  auto self = selfLocker(this);
  auto start = uifunc::btnWhiteBlue("开始游戏", [self](auto*, auto, const std::any&) {
    if (auto me = self()) me->onStartTapped();
  });
  start->setName("btnStart");
  start->setAnchorPoint(kvq::AP_TC);
  start->setPosition({size.width / 2, size.height * 0.3f});
  panel_->addChild(start);
  auto back = imageButton("fanhui", [self](auto*, auto, const std::any&) {
    if (auto me = self()) me->onDismiss();
  });
  back->setName("btnBack");
  back->setAnchorPoint(kvq::AP_BL);
  back->setPosition({30, 30});
  panel_->addChild(back);
}

void uiBeforePlayWkSkill::onItemTapped(long long itemid) {
  // The held number is read afresh at each tap. When the item has run out, the player gets a toast
  // and the existing marks stay as they are; any other result redraws them.
  if (choice_.tap(static_cast<int>(itemid), held(itemid)) == wkSkillChoice::Tap::RunOut) {
    Toast::makeText(wkSkillChoice::kRunOutToast);
    return;
  }
  markChosen();
}

void uiBeforePlayWkSkill::markChosen() {
  // The old marks go first whatever the new choice is, so with nothing chosen the function ends
  // with no mark left. They are held weakly because the panel owns them.
  for (auto& mark : marks_)
    if (auto m = mark.lock()) m->removeFromParent();
  marks_.clear();
  if (!panel_ || !choice_.chosen()) return;
  for (auto& [id, button] : buttons_) {
    if (id != *choice_.chosen()) continue;
    // The button's position is its bottom centre, so half its height is added: at y 400 with a
    // height of 120 the glow is centred at 460.
    const engine::Vec2 centre{button->getPosition().x, button->getPosition().y + button->getContentSize().height / 2};
    auto glow = qv::ui::newSprite("guangyun");
    glow->setName("guangyun");
    glow->setScale(0.6f);
    glow->setOpacity(255);
    glow->setPosition(centre);
    // One step below the button's z-order, so that the glow and the particles shine from behind
    // the icon.
    panel_->addChild(glow, button->getLocalZOrder() - 1, kMarkTag);
    marks_.push_back(glow);
    // The glow alone marks the item when no particle system could be created.
    if (auto particle = qv::ui::newParticle("wkSkillDaojuSelected")) {
      particle->setPosition(centre);
      panel_->addChild(particle, button->getLocalZOrder() - 1, kMarkTag);
      marks_.push_back(particle);
    }
  }
}

void uiBeforePlayWkSkill::onStartTapped() {
  if (dismissed_) return;
  // JSON object keys are strings, so the item ids are converted. With nothing confirmed the object
  // stays empty and is saved all the same.
  nlohmann::json counts = nlohmann::json::object();
  for (const auto& [id, n] : choice_.confirmed()) counts[std::to_string(id)] = n;
  Request::saveDaojusWk(levelItemId_, counts);
  // The opener receives a null row when no item was chosen and has to allow for that. It is called
  // after the save request has been made.
  std::shared_ptr<const ConfRow> row;
  if (choice_.chosen()) row = busfunc::getItemConfByItemid(*choice_.chosen());
  if (onConfirm_) onConfirm_(row);
}

void uiBeforePlayWkSkill::onDismiss() {
  if (dismissed_) return;
  // Set before the callback runs, so a second tap or a call from within the callback does nothing,
  // and a later tap on start is ignored. The opener is told while the dialog is still in the
  // scene.
  dismissed_ = true;
  if (onDismiss_) onDismiss_();
  removeFromParent();
}
