/*
 * Builds the dressing screen: a background, an information frame, three menu buttons, the figure
 * and a wardrobe that starts hidden. The parts are added once the enter transition has finished,
 * and the frame must come before the buttons placed under it. A rename takes a round trip:
 * onRename() starts the request, its success dispatches an event, and the listener for that event
 * rewrites the label. The wardrobe stays a child and is shown or hidden, while the shop is created
 * when asked for.
 */
#include "app/views/scenes/meta/sHuanzhuang.h"

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/imageButton.h"
#include "app/views/controls/nineSliceAt.h"
#include "app/views/controls/uiGold.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiCharacter.h"
#include "app/views/layers/uiHuanzhuang.h"
#include "app/views/layers/uiHuanzhuangShop.h"
#include "app/views/layers/uiMyAchievement.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Director.h"
#include "engine/Label.h"

QV_REGISTER_VIEW(sHuanzhuang)

namespace {

// The screen, for the callbacks that may outlive it.
auto weakSelf(sHuanzhuang* screen) {
  // The function returned locks the screen at each call. Its result keeps the screen alive while
  // the handler runs, or is null when the screen has gone, so callers test it first.
  std::weak_ptr<engine::Node> weak = screen->weak_from_this();
  return [weak] { return std::dynamic_pointer_cast<sHuanzhuang>(weak.lock()); };
}

constexpr engine::Size kFrame{420, 180};
}  // namespace

std::string sHuanzhuang::nicknameLine(const std::optional<std::string>& nickname) {
  // A missing nickname and an empty one read the same; a nickname such as abc becomes 「abc」.
  if (!nickname || nickname->empty()) return kNoNickname;
  return fmt::format("「{}」", *nickname);
}

void sHuanzhuang::afterCreate() {
  BaseScene::afterCreate();
  // The component is added at creation because addEventListener() and the dispatch go through it;
  // without it a listener would be dropped and an empty string returned.
  addComponent(components::Event::kName);
}

std::string sHuanzhuang::addEventListener(const std::string& name, qv::QvListener handler) {
  auto* events = component<components::Event>();
  return events ? events->addEventListener(name, std::move(handler)) : std::string();
}

void sHuanzhuang::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  addComponent(pluginUM::kName);
  // The component is looked up again after it was added, and the page is simply not counted when
  // it is not there.
  if (auto* um = component<pluginUM>()) um->umRecordPageClicks("Huanzhuang");

  addBackground();
  addInfoFrame();
  addMenuButtons();
  addFigureAndWardrobe();

  // Registered after the frame has made the label; the listener reads the nickname anew from the
  // user, as the event carries none.
  addEventListener("onNicknameUpdated", [self = weakSelf(this)](const qv::QvEvent&) {
    if (auto s = self()) s->writeNickname();
  });
}

void sHuanzhuang::addBackground() {
  auto self = weakSelf(this);
  auto bg = qv::ui::newSprite("hz/ui/huanzhuang_bg");
  bg->setName("bgHome");
  qv::ui::fullScreenNoBorder(bg.get());
  qv::ui::addToCenter(bg, this);
  // The button covers the whole screen and is added right after the background, so the controls
  // added later lie above it and only a tap beside them hides the wardrobe.
  auto free = qv::ui::newButtonForSize(getContentSize(), [self](auto*, auto, const std::any&) {
    if (auto s = self()) s->onFreeSpotTouched();
  });
  free->setName("btnFreeSpot");
  qv::ui::addToCenter(free, this);
}

void sHuanzhuang::addInfoFrame() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  auto self = weakSelf(this);
  // The information frame near the top-left corner.
  auto frame = nineSliceAt("levelui/biankuang", kFrame);
  frame->setName("infoFrame");
  // Kept because addMenuButtons() places its row against this frame.
  frame_ = qv::ui::addTo(frame, this, kvq::AP_TL, {origin.x + 20, origin.y + visible.height - 40});
  qv::ui::addToRelAp(qv::ui::newSprite("levelui/shitou_2"), frame_, kvq::AP_CC, kvq::AP_BR);
  qv::ui::LabelParams p;
  p.text = nicknameLine(CurUser ? CurUser->getNickname() : std::nullopt);
  p.font = kvq::FONT_LANTY;
  p.size = 30;
  p.color = qv::color::c4b(0x68402a);
  // The same limit of 10 as in writeNickname(); if one changes, so must the other, or a name would
  // be cut differently after a rename.
  p.maxcnchars = 10;
  auto nickname = qv::ui::newTTFLabel(p);
  nickname->setName("lblNickname");
  nickname_ = nickname.get();
  qv::ui::addToRelAp(nickname, frame_, kvq::AP_TL, kvq::AP_TL, {25, -25});
  auto rename = imageButton("gaiming", [self] {
    if (auto s = self()) s->onRename();
  });
  rename->setName("btnRename");
  qv::ui::addToRelAp(rename, frame_, kvq::AP_TR, kvq::AP_TR, {-20, -15});
  auto gold = QVView::make<uiGold2>(uiGold2::Options{engine::Size{250, 50}});
  gold->setName("uiGold2");
  qv::ui::addToRelAp(gold, frame_, kvq::AP_BL, kvq::AP_BL, {20, 20});
}

void sHuanzhuang::addMenuButtons() {
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  auto self = weakSelf(this);
  // Wardrobe, shop and achievement record, 20 under the frame, over its width.
  const std::pair<const char*, std::function<void()>> buttons[] = {{"hz/ui/btn_huanzhuang",
                                                                    [self] {
                                                                      if (auto s = self()) s->onWardrobe();
                                                                    }},
                                                                   {"hz/ui/btn_shop",
                                                                    [self] {
                                                                      if (auto s = self()) s->onShop();
                                                                    }},
                                                                   {"hz/ui/btn_zongheshili", [self] {
                                                                      if (auto s = self()) s->onAchievementRecord();
                                                                    }}};
  // Matched to the buttons by index, so both lists must keep the same order and length.
  const char* names[] = {"btnWardrobe", "btnShop", "btnRecord"};
  for (int i = 0; i < 3; ++i) {
    auto button = imageButton(buttons[i].first, buttons[i].second);
    button->setName(names[i]);
    // A button gets a third of the frame, 420 / 3 = 140: an image 200 wide is scaled to 0.7, one
    // 100 wide stays at 1, since nothing is enlarged.
    button->setScale(std::min(1.f, kFrame.width / 3.f / button->getContentSize().width));
    // The centres lie at 1/6, 3/6 and 5/6 of the frame's width, which is 70, 210 and 350 of 420.
    qv::ui::addToRelNode(button, this, kvq::AP_TC, frame_, engine::Vec2{(static_cast<float>(i) + 0.5f) / 3.f, 0.f},
                         {0, -20});
  }

  auto back = imageButton("fanhui", [self] {
    if (auto s = self()) s->onBack();
  });
  back->setName("btnBack");
  qv::ui::addTo(back, this, kvq::AP_BL, {origin.x + 30, origin.y + 30});
}

void sHuanzhuang::addFigureAndWardrobe() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  auto figure = uiCharacter::create();
  figure->setName("uiCharacter");
  qv::ui::addTo(figure, this, kvq::AP_CC, {origin.x + visible.width * 0.5f, origin.y + visible.height * 0.4f});
  figure_ = figure.get();

  auto wardrobe = uiHuanzhuang::create();
  wardrobe->setName("uiHuanzhuang");
  // Above the figure and the buttons, which keep the default order, and below the shop and the
  // achievement record at 20.
  wardrobe->setLocalZOrder(10);
  addChild(wardrobe);
  // Hidden until onWardrobe() shows it; the scene owns it as a child, and wardrobe_ only points to
  // it.
  wardrobe->setHide();
  wardrobe_ = wardrobe.get();
}

void sHuanzhuang::writeNickname() {
  // The label may be asked for before the frame exists. The text is cut here because setString()
  // replaces the one newTTFLabel() was given with its limit.
  if (nickname_)
    nickname_->setString(qv::ui::cutText(nicknameLine(CurUser ? CurUser->getNickname() : std::nullopt), 10));
}

void sHuanzhuang::onRename() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The answer may come after the player has left, so both callbacks hold the screen weakly and do
  // nothing when it is gone.
  quenlo::setNickname(
      [weak] {
        if (auto s = std::dynamic_pointer_cast<sHuanzhuang>(weak.lock())) s->onNicknameChanged();
      },
      [weak](const nlohmann::json& error) {
        if (auto s = std::dynamic_pointer_cast<sHuanzhuang>(weak.lock())) s->onNicknameFailed(error);
      });
}

void sHuanzhuang::onNicknameChanged() {
  // The label is not written directly: the event reaches other listeners registered on this screen
  // as well.
  if (auto* events = component<components::Event>()) events->dispatchEvent("onNicknameUpdated");
}

void sHuanzhuang::onNicknameFailed(const nlohmann::json& error) {
  qv::log::warn("sHuanzhuang - nickname not changed", error.dump());
  // The key is checked first because reading a missing key of a constant json object is undefined.
  // A reason that is absent, not a string or empty is only logged, and no toast appears.
  const auto* msg = error.is_object() && error.contains("msg") ? &error["msg"] : nullptr;
  if (msg && msg->is_string() && !msg->get<std::string>().empty()) Toast::makeText(msg->get<std::string>());
}

void sHuanzhuang::onWardrobe() {
  if (wardrobe_) wardrobe_->showHuanzhuangType(1);
}

void sHuanzhuang::onFreeSpotTouched() {
  if (wardrobe_) wardrobe_->hide();
}

void sHuanzhuang::onShop() {
  // While a shop is alive another tap does nothing; once it has been closed and released the weak
  // pointer is empty and a new one can be made.
  if (shop_.lock()) return;
  auto shop = uiHuanzhuangShop::create();
  shop->setName("uiHuanzhuangShop");
  shop->setLocalZOrder(20);
  qv::ui::addToCenter(shop, this);
  shop_ = shop;
}

// Borrowed from the scene and null when no shop is alive, so callers should ask again and not keep
// it.
uiHuanzhuangShop* sHuanzhuang::shop() const { return shop_.lock().get(); }

void sHuanzhuang::onAchievementRecord() {
  auto record = uiMyAchievement::create();
  record->setName("uiMyAchievement");
  record->setLocalZOrder(20);
  qv::ui::addToCenter(record, this);
}

// The name passed on serves only as the prefix of the log lines when the main scene cannot be
// entered.
void sHuanzhuang::onBack() { enterMainScene(getApp(), "sHuanzhuang"); }
