/*
 * Builds a centred column of item rows, sells items through Request::buy and keeps a tally of what
 * the visit bought. draw replaces the holder with a new heading and column, and makeRow fills each
 * row from the item table and the player's counts. A successful purchase adds to tally_ and
 * announces the gold spent, while the rows refresh themselves from the purchase event. The row
 * listeners hold raw node pointers, so they are removed whenever the rows go, in draw and in
 * onExit. onExit reports the tally before clearing it.
 */
#include "app/views/scenes/meta/sShop.h"

#include <algorithm>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/qvPlatform.h"
#include "app/views/controls/uiGold.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/plugins/pluginUM.h"
#include "engine/Director.h"
#include "engine/Label.h"

QV_REGISTER_VIEW(sShop)

namespace {

constexpr engine::Color4B kBrown{0x68, 0x40, 0x2a, 255};
constexpr float kRowGap = 20.f;

// Looks the label up by name anywhere below root. A layout without it costs a warning and the
// text, not the row.
void setText(engine::Node* root, const char* name, const std::string& text) {
  if (auto* label = dynamic_cast<engine::Label*>(root->findDescendantByName(name))) {
    label->setString(text);
  } else {
    qv::log::warn("sShop - row without its label", name);
  }
}

}  // namespace

void sShop::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  addComponent(pluginUM::kName);
  if (auto* um = component<pluginUM>()) um->umRecordPageClicks("Shop");
  draw();

  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  auto version = rankViewKit::label(mShop::versionText(qv::platform::version(), qv::platform::isIOS(),
                                                       qv::platform::isSim(), qv::platform::isAndroid()),
                                    24.f, 0x000000);
  version->setName("lblVersion");
  version->setAnchorPoint({0, 1});
  version->setPosition({origin.x + 10, origin.y + visible.height - 10});
  // Added to the scene, not to the holder, so draw doesn't remove it.
  addChild(version);
  // Counting starts at zero here, so onExit reports only purchases made since this entry.
  tally_.clear();
}

void sShop::draw() {
  if (holder_) {
    // The scene's child list owns the holder and holder_ only points at it, so it is set to null
    // as soon as the node is removed.
    holder_->removeFromParent();
    holder_ = nullptr;
  }
  // These callbacks write into the row views just removed and must be gone before the event can
  // fire again.
  for (auto handle : listeners_) uifunc::removeListener(handle);
  listeners_.clear();

  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  auto holder = qv::ui::newLayer({visible.width * 0.8f, visible.height * 0.9f});
  holder->setName("holder");
  qv::ui::addTo(holder, this, kvq::AP_CC, {origin.x + visible.width / 2, origin.y + visible.height / 2});
  holder_ = holder.get();

  addHeading();
  addColumn();
}

void sShop::addHeading() {
  auto back = rankViewKit::backButton([this] { onBack(); });
  back->setName("btnBack");
  qv::ui::addToRelAp(back, holder_, kvq::AP_BL, engine::Vec2{0, 0});

  const engine::Size s = holder_->getContentSize();
  rankViewKit::addTitleUnderBanner(holder_, {s.width / 2, s.height}, "小卖部", 100, "imgTitle", nullptr);
}

void sShop::addColumn() {
  // The column, built from the bottom: the smallest id ends on top.
  std::vector<engine::Node::Ptr> rows;
  float height = 0, width = 0;
  for (const auto& row : mShop::buildOrder()) {
    auto view = makeRow(row);
    // The first row adds no gap: three rows 200 high give 200 + 220 + 220 = 640.
    height += view->getContentSize().height + (rows.empty() ? 0 : kRowGap);
    width = std::max(width, view->getContentSize().width);
    rows.push_back(view);
  }
  // An empty table leaves just the heading: no fan and no gold counter, since both hang on the
  // column.
  if (rows.empty()) {
    qv::log::warn("sShop - the item table has no rows");
    return;
  }
  auto column = qv::ui::newLayer({width, height});
  column->setName("column");
  float y = 0;
  for (const auto& view : rows) {
    // Narrower rows are centred in the widest one's width. With three rows of 200 the y values are
    // 0, 220 and 440, so the last row ends exactly at the column's height of 640.
    view->setPosition({(width - view->getContentSize().width) / 2, y});
    y += view->getContentSize().height + kRowGap;
    column->addChild(view);
  }
  qv::ui::addToRelAp(column, holder_, kvq::AP_CC, engine::Vec2{0.5f, 0.5f});

  auto fan = qv::ui::newSprite("levelui/shan");
  fan->setName("imgFan");
  // rows.back() is the top row. Shifting left by half the width difference puts the fan on that
  // row's right edge: for a column 800 wide and a top row of 700, by 50.
  qv::ui::addToRelAp(fan, column.get(), kvq::AP_BR, engine::Vec2{1.f, 1.f},
                     {-(width - rows.back()->getContentSize().width) / 2, 0});
  auto gold = QVView::make<uiGold>(std::optional<engine::Color4B>(kBrown));
  gold->setName("uiGold");
  qv::ui::addToRelAp(gold, column.get(), kvq::AP_BL, engine::Vec2{0, 1.f});
}

engine::Node::Ptr sShop::makeRow(const std::shared_ptr<const DaojuiosConf>& row) {
  auto view = qv::ui::newCSNode("lShopItem.json");
  view->setName("row_" + std::to_string(row->id()));
  if (row->icon().empty()) qv::log::warn("sShop - item without its icon", row->id());
  // The sprite takes over the placeholder's name, anchor, position and z order, so the layout file
  // still decides where the icon goes. An item without an icon keeps the placeholder.
  if (auto* ph = view->findDescendantByName("phIcon"); ph && !row->icon().empty()) {
    auto icon = qv::ui::newSprite(row->icon());
    icon->setName("phIcon");
    icon->setAnchorPoint(ph->getAnchorPoint());
    icon->setPosition(ph->getPosition());
    icon->setLocalZOrder(ph->getLocalZOrder());
    // Fetched before the removal, which cuts the placeholder's link to its parent and may destroy
    // it.
    engine::Node* parent = ph->getParent();
    ph->removeFromParent();
    parent->addChild(icon);
  }
  setText(view.get(), "phName", row->name());
  setText(view.get(), "phDesc", row->desc());
  setText(view.get(), "phPrice", std::to_string(row->price()));
  const long long itemid = row->id();
  setText(view.get(), "phNum", std::to_string(CurUser ? CurUser->countForItemid(itemid) : 0));
  if (auto* buy = dynamic_cast<engine::ui::Widget*>(view->findDescendantByName("btnBuy"))) {
    // The lambda shares ownership of the table row, so the row outlives this call for as long as
    // the button exists.
    buy->addClickEventListener([this, row](engine::ui::Widget*) { onBuy(row); });
  }
  // The count and price follow purchases from anywhere while the shop is up.
  engine::Node* rowView = view.get();
  listeners_.push_back(uifunc::addListener(kvq::EVT_ON_BUY_DAOJU, [rowView, row](const qv::QvEvent& e) {
    const nlohmann::json& payload = e.json();
    // A payload without an itemid reads as 0 and so matches no row with another id.
    if (!payload.is_object() || payload.value("itemid", 0LL) != row->id()) return;
    setText(rowView, "phNum", std::to_string(CurUser ? CurUser->countForItemid(row->id()) : 0));
    setText(rowView, "phPrice", std::to_string(row->price()));
  }));
  return view;
}

void sShop::onBuy(const std::shared_ptr<const DaojuiosConf>& row) {
  const long long gold = CurUser ? CurUser->gold() : 0;
  qv::log::info("sShop - buy", row->id(), "gold owned", gold);
  // Gold equal to the price is enough: 100 gold buys an item at 100, while a price of 101 stops
  // here without a request.
  if (row->price() > gold) {
    Toast::makeText("元宝不足");
    return;
  }
  // Copied out so that the callback doesn't need the table row.
  const long long itemid = row->id();
  const long long price = row->price();
  // Tally, toast and event wait for the response, so a tap alone counts nothing. The row's number
  // isn't touched here; it changes through the listener set in makeRow.
  Request::buy(itemid, 1, [this, itemid, price](const Request::Response&) {
    tally_.add(itemid);
    Toast::makeText("购买成功~", 1.f, std::string(kToastKey));
    // The payload is an array with the price as its single element.
    uifunc::dispatchEvent(kvq::EVT_CHONGHUA_USE_GOLD, nlohmann::json::array({price}));
  });
}

void sShop::onBack() { engine::Director::getInstance()->popScene(); }

// Runs the base class's exit last, after the listeners are gone and the purchases are reported.
void sShop::onExit() {
  for (auto handle : listeners_) uifunc::removeListener(handle);
  listeners_.clear();
  Request::uploadCloudArchive();
  for (const auto& [itemid, count] : tally_.counts()) umeng::recordBuyDaojuInShop(itemid, count);
  tally_.clear();
  BaseScene::onExit();
}
