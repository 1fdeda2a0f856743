#include "app/views/layers/uiIllustratedCompletionReward.h"

#include <string>

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/ConfRow.h"
#include "app/configs/kvq.h"
#include "app/model/rules/busfunc.h"
#include "app/model/screens/mCompletionRewards.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/removeDialog.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"

QV_REGISTER_VIEW(uiIllustratedCompletionReward)

std::shared_ptr<uiIllustratedCompletionReward> uiIllustratedCompletionReward::create(nlohmann::json conf, int cur,
                                                                                     int total) {
  return QVView::create<uiIllustratedCompletionReward>(
      nullptr, std::string(kName), nlohmann::json{{"conf", std::move(conf)}, {"cur", cur}, {"total", total}});
}

void uiIllustratedCompletionReward::afterCreate() {
  QVView::afterCreate();
  setName(kName);
  updateSize(engine::Director::getInstance()->getWinSize());
  if (initOptions_ && initOptions_->is_object()) {
    conf_ = initOptions_->value("conf", nlohmann::json());
    auto whole = [this](const char* key) {
      const nlohmann::json v = initOptions_->value(key, nlohmann::json());
      return v.is_number_integer() ? v.get<int>() : 0;
    };
    cur_ = whole("cur");
    total_ = whole("total");
  }
  build();
}

void uiIllustratedCompletionReward::build() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto quit = [weak](engine::ui::Widget*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiIllustratedCompletionReward>(weak.lock())) self->onQuit();
  };
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  auto bg = qv::ui::newButtonForSize(getContentSize(), quit);
  bg->setName("bg");
  bg_ = qv::ui::addToCenter(bg, this);
  qv::ui::addToCenter(qv::ui::newLayerColor(vs, engine::Color4B{0, 0, 0, 180}), this);

  auto panel = qv::ui::newSprite("levelui/tankuang");
  panel->setName("panel");
  panel_ = qv::ui::addToCenter(panel, this);
  const engine::Size ps = panel_->getContentSize();
  qv::ui::addToCenter(qv::ui::newButtonForSize(ps), panel_);  // a tap on the panel stays on the panel

  qv::ui::LabelParams progress;
  progress.text = fmt::format("{}/{}", cur_, total_);
  progress.font = kvq::FONT_YUES;
  progress.size = 36;
  auto lbl = qv::ui::newTTFLabel(progress);
  lbl->setName("lblProgress");
  qv::ui::addToRelAp(lbl, panel_, kvq::AP_CC, engine::Vec2{0.5f, 0.82f});

  float y = 0.62f;
  for (const auto& reward : mCompletionRewards::rewardsOf(conf_)) {
    const auto row = busfunc::getItemConfByItemid(reward.itemid);
    if (!row) {
      qv::log::error("uiIllustratedCompletionReward - a reward item has no game-data row", reward.itemid);
      continue;
    }
    std::string icon = row->text("icon");
    if (icon.empty()) {
      // Shown as the labelled square of the item id.
      qv::log::error("uiIllustratedCompletionReward - a reward item has no icon", reward.itemid);
      icon = std::to_string(reward.itemid);
    }
    auto item = engine::Node::create();
    item->setName("item");
    item->setContentSize({ps.width * 0.7f, 110});
    qv::ui::addToRelAp(qv::ui::newSprite(icon), item.get(), kvq::AP_CC, engine::Vec2{0.25f, 0.5f});
    qv::ui::LabelParams count;
    count.text = fmt::format("×{}", reward.num);
    count.font = kvq::FONT_YUES;
    count.size = 32;
    auto num = qv::ui::newTTFLabel(count);
    num->setName("lblNum");
    qv::ui::addToRelAp(num, item.get(), kvq::AP_CL, engine::Vec2{0.5f, 0.5f});
    items_.push_back(qv::ui::addToRelAp(item, panel_, kvq::AP_CC, engine::Vec2{0.5f, y}));
    y -= 0.2f;
  }
}

void uiIllustratedCompletionReward::onQuit() { removeDialog(*this, kName); }
