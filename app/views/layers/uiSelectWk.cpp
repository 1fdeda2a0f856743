/*
 * Builds a weekly contest's chooser as a grid of cards, one for each listed mode that has a player
 * record. contest_ decides the title, the listed modes, the weekly check, the decoration and the
 * help. Each card carries its level record as user data, and open and locked cards alike end in
 * onClick(), which decides between callback and toast. The build runs once on entering, from the
 * backdrop up, with any first-time help last.
 */
#include "app/views/layers/uiSelectWk.h"

#include <fmt/printf.h>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/screens/mChooserRows.h"
#include "app/net/Request.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVGridLayout.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/chooserFrame.h"
#include "app/views/layers/uiGameHelp.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// The gap between cards, both across and down.
constexpr float kCellMargin = 25.f;

// Black text with a light outline, used for card names and the help caption. An empty text becomes
// one space, so the label never gets an empty string.
std::shared_ptr<engine::Label> cardLabel(const std::string& text, float size, int outline) {
  qv::ui::LabelParams p;
  p.text = text.empty() ? " " : text;
  p.font = kvq::FONT_HANJ;
  p.size = size;
  p.color = engine::Color4B{0, 0, 0, 255};
  p.outlineWidth = outline;
  p.outlineColor = qv::color::c4b(0xfffcde);
  return qv::ui::newTTFLabel(p);
}

}  // namespace

void uiSelectWk::afterCreate() { updateSize(engine::Director::getInstance()->getWinSize()); }

void uiSelectWk::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  if (built_) return;
  built_ = true;
  // Comes first so that the title, buttons and cards added later lie over it.
  _setupBackdrop();
  // Title, help and back.
  _setupTitle();
  _setupGameHelpButton();
  chooserFrame::addBackButton(this, [self = selfLocker(this)] {
    if (auto me = self()) me->onQuit();
  });
  // The grid of the cards; no grid without a card.
  if (auto cards = _createCards(); !cards.empty()) _setupGrid(cards);
  // The weekly contest's first-time help.
  if (contest_.firstTimeHelp) showGameHelpForFirstTime();
}

// The backdrop, and the night sky of the skill contest over it.
void uiSelectWk::_setupBackdrop() {
  const engine::Size size = getContentSize();
  chooserFrame::addBackdrop(this);
  if (contest_.kind == mContest::Kind::WkSkill) {
    auto sky = qv::ui::newScale9SpriteCustom("yekong", size, engine::Rect{0, size.height / 2, 1, 1});
    sky->setName("yekong");
    qv::ui::addToRelAp(sky, this, kvq::AP_BC, kvq::AP_BC);
  }
}

// The cards, the week's check run for each open level first. The cards'
// sheet is loaded at start-up; a scene change that freed it (this panel
// entered alone by name) has it loaded again.
std::vector<engine::Node::Ptr> uiSelectWk::_createCards() {
  if (!qv::ui::spriteFrameByName("wkSelect/zhousai_weijiesuo")) qv::ui::addSpriteFrames("spsheet/wkSelect");
  std::vector<engine::Node::Ptr> cards;
  for (const auto& row : mChooserRows::listed(ConfigManager::getInstance().getAllGuankaConfs(), contest_.flag)) {
    // Without a current player no row has a record, so the result is empty and no grid is built.
    auto record = CurUser ? CurUser->getGuankaByItemid(row->id()) : nullptr;
    if (!record) {
      qv::log::warn("uiSelectWk - no level record", row->id());
      // A skipped mode leaves no hole: the next card takes its place in the grid.
      continue;
    }
    if (record->unlocked) {
      if (contest_.kind == mContest::Kind::WkNormal)
        Request::checkValidityOfGuankaDataWkNormal(row->id());
      else
        Request::checkValidityOfGuankaDataWkSkill(row->id());
      // The check merges a fresh record into the player: read it again.
      if (auto fresh = CurUser->getGuankaByItemid(row->id())) record = fresh;
      cards.push_back(_createUnlockedUI(record));
    } else {
      cards.push_back(_createLockedUI(record));
    }
  }
  return cards;
}

// The grid in its scroll view.
void uiSelectWk::_setupGrid(const std::vector<engine::Node::Ptr>& cards) {
  const engine::Size size = getContentSize();
  const int n = static_cast<int>(cards.size());
  // The row count has to fit all cards in two columns: 5 cards need 3 rows, the last one half
  // filled.
  auto grid = QVGridLayout::create(cards, mChooserRows::gridRows(n), 2, {kCellMargin, kCellMargin});
  grid->setName("grid");
  // grid_ and scroll_ stay null when there are no cards, so users of grid() and scroll() must test
  // them.
  grid_ = grid.get();
  qv::ui::ScrollOptions so;
  so.dir = "ver";
  so.size = engine::Size{size.width, size.height * 0.75f};
  so.clipping = true;
  so.ap = kvq::AP_BC;
  so.relap = kvq::AP_BC;
  auto sv = qv::ui::wrapScrollView(grid, so);
  // The inner container's width is known only after the wrapping, so the grid is centred here.
  grid->setPosition(sv->getInnerContainerSize().width / 2, 0);
  sv->setName("svCards");
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  // With a height of 1000 and an origin of 0 the scroll area runs from 100 to 850, leaving the top
  // 150 for the title and the help button.
  qv::ui::addTo(sv, this, kvq::AP_BC, {size.width / 2, origin.y + size.height * 0.1f});
  sv->jumpToTop();
  scroll_ = sv.get();
}

void uiSelectWk::_setupTitle() { chooserFrame::addTitle(this, contest_.title); }

void uiSelectWk::_setupGameHelpButton() {
  const engine::Size size = getContentSize();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams p;
  p.normal = "jiangliguize";
  p.cb = [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    if (auto self = std::static_pointer_cast<uiSelectWk>(weak.lock())) self->showHelp();
  };
  auto button = qv::ui::newButton(p);
  button->setName("btnHelp");
  auto caption = cardLabel("玩法", 30, 1);
  caption->setName("lblHelp");
  // The caption is a child of the button, so it moves with it; it hangs 5 below the button's lower
  // edge.
  qv::ui::addToRelAp(caption, button.get(), kvq::AP_TC, kvq::AP_BC, {0, -5});
  qv::ui::addTo(button, this, kvq::AP_TR, {size.width * 0.86f, size.height * 0.93f});
}

engine::Node::Ptr uiSelectWk::_createUnlockedUI(const std::shared_ptr<mGuanka>& record) {
  const std::string ename = record->conf ? record->conf->ename() : "";
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams p;
  p.normal = fmt::sprintf("wkSelect/zhousai_%s", ename);
  p.plist = true;
  // Stored in a std::any as std::shared_ptr<mGuanka>. The callback must ask for exactly that type:
  // the pointer form of any_cast gives null for any other, and the tap would then do nothing.
  p.userdata = record;
  p.cb = [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any& data) {
    auto self = std::static_pointer_cast<uiSelectWk>(weak.lock());
    const auto* rec = std::any_cast<std::shared_ptr<mGuanka>>(&data);
    if (self && rec) self->onClick(*rec);
  };
  auto card = qv::ui::newButton(p);
  card->setName(ename);
  const engine::Size cs = card->getContentSize();
  auto name = cardLabel(record->conf ? record->conf->cnName() : "", 60, 3);
  name->setName("lblName");
  qv::ui::addToRelAp(name, card.get(), kvq::AP_CC, kvq::AP_BC);
  if (contest_.kind == mContest::Kind::WkSkill) {
    auto halo = qv::ui::newSprite("guangyun");
    halo->setName("guangyun");
    halo->setScale(0.8f);
    qv::ui::addToCenter(halo, card.get());
    // Puts the halo under the name label, though it was added after it.
    halo->setLocalZOrder(-1);
    if (auto flies = qv::ui::newParticle("YingHuoChong_1")) {
      flies->setName("fireflies");
      qv::ui::addToCenter(flies, card.get());
    }
    // One candle 35 in from each side: on a card 300 wide they stand at x 35 and 265. A particle
    // that can't be made is left out and the card still works.
    for (float x : {35.f, cs.width - 35.f}) {
      if (auto candle = qv::ui::newParticle("Candle")) {
        candle->setName("candle");
        qv::ui::addTo(candle, card.get(), kvq::AP_CC, {x, 107});
      }
    }
  }
  return card;
}

engine::Node::Ptr uiSelectWk::_createLockedUI(const std::shared_ptr<mGuanka>& record) {
  auto picture = qv::ui::newSpriteFrame("wkSelect/zhousai_weijiesuo");
  // Falls back to a single image of the same name when the sheet has no such frame.
  engine::Node::Ptr face = picture ? engine::Node::Ptr(picture) : qv::ui::newSprite("wkSelect/zhousai_weijiesuo");
  const engine::Size cs = face->getContentSize();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The button is a touch area of the picture's size with the picture as its child, so the whole
  // card takes the tap.
  auto button = qv::ui::newButtonForSize(
      cs,
      [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any& data) {
        auto self = std::static_pointer_cast<uiSelectWk>(weak.lock());
        const auto* rec = std::any_cast<std::shared_ptr<mGuanka>>(&data);
        if (self && rec) self->onClick(*rec);
      },
      record);
  button->setName("locked");
  face->setName("sprLocked");
  qv::ui::addToCenter(face, button.get());
  auto lock = qv::ui::newSprite("weijiesuo");
  lock->setName("weijiesuo");
  qv::ui::addToRelAp(lock, button.get(), kvq::AP_TC, kvq::AP_TC, {0, -66});
  return button;
}

// The lock is tested at the tap and not taken from the card's look, so a record unlocked in place
// since the build opens from its locked card. A null record is ignored, and one without a conf
// leaves the name in the toast empty.
void uiSelectWk::onClick(const std::shared_ptr<mGuanka>& record) {
  if (!record) return;
  if (!record->unlocked) {
    Toast::makeText(fmt::sprintf("请先解锁%s", record->conf ? record->conf->cnName() : std::string()));
    return;
  }
  if (cb_) cb_(record);
}

void uiSelectWk::showHelp() {
  auto help = uiGameHelp::create(_getGameConfigHelpKey());
  help->show();
}

void uiSelectWk::showGameHelpForFirstTime() {
  const std::string key = mContest::firstTimeHelpKey(contest_);
  // A key that was never stored reads as false, which marks the first opening. It is set before
  // the help is shown, so later openings skip the help however this one is closed.
  if (GlobalSwitch::get<bool>(key, false)) return;
  GlobalSwitch::set(key, true);
  showHelp();
}

void uiSelectWk::onQuit() {
  // Holds the panel through the quit callback, since leave() still needs it afterwards.
  auto keep = getPtr();
  if (cbOnQuit_) cbOnQuit_();
  chooserFrame::leave(*this);
}
