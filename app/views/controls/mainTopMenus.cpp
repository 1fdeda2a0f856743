/*
 * Builds the main scene's top area and carries out the entries of its menu. _setupTopMenus lays
 * out the lanterns and the shop button, then reopens the panels whose sMainPanels keys are set. A
 * tap on a lantern made here opens the chooser or the menu; a menu entry goes to runEntry, which
 * picks the handler that opens a dialog, changes the scene or calls an SDK. Callbacks that need
 * the scene hold it weakly, so one that fires after the scene is gone does nothing.
 */
#include "app/views/controls/mainTopMenus.h"

#include <string>
#include <string_view>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/libs/ktplay/ktplay.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mMainMenuEntries.h"
#include "app/model/screens/mTopBar.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiAbout.h"
#include "app/views/layers/uiChooseMainSceneStyle.h"
#include "app/views/layers/uiMenu.h"
#include "app/views/layers/uiPrivacy.h"
#include "app/views/layers/uiRankSelect.h"
#include "app/views/layers/uiSetting.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "app/views/scenes/meta/sMainStyles.h"
#include "engine/Actions.h"
#include "engine/Platform.h"

namespace mainTopMenus {

namespace {

using TT = engine::ui::Widget::TouchEventType;

// The scene must already be owned by a shared_ptr, so this cannot be used from its constructor.
std::weak_ptr<sMainBase> weakOf(sMainBase& main) {
  return std::static_pointer_cast<sMainBase>(main.shared_from_this());
}

// A button callback that runs fn on the scene while it lives.
qv::ui::ButtonCallback onScene(sMainBase& main, void (*fn)(sMainBase&)) {
  // fn is a plain function pointer, so the callback can carry no strong reference to the scene.
  // The locked pointer keeps the scene alive until fn returns, even when fn leaves for another
  // scene.
  return [weak = weakOf(main), fn](engine::ui::Widget*, TT, const std::any&) {
    if (auto self = weak.lock()) fn(*self);
  };
}

// A lantern of the row: the style's lantern with its caption image centred
// 68 px above its bottom centre.
std::shared_ptr<QVButton> lantern(const char* caption, qv::ui::ButtonCallback cb) {
  qv::ui::ButtonParams p;
  p.normal = mTopBar::lanternImage();
  p.cb = std::move(cb);
  auto button = qv::ui::newButton(p);
  auto text = qv::ui::newSprite(caption);
  text->setName(caption);
  qv::ui::addToRelAp(text, button.get(), kvq::AP_CC, kvq::AP_BC, {0, mTopBar::kCaptionAbove});
  return button;
}

// A lantern class of its own (check-in, mail) when this build registers it;
// otherwise a plain lantern in its place, so the row keeps its shape.
engine::Node::Ptr namedLantern(sMainBase& main, const char* view, const char* caption) {
  engine::Node::Ptr node;
  if (views::isRegistered(view) && main.getApp()) {
    node = main.getApp()->createView(view);
  } else {
    qv::log::info("mainTopMenus - no such lantern in this build", view);
    node = lantern(caption, nullptr);
  }
  node->setName(view);
  return node;
}

void addDialog(sMainBase& main, const engine::Node::Ptr& dialog) {
  qv::ui::addToCenter(dialog, &main);
  dialog->setLocalZOrder(kDialogZ);
}

// The scene of an entry that leaves the main screen: when this build has it,
// the menu is marked to reopen on return and the scene is entered or pushed.
void leaveFor(sMainBase& main, const char* scene, bool push) {
  if (!views::isRegistered(scene)) {
    qv::log::warn("mainTopMenus - menu entry for a scene this build lacks", scene);
    return;
  }
  // The key is set only once the scene is known to exist, and before the change of scene, so that
  // it already stands when a main scene is next built.
  sMainPanels::open(sMainPanels::kMainOpenMenu);
  main.enterByName(scene, nlohmann::json::object(), push);
}

// A panel of that class stands on the main scene.
template <class Panel>
bool showing(sMainBase& main) {
  // Only direct children are looked at, which is enough because addDialog puts panels straight on
  // the scene.
  for (const auto& child : main.getChildren())
    if (dynamic_cast<Panel*>(child.get())) return true;
  return false;
}

// The answer depends on the style's scene as well as the kind, so the same dialog can bring the
// menu back on one main scene and not on another.
bool reopens(sMainBase& main, int kind) { return mMainMenuEntries::reopensMenuOnDismiss(kind, main.style().scene); }

// A dialog with a dismiss callback and show(), centred on the main scene;
// its dismissal opens the menu again where the entry says so.
template <class Dialog>
std::shared_ptr<Dialog> openDialog(sMainBase& main, int kind) {
  // The dialog is placed and its dismiss callback set before show() runs. It is returned so that a
  // caller can attach callbacks of its own, as onChooseMainSceneStyle does.
  auto dialog = Dialog::create();
  addDialog(main, dialog);
  if (reopens(main, kind))
    dialog->setOnDismissCallback([weak = weakOf(main)] {
      if (auto self = weak.lock()) onDisplayMenu(*self);
    });
  dialog->show();
  return dialog;
}

}  // namespace

void _setupTopMenus(sMainBase& main) {
  engine::Node* top = main.uitop();
  // Without a top area neither the rows are built nor the panels reopened.
  if (!top) return;
  auto row1 = QVLayout::createWithItems(
      {_createBtnCheckin(main), _createBtnMail(main), _createBtnRank(main), _createBtnMenu(main)}, QVLayout::VerBtm,
      mTopBar::kLanternGap);
  row1->setName("lanterns");
  qv::ui::addToRelAp(row1, top, kvq::AP_TC, kvq::AP_TC);
  auto row2 = QVLayout::createWithItems({_createBtnShop(main)}, QVLayout::VerBtm, mTopBar::kLanternGap);
  row2->setName("shopRow");
  qv::ui::addToRelAp(row2, top, kvq::AP_BL, kvq::AP_BL, {mTopBar::kShopInset, mTopBar::kShopInset});
  // A rebuild while such a panel is still open keeps that one.
  if (sMainPanels::isOpen(sMainPanels::kMainOpenMenu) && !showing<uiMenu>(main)) onDisplayMenu(main);
  if (sMainPanels::isOpen(sMainPanels::kMainOpenRank) && !showing<uiRankSelect>(main)) onDisplayRank(main);
}

engine::Node::Ptr _createBtnCheckin(sMainBase& main) {
  return namedLantern(main, "uiBtnCheckin", mTopBar::kCaptionCheckin);
}

engine::Node::Ptr _createBtnMail(sMainBase& main) { return namedLantern(main, "uiBtnMail", mTopBar::kCaptionMail); }

engine::Node::Ptr _createBtnRank(sMainBase& main) {
  // The lambda drops the chooser that onDisplayRank returns, since onScene takes only functions
  // returning void.
  auto button = lantern(mTopBar::kCaptionRank, onScene(main, [](sMainBase& s) { onDisplayRank(s); }));
  button->setName("btnRank");
  return button;
}

engine::Node::Ptr _createBtnMenu(sMainBase& main) {
  auto button = lantern(mTopBar::kCaptionMenu, onScene(main, [](sMainBase& s) { onDisplayMenu(s); }));
  button->setName("btnMenu");
  // The listener below keeps a copy of mark. With a strong pointer in it, the listener would hold
  // the button alive after the row is gone.
  std::weak_ptr<engine::Node> weak = button;
  auto mark = [weak] {
    auto lantern = weak.lock();
    if (!lantern) return;
    // The mark's place is a share of the lantern's size plus a fixed offset: a width of 100 with a
    // kMarkX of 0.8 and a kMarkDX of 5 would give x = 85.
    const engine::Size size = lantern->getContentSize();
    auto tip = qv::ui::newSprite(mTopBar::kMark);
    tip->setName(mTopBar::kMark);
    qv::ui::addTo(tip, lantern.get(), kvq::AP_CC,
                  {size.width * mTopBar::kMarkX + mTopBar::kMarkDX, size.height * mTopBar::kMarkY + mTopBar::kMarkDY});
    // One pulse lasts twice kMarkHalfPulse, growing to kMarkScale and returning to full size, so
    // the repeats join without a jump.
    tip->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(mTopBar::kMarkHalfPulse, mTopBar::kMarkScale),
                                  engine::ScaleTo::create(mTopBar::kMarkHalfPulse, 1.f)})));
  };
  // The listener hears only later changes, so the state at build time has to be asked for here.
  if (jxUtils::hasUnclaimedIlluReward()) mark();
  // The mark follows EVT_MAINMENU_UNREAD_MARK while the lantern is shown.
  const auto handle = uifunc::addListener(kvq::EVT_MAINMENU_UNREAD_MARK, [weak, mark](const qv::QvEvent& e) {
    auto lantern = weak.lock();
    if (!lantern) return;
    // The old mark goes first, so two true events in a row leave one mark, not two. A payload that
    // is not a boolean counts as off; the type is checked before get<bool>, which throws on other
    // types.
    lantern->removeChildByName(mTopBar::kMark);
    const nlohmann::json& on = e.json();
    if (on.is_boolean() && on.get<bool>()) mark();
  });
  // Ends the subscription when the button leaves the scene. Otherwise each rebuild would leave one
  // more listener behind, finding only an expired pointer.
  button->setNodeEventHandler([handle](std::string_view event) {
    if (event == "exit") uifunc::removeListener(handle);
  });
  return button;
}

engine::Node::Ptr _createBtnShop(sMainBase& main) {
  qv::ui::ButtonParams p;
  p.normal = mTopBar::kShop;
  p.cb = onScene(main, [](sMainBase& s) { onEnterShop(s); });
  auto button = qv::ui::newButton(p);
  button->setName("btnShop");
  qv::ui::LabelParams lp;
  lp.text = mTopBar::kShopCaption;
  lp.font = kvq::FONT_YUES;
  lp.size = 24;
  lp.color = qv::color::c4b(0xFFFCDE);
  lp.outlineWidth = 2;
  lp.outlineColor = qv::color::c4b(0x5A2A1A);
  auto caption = qv::ui::newTTFLabel(lp);
  caption->setName("caption");
  // Wholly under the button: across its lower edge it would cross the face.
  qv::ui::addToRelAp(caption, button.get(), kvq::AP_TC, kvq::AP_BC, {0, -mTopBar::kShopCaptionGap});
  return button;
}

// The key is set while the chooser is open, so a rebuild brings it back. The quit callback clears
// it; the selection callback does not.
std::shared_ptr<uiRankSelect> onDisplayRank(sMainBase& main) {
  auto chooser = uiRankSelect::create(jxUtils::getRankSelectConfig());
  addDialog(main, chooser);
  chooser->setOnQuitCallback([] { sMainPanels::close(sMainPanels::kMainOpenRank); });
  sMainPanels::open(sMainPanels::kMainOpenRank);
  // item has to be a JSON object, since value() throws on other types. A missing gameType is
  // passed on as null.
  chooser->setOnRankSelectedCallback([weak = weakOf(main)](const nlohmann::json& item) {
    if (auto self = weak.lock())
      self->enterByName("sRankSummary", {{"gameType", item.value("gameType", nlohmann::json())}}, false);
  });
  if (main.hasMember("umRecordPageClicks")) main.call<void>("umRecordPageClicks", std::string("RankMenu"));
  return chooser;
}

// Unlike the chooser, opening the menu sets no key: leaveFor sets it when an entry leaves the main
// screen. The two settings are read at each opening, so a change in them shows the next time the
// menu opens.
std::shared_ptr<uiMenu> onDisplayMenu(sMainBase& main) {
  auto menu = uiMenu::create();
  addDialog(main, menu);
  menu->setOnQuitCallback([] { sMainPanels::close(sMainPanels::kMainOpenMenu); });
  std::weak_ptr<sMainBase> weak = weakOf(main);
  for (const auto* entry :
       mMainMenuEntries::entries(mPlayerSettings::isAchievementEnabled(), mPlayerSettings::isOldEndingEnabled())) {
    // The kind is copied so that the callback does not depend on the entry pointer.
    const int kind = entry->kind;
    menu->addMenu(kind, [weak, kind] {
      if (auto self = weak.lock()) runEntry(*self, kind);
    });
  }
  menu->show();
  return menu;
}

// The two endings are pushed, while the achievements and the illustrated menu are entered without
// a push. All four go through leaveFor and so mark the menu to reopen.
void onEnterJieju(sMainBase& main) { leaveFor(main, "sEnding", true); }

void onDisplayShezhi(sMainBase& main) { openDialog<uiSetting>(main, uiMenu::mtSetting); }

void onEnterChengjiu(sMainBase& main) { leaveFor(main, "sAchievements", false); }

void onDisplayGuanyu(sMainBase& main) { openDialog<uiAbout>(main, uiMenu::mtAbout); }

void onDisplayIllustrated(sMainBase& main) { leaveFor(main, "sIllustratedMenu", false); }

void onGiftExchange(sMainBase&) {
  if (!engine::platform::isAndroid() && !engine::platform::isIOS()) {
    TOAST(kGiftCodeUnavailable);
    return;
  }
  quenlo::giftExchange();
}

void onEnterJiejuOld(sMainBase& main) { leaveFor(main, "sEndingOld", true); }

void onShowNotice(sMainBase&) {
  TOAST("请小主稍等，公告这就来");
  quenlo::showNoticeDialog(true);
}

// Serves both the shop button and the menu's shop entry. It does not use leaveFor: the shop gets a
// parameter saying where it was entered from, and no key is set, so this call does not ask for the
// menu to reopen.
void onEnterShop(sMainBase& main) {
  if (!views::isRegistered("sShop")) {
    qv::log::warn("mainTopMenus - menu entry for a scene this build lacks", "sShop");
    return;
  }
  main.enterByName("sShop", {{"from", "main"}}, true);
}

void onChooseMainSceneStyle(sMainBase& main) {
  auto chooser = openDialog<uiChooseMainSceneStyle>(main, uiMenu::mtMainSceneStyle);
  // The chosen style is read when the change is reported, not when the dialog opens, so the scene
  // entered is that of the new choice.
  chooser->setOnMainSceneStyleChanged([weak = weakOf(main)] {
    if (auto self = weak.lock()) self->enterByName(sMainStyles::chosen(), nlohmann::json::object(), false);
  });
}

void onShowPrivacy(sMainBase& main) { openDialog<uiPrivacy>(main, uiMenu::mtPrivacy); }

void onEnterForum(sMainBase&) { ktplay::show(); }

void runEntry(sMainBase& main, int kind) {
  // A main scene that holds a handler of its own under the entry's name
  // (the free-scroll map's credits) has it run instead.
  if (const auto* entry = mMainMenuEntries::find(kind); entry && main.hasMember(entry->handler)) {
    main.call<void>(entry->handler);
    return;
  }
  // Each handled case returns, so control reaches the warning only for a kind without a case.
  switch (kind) {
    case uiMenu::mtEnding: return onEnterJieju(main);
    case uiMenu::mtSetting: return onDisplayShezhi(main);
    case uiMenu::mtAchieve: return onEnterChengjiu(main);
    case uiMenu::mtAbout: return onDisplayGuanyu(main);
    case uiMenu::mtIllustrated: return onDisplayIllustrated(main);
    case uiMenu::mtGiftExchange: return onGiftExchange(main);
    case uiMenu::mtOldEnding: return onEnterJiejuOld(main);
    case uiMenu::mtNotice: return onShowNotice(main);
    case uiMenu::mtShop: return onEnterShop(main);
    case uiMenu::mtMainSceneStyle: return onChooseMainSceneStyle(main);
    case uiMenu::mtPrivacy: return onShowPrivacy(main);
    default: qv::log::warn("mainTopMenus - no handler for the menu kind", kind);
  }
}

}  // namespace mainTopMenus
