/*
 * Builds a game-over dialog whose rank and gap lines follow InfoManager, above a row of items that
 * can be spent on the spot. afterCreate() looks up the level row and the player's record, which
 * the later steps read. Answers arrive as events and end in showRank() or showGap(), while
 * forceRefresh clears the cached values and asks again. Item taps and cancel lead to a callback,
 * to onQuit() or to both; onQuit() latches closing_, cancels the delayed jump timers and removes
 * the view.
 */
#include "app/views/layers/uiGameOverNm.h"

#include <fmt/format.h>

#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/InfoManager.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/busfunc.h"
#include "app/model/rules/gameOverTexts.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/controls/uiDaojuFake.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/plugins/pluginEvent.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/draw/JumpBy.h"
#include "engine/ui/RichText.h"

namespace {
constexpr const char* kBody = "#68402a";
constexpr const char* kGap = "#007266";

// The text goes into the markup unescaped, so it has to be plain text without tags.
std::string piece(const std::string& text, const char* color = kBody) {
  return fmt::format("<div fontcolor={}>{}</div>", color, text);
}
std::string rankMarkup(const std::string& rank) {
  return piece("如今我的后宫排名为第") + piece(rank, kGap) + piece("名");
}
std::string gapMarkup(const std::string& gap) { return piece("距前一名仅相差") + piece(gap, kGap) + piece("分"); }

std::shared_ptr<engine::ui::RichText> line(const std::string& markup) {
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 24;
  return engine::ui::RichText::create(markup, style);
}

// One jump of height 20 in two hops over 0.5 s, then 2 s still, forever.
engine::ActionPtr jumps() {
  return engine::RepeatForever::create(
      engine::Sequence::create({engine::JumpBy::create(0.5f, {0, 0}, 20, 2), engine::DelayTime::create(2.f)}));
}
}  // namespace

uiGameOverNm::uiGameOverNm(int gamemode, std::string gameType) : gamemode_(gamemode), gameType_(std::move(gameType)) {}

// onExit() cancels the timers too; this covers a dialog destroyed without having left a scene.
uiGameOverNm::~uiGameOverNm() { cancelTimers(); }

void uiGameOverNm::afterCreate() {
  uiGameOverDialog::afterCreate();
  addComponent(components::Event::kName);
  addComponent(pluginEvent::kName);
  row_ = jxUtils::guankaConf(gamemode_);
  // guanka_ stays null without a level row or a current user, and showGap() then works without a
  // current score.
  if (row_ && CurUser) guanka_ = CurUser->getGuankaByItemid(row_->id());
  // The dialog is still built without the row, but refreshRank() and refreshGap() return at once
  // and ask for nothing.
  if (!row_) qv::log::error("uiGameOverNm - no level row", gamemode_);
}

void uiGameOverNm::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  addBackdrop();
  buildPortrait();
  buildPanel();
  auto column = buildTextColumn();
  auto box = buildDaojuRow();
  auto buttons = buildButtons();

  // Spread from bottom to top over the panel.
  const float used = buttons->getContentSize().height + box->getContentSize().height + column->getContentSize().height;
  // A quarter of the free height goes between the blocks, and centring the stack leaves the same
  // above and below it. Blocks of 430 in all give (590 - 430) / 4 = 40: two gaps of 40 inside and
  // 40 at each end. Blocks taller than the panel get no gap instead of a negative one.
  const float space = std::max(0.f, (kHeight - used) / 4);
  auto stack = QVLayout::createWithItems({buttons, box, column}, QVLayout::HorCen, space);
  qv::ui::addToCenter(stack, panel_);

  // Listening starts before the first request, so an answer raised while the request is being made
  // is not missed.
  listenForRank();
  refreshRank(false);
  refreshGap(false);
}

void uiGameOverNm::buildPortrait() {
  // Only this game mode has a portrait above the panel.
  if (gamemode_ != kvq::GAMEMODE_DAVUDUZI) return;
  const engine::Size size = getContentSize();
  auto portrait = qv::ui::newSprite("levelui/davuduzi_datu");
  portrait->setName("portrait");
  // The panel is centred, so its top lies at half the sum of both heights. In a view 1136 high
  // that is (1136 + 590) / 2 = 863, which puts the portrait's lower edge at 773, 90 inside the
  // panel's area.
  const float panelTop = (size.height + kHeight) / 2;
  auto* p = qv::ui::addTo(portrait, this, kvq::AP_BC, {size.width / 2, panelTop - 90});
  qv::ui::addToRelNode(qv::ui::newSprite("levelui/davuduzi_name"), this, kvq::AP_TR, p, kvq::AP_TL);
}

void uiGameOverNm::buildPanel() {
  auto panel = uifunc::cliplayer9("levelui/tankuang", {kWidth, kHeight}, "shallow");
  panel->setName("panel");
  qv::ui::btnExtends(panel);
  panel_ = qv::ui::addToCenter(panel, this);
  qv::ui::addToRelAp(qv::ui::newSprite("levelui/xiaohuahua"), panel_, kvq::AP_CC, kvq::AP_TL);
  auto flower = qv::ui::newSprite("levelui/xiaohuahua");
  flower->setRotation(180);
  qv::ui::addToRelAp(flower, panel_, kvq::AP_CC, kvq::AP_BR);
}

// The text column (the layout stacks upwards: the first line is the lowest).
engine::Node::Ptr uiGameOverNm::buildTextColumn() {
  auto rank = line(rankMarkup(gameOverTexts::kWaiting));
  rank->setName("lblRank");
  // A plain pointer is enough for showRank() to rewrite the line later; the node itself is owned
  // by the layout it goes into.
  rankLine_ = rank.get();
  auto gap = line(gapMarkup(gameOverTexts::kWaiting));
  gap->setName("lblGap");
  gapLine_ = gap.get();
  std::vector<engine::Node::Ptr> lines = {
      line(piece("还望妹妹用它们助我一臂之力！")),
      line(piece("传言后宫有") + piece("独门道具", "#af3634") + piece("可助我逃出升天")),
      gap,
      rank,
      line(piece("啊，我已身陷困局，无路可走！")),
  };
  return QVLayout::createWithItems(lines, QVLayout::HorCen, 15);
}

// The item row: the items side by side, each jumping in its turn.
engine::Node::Ptr uiGameOverNm::buildDaojuRow() {
  auto box = qv::ui::newScale9Sprite("levelui/beijinglan", {476, 150});
  box->setName("daojuRow");
  const auto& ids = jxUtils::daojuItemIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    auto fake = QVView::make<uiDaojuFake>(ids[i]);
    fake->setName("daoju_" + std::to_string(ids[i]));
    // The count is read from the control at the moment of the tap, so it can differ from the one
    // at build time.
    fake->setOnClick([me = selfLocker(this)](int itemid, uiDaojuFake* b) {
      if (auto self = me()) self->onDaojuTapped(itemid, b->count());
    });
    // Centres each item in an equal share of the box: three items stand at 1/6, 1/2 and 5/6 of its
    // width, at half its height.
    qv::ui::addToRelAp(fake, box.get(), kvq::AP_CC,
                       engine::Vec2{(static_cast<float>(i) + 0.5f) / static_cast<float>(ids.size()), 0.5f});
    daojus_.push_back(fake.get());
    std::weak_ptr<engine::Node> weakFake = fake;
    // Item i starts after 0.5 * i seconds, just as long as one jump lasts. Three items thus jump
    // at 0, 0.5 and 1 s, and the first jumps again at 2.5 s. The handle is kept so that the start
    // can be cancelled, and the weak pointer covers an item that has gone by then.
    timers_.push_back(SCHEDULE_DELAY(
        [weakFake] {
          if (auto f = weakFake.lock()) f->runAction(jumps());
        },
        0.5f * static_cast<float>(i)));
  }
  return box;
}

engine::Node::Ptr uiGameOverNm::buildButtons() {
  auto me = selfLocker(this);
  auto replay = uifunc::btn2it(
      [me](auto*, auto, const std::any&) {
        if (auto self = me()) self->onReplayTapped();
      },
      {}, "levelui/icon_chongwan", "重玩");
  replay->setName("btnReplay");
  auto cancel = uifunc::btn2it(
      [me](auto*, auto, const std::any&) {
        if (auto self = me()) self->onCancelTapped();
      },
      {}, "levelui/wrong", "取消");
  cancel->setName("btnCancel");
  return QVLayout::createWithItems({replay, cancel}, QVLayout::VerCen, 40);
}

// Rank and gap, and their refetch on a score report of this game type.
void uiGameOverNm::listenForRank() {
  auto* plugin = component<pluginEvent>();
  if (!plugin) return;
  auto me = selfLocker(this);
  if (InfoManager::getInstance().events()) {
    plugin->registerEvent(&InfoManager::getInstance(), InfoManager::kRankUpdated, [me](const qv::QvEvent& e) {
      // A payload that is not a number is ignored and the line keeps its text.
      if (auto self = me(); self && e.json().is_number()) self->showRank(e.json().get<long long>());
    });
    plugin->registerEvent(&InfoManager::getInstance(), InfoManager::kPrevScoreFetched, [me](const qv::QvEvent& e) {
      if (auto self = me(); self && e.json().is_number()) self->showGap(e.json().get<double>());
    });
  }
  // A game type without a notify key gets no global listener; its lines still follow the
  // InfoManager events.
  if (auto key = jxUtils::getRankNotifyKey(gameType_)) {
    plugin->registerGlobal(*key, [me](const qv::QvEvent&) {
      // Goes through the dialog's own event instead of refreshing directly, so a report and a
      // forceRefresh raised from elsewhere take the same path.
      if (auto self = me())
        if (auto* events = self->component<components::Event>()) events->dispatchEvent(kForceRefresh);
    });
  }
  plugin->registerEvent(this, kForceRefresh, [me](const qv::QvEvent&) {
    if (auto self = me()) {
      self->refreshRank(true);
      self->refreshGap(true);
    }
  });
}

void uiGameOverNm::refreshRank(bool force) {
  if (!row_) return;
  // Dropping the cached rank first keeps the request below from being answered with the old value.
  if (force) InfoManager::getInstance().clearMyRank(*row_, gameType_);
  // Shows whatever is known at once; a later answer comes in through kRankUpdated and overwrites
  // it.
  showRank(InfoManager::getInstance().myRank(*row_, gameType_).first);
}

void uiGameOverNm::refreshGap(bool force) {
  if (!row_) return;
  if (force) InfoManager::getInstance().clearPrevScore(*row_, gameType_);
  showGap(static_cast<double>(InfoManager::getInstance().prevScoreForLeaderboard(*row_, gameType_).first));
}

void uiGameOverNm::showRank(long long rank) {
  if (rankLine_) rankLine_->setMarkup(rankMarkup(gameOverTexts::rankText(rank)));
}

void uiGameOverNm::showGap(double prevScore) {
  // Stays empty without a saved record or without a score for this game type, and gapText() has to
  // tell that apart from a score of 0.
  std::optional<long long> current;
  if (guanka_)
    if (auto score = guanka_->score(gameType_)) current = score->curscore;
  if (gapLine_) gapLine_->setMarkup(gapMarkup(gameOverTexts::gapText(prevScore, current)));
}

void uiGameOverNm::onDaojuTapped(int itemid, long long count) {
  if (closing_) return;
  auto row = std::dynamic_pointer_cast<const DaojuiosConf>(busfunc::getItemConfByItemid(itemid));
  // The tap is counted before the outcome is known, under the item's short name, or under its id
  // when it has no row.
  umeng::useDaojuTipOnGameOver(fmt::format("use_{}", row ? row->shortename() : std::to_string(itemid)));
  auto keep = getPtr();
  // The use callback runs while the dialog is still in the scene and only if the item has a row;
  // the dialog closes either way. With no copies left closing_ is not touched, so the other taps
  // keep working.
  if (count > 0) {
    if (onUse_ && row) onUse_(*row);
    onQuit();
  } else if (onRunout_) {
    onRunout_(itemid);
  }
}

void uiGameOverNm::onCancelTapped() {
  if (closing_) return;
  umeng::useDaojuTipOnGameOver("cancel");
  onQuit();
}

void uiGameOverNm::onQuit() {
  // Latched before the removal, so a tap that comes in while the view is going is ignored.
  closing_ = true;
  cancelTimers();
  if (getParent()) removeFromParent();
}

void uiGameOverNm::onExit() {
  cancelTimers();
  uiGameOverDialog::onExit();
}

void uiGameOverNm::cancelTimers() {
  // onQuit(), onExit() and the destructor can all come here in turn; clearing the list keeps a
  // handle from being cancelled twice.
  for (int handle : timers_) scheduler::unscheduleGlobal(handle);
  timers_.clear();
}
