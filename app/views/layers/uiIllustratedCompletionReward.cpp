/*
 * Builds a dialog once from options that travel as JSON, and changes nothing in the player's data.
 * The static create packs the row and the two progress numbers; afterCreate reads them back and
 * lays out the backdrop, then the panel, then the rewards from top to bottom. The panel must stand
 * before the rewards, which are sized and placed by it.
 */
#include "app/views/layers/uiIllustratedCompletionReward.h"

#include <string>

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/ConfRow.h"
#include "app/configs/kvq.h"
#include "app/model/rules/busfunc.h"
#include "app/model/screens/mCompletionRewards.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/removeDialog.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"

// Registers the class so that it can also be made by name, with the options passed as JSON.
QV_REGISTER_VIEW(uiIllustratedCompletionReward)

std::shared_ptr<uiIllustratedCompletionReward> uiIllustratedCompletionReward::create(nlohmann::json conf, int cur,
                                                                                     int total) {
  // Takes the same JSON road as a creation by name, so afterCreate has a single way of reading its
  // options.
  return QVView::create<uiIllustratedCompletionReward>(nullptr, std::string(kName),
                                                       completionRewardOptions{std::move(conf), cur, total}.toJson());
}

void uiIllustratedCompletionReward::afterCreate() {
  QVView::afterCreate();
  setName(kName);
  // Has to come before build, because the backdrop button takes its size from this view.
  updateSize(engine::Director::getInstance()->getWinSize());
  // Options that cannot be read leave the defaults in place, and the dialog is still built.
  if (auto options = completionRewardOptions::read(initOptions_)) options_ = std::move(*options);
  build();
}

void uiIllustratedCompletionReward::build() {
  buildBackdrop();
  buildPanel();
  // Heights are shares of the panel: 0.62, 0.42, 0.22 and so on. A reward that is left out does
  // not use up its place, so the next one moves up.
  float y = 0.62f;
  for (const auto& reward : mCompletionRewards::rewardsOf(options_.conf)) {
    if (addItem(reward.itemid, reward.num, y)) y -= 0.2f;
  }
}

// A tap outside the panel closes the dialog.
void uiIllustratedCompletionReward::buildBackdrop() {
  auto quit = [self = selfLocker(this)](engine::ui::Widget*, auto, const std::any&) {
    if (auto me = self()) me->onQuit();
  };
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  auto bg = qv::ui::newButtonForSize(getContentSize(), quit);
  bg->setName("bg");
  bg_ = qv::ui::addToCenter(bg, this);
  qv::ui::addToCenter(qv::ui::newLayerColor(vs, engine::Color4B{0, 0, 0, 180}), this);
}

// The panel and the collection's progress on it.
void uiIllustratedCompletionReward::buildPanel() {
  auto panel = qv::ui::newSprite("levelui/tankuang");
  panel->setName("panel");
  panel_ = qv::ui::addToCenter(panel, this);
  const engine::Size ps = panel_->getContentSize();
  // The button has no handler; it is there to take the touch before the background button gets it.
  qv::ui::addToCenter(qv::ui::newButtonForSize(ps), panel_);  // a tap on the panel stays on the panel

  qv::ui::LabelParams progress;
  progress.text = fmt::format("{}/{}", options_.cur, options_.total);
  progress.font = kvq::FONT_YUES;
  progress.size = 36;
  auto lbl = qv::ui::newTTFLabel(progress);
  lbl->setName("lblProgress");
  qv::ui::addToRelAp(lbl, panel_, kvq::AP_CC, engine::Vec2{0.5f, 0.82f});
}

// One reward, its icon and count, centred at the height y (a share of the
// panel's); false, and nothing shown, for an item without its game-data row.
bool uiIllustratedCompletionReward::addItem(long long itemid, long long num, float y) {
  const auto row = busfunc::getItemConfByItemid(itemid);
  if (!row) {
    qv::log::error("uiIllustratedCompletionReward - a reward item has no game-data row", itemid);
    return false;
  }
  std::string icon = row->text("icon");
  if (icon.empty()) {
    // Shown as the labelled square of the item id.
    qv::log::error("uiIllustratedCompletionReward - a reward item has no icon", itemid);
    icon = std::to_string(itemid);
  }
  const engine::Size ps = panel_->getContentSize();
  auto item = engine::Node::create();
  item->setName("item");
  item->setContentSize({ps.width * 0.7f, 110});
  // The icon is centred at a quarter of the item's width, while the count begins at the middle and
  // grows to the right, so longer numbers do not run into the icon.
  qv::ui::addToRelAp(qv::ui::newSprite(icon), item.get(), kvq::AP_CC, engine::Vec2{0.25f, 0.5f});
  qv::ui::LabelParams count;
  count.text = fmt::format("×{}", num);
  count.font = kvq::FONT_YUES;
  count.size = 32;
  auto lblNum = qv::ui::newTTFLabel(count);
  lblNum->setName("lblNum");
  qv::ui::addToRelAp(lblNum, item.get(), kvq::AP_CL, engine::Vec2{0.5f, 0.5f});
  // Plain pointers; the panel owns the nodes, so they are valid for as long as it keeps them.
  items_.push_back(qv::ui::addToRelAp(item, panel_, kvq::AP_CC, engine::Vec2{0.5f, y}));
  return true;
}

void uiIllustratedCompletionReward::onQuit() { removeDialog(*this, kName); }
