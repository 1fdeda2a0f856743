/*
 * Shows one leaderboard and keeps its display in step with a record that may arrive late. The
 * constructor resolves the board, and the nodes are built when the enter transition has finished.
 * With a report callback the view first waits for the report's notification; otherwise redraw()
 * reads the record at once. redraw() is the centre: it clears the holder, reads the state and
 * shows a status, the empty text or the table. Events, a login and the report notification all
 * lead back to it, and a timer turns a wait without answer into a failure.
 */
#include "app/views/layers/uiRankDetail.h"

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mRankData.h"
#include "app/model/screens/mRankSummary.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/plugins/pluginEvent.h"
#include "app/views/plugins/pluginRankQuenlo.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {

constexpr float kRowHeight = 60.f;
constexpr float kMargin = 50.f;

}  // namespace

std::shared_ptr<uiRankDetail> uiRankDetail::create(const std::string& gameType, int gamemode,
                                                   std::function<void()> fnReportScore) {
  return QVView::make<uiRankDetail>(gameType, gamemode, std::move(fnReportScore));
}

uiRankDetail::uiRankDetail(std::string gameType, int gamemode, std::function<void()> fnReportScore)
    : gameType_(std::move(gameType)), gamemode_(gamemode), fnReportScore_(std::move(fnReportScore)) {
  // Both methods are registered under a name so that they can be called by it, without knowing
  // this class.
  defineClassMember("_onUserLogin", this, &uiRankDetail::_onUserLogin);
  defineClassMember("btnHoldon", qv::Method([this](qv::MethodArgs&) -> std::any { return btnHoldon(); }));
  if (std::optional<mRankDetail::BoardIdentity> id = mRankDetail::boardIdentity(gameType_, gamemode_)) {
    boardName_ = id->name;
    rankId_ = id->rankId;
  } else {
    // Without an identity the board's name and id stay empty, and redraw() then shows the failed
    // text without reading a record.
    qv::log::error("uiRankDetail - no rank data row for the mode", gamemode_);
  }
  const engine::Size size = engine::Director::getInstance()->getVisibleSize();
  setContentSize(size);
  auto backdrop = uifunc::shallowFilledSprite(size);
  backdrop->setName("bg");
  qv::ui::addToCenter(backdrop, this);
}

void uiRankDetail::afterCreate() {
  QVView::afterCreate();
  // After creation, so that pluginEvent sees the node events the view routes.
  addComponent(components::Event::kName);
  addComponent(pluginRankQuenlo::kName);
  addComponent(pluginEvent::kName);
}

void uiRankDetail::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  const engine::Size size = getContentSize();
  // Added first, this handlerless button lies under the view's later nodes and takes touches that
  // would otherwise reach what is behind the view.
  qv::ui::addToCenter(qv::ui::newFSButton(), this);
  holder_ = qv::ui::newLayer(size);
  holder_->setName("holder");
  qv::ui::addToCenter(holder_, this);

  // Title: the board's name under the roof; the kind of board between two
  // clouds under them.
  auto title = qv::ui::newLayer(size);
  title->setName("title");
  qv::ui::addToCenter(title, this);
  rankViewKit::addBoardTitle(title.get(), boardName_, 60);  // leaves the kind row room above the board
  auto kind = rankViewKit::label(jxUtils::getRankNameForGameType(gameType_).value_or(""), 40, rankViewKit::kBrown, 3,
                                 kvq::FONT_YUES);
  kind->setName("lblKind");
  auto left = qv::ui::newSprite("xiangyun");
  auto right = qv::ui::newSprite("xiangyun");
  if (auto* s = dynamic_cast<engine::Sprite*>(right.get())) s->setFlippedX(true);
  auto kindRow = QVLayout::createWithItems({left, kind, right}, QVLayout::VerCen, 10);
  // Under the board's name, which hangs under the roof.
  if (const auto* name = title->getChildByName("lblTitle"))
    qv::ui::addToRelNode(kindRow, title.get(), kvq::AP_TC, name, kvq::AP_BC, {0, -6});
  else
    qv::ui::addToRelAp(kindRow, title.get(), kvq::AP_TC, kvq::AP_TC, {0, -130});

  auto back = rankViewKit::backButton([this] { onBack(); });
  qv::ui::addToRelAp(back, this, kvq::AP_BL, kvq::AP_BL, {80, 80});

  holder_->removeAllChildren();
  placeAccountPanel();
  if (fnReportScore_) {
    // An earlier registration is dropped first, so that entering again does not leave two
    // listeners calling redraw().
    removeReportListener();
    if (std::optional<std::string> key = jxUtils::getRankNotifyKey(gameType_)) {
      reportListener_ = uifunc::addListener(*key, [this](const qv::QvEvent&) {
        // The board's held data is cleared before the redraw, so that the read does not show the
        // standing from before the report.
        if (!rankId_.empty()) mRankData::getInstance().clear(rankId_);
        redraw();
      });
    }
    // The report is sent after a delay and after the listener is in place, so its notification
    // finds someone listening.
    scheduleOnce(
        [this](float) {
          if (fnReportScore_) fnReportScore_();
        },
        kReportDelay);
    showStatus(mRankDetail::kWaitingText, mRankDetail::State::Waiting);
    startWaitTimeout();
  } else {
    redraw();
  }
}

void uiRankDetail::onExit() {
  // The listener captures this view directly, so it must go when the view leaves the scene; the
  // timer has no use after that either.
  removeReportListener();
  stopWaitTimeout();
  QVView::onExit();
}

// A login can change which row counts as the player's own and what the account panel shows, so
// everything is drawn again.
void uiRankDetail::_onUserLogin() { redraw(); }

void uiRankDetail::removeReportListener() {
  if (reportListener_ != 0) uifunc::removeListener(reportListener_);
  // Zero stands for no listener, which makes repeated calls harmless.
  reportListener_ = 0;
}

void uiRankDetail::placeAccountPanel() {
  if (auto* panel = component<pluginRankQuenlo>()) panel->pSetupQuenloRankSummary();
}

void uiRankDetail::redraw() {
  if (!holder_) return;
  // A redraw settles the current wait; if the record is still pending, a new full timeout starts
  // below.
  stopWaitTimeout();
  holder_->removeAllChildren();
  // The holder was just emptied, so the account panel is set up again for whichever state follows.
  placeAccountPanel();
  if (rankId_.empty()) {
    // The mode has no board of this type: nothing to fetch.
    showStatus(mRankDetail::kFailedText, mRankDetail::State::Failed);
    return;
  }
  // One read gives both the record and the name of the event to wait for when the record has not
  // arrived.
  auto [record, eventName] = mRankSummary::readBoard(rankId_);
  const mRankDetail::State state = mRankDetail::stateOf(record);
  if (state == mRankDetail::State::Waiting) {
    showStatus(mRankDetail::kWaitingText, state);
    if (auto* events = component<pluginEvent>()) {
      // The event only triggers another redraw(), which reads the record again; the answer is not
      // taken from the event itself.
      events->registerEvent(&mRankData::getInstance(), eventName, [this](const qv::QvEvent&) { redraw(); });
    }
    startWaitTimeout();
    return;
  }
  // Reached only once the wait is over, so a pending record never replaces the one kept here.
  record_ = record;
  if (state == mRankDetail::State::Failed) {
    showStatus(mRankDetail::kFailedText, state);
  } else if (state == mRankDetail::State::Empty) {
    showEmpty();
  } else {
    showBoard(record);
  }
}

void uiRankDetail::showStatus(const char* text, mRankDetail::State state) {
  state_ = state;
  // Going from waiting to failed does not clear the holder, so the old label is removed by name to
  // keep the two texts from overlapping.
  if (auto* old = holder_->getChildByName("lblStatus")) old->removeFromParent();
  auto status = rankViewKit::column(text, 40, rankViewKit::kBrown, 3);
  status->setName("lblStatus");
  qv::ui::addToCenter(status, holder_.get());
}

void uiRankDetail::showEmpty() {
  state_ = mRankDetail::State::Empty;
  // Read right to left: the first line stands on the right.
  auto left = rankViewKit::column(mRankDetail::kEmptyLeft, 40, rankViewKit::kBrown, 3);
  auto right = rankViewKit::column(mRankDetail::kEmptyRight, 40, rankViewKit::kBrown, 3);
  auto pair = QVLayout::createWithItems({left, right}, QVLayout::VerTop, 15);
  pair->setName("ndEmpty");
  // The pair's top edge stands 20 below the centre of the holder, and the columns hang down from
  // there.
  qv::ui::addToRelAp(pair, holder_.get(), kvq::AP_TC, kvq::AP_CC, {0, -20});
}

void uiRankDetail::showBoard(const nlohmann::json& record) {
  state_ = mRankDetail::State::Shown;
  // Without a current user the id is empty. The rows are stored before the table is made, since
  // its callbacks read rows_.
  rows_ = mRankDetail::rows(record, CurUser ? CurUser->getUserId() : std::string());
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // Margins come off both sides before the share is taken: a visible size of 640 by 1136 gives a
  // list of 486 by 673.4.
  const engine::Size listSize{(visible.width - 2 * kMargin) * 0.9f, (visible.height - 2 * kMargin) * 0.65f};
  auto table = rankViewKit::verticalList(
      "tblRank", listSize, kRowHeight, [this] { return static_cast<long>(rows_.size()); },
      [this](engine::ui::TableView* t, long idx) { return rowCell(t, idx); });
  qv::ui::addToRelAp(table, holder_.get(), kvq::AP_TC, engine::Vec2{0.5f, 0.8f});
  table->reloadData();

  // Own score above own rank, the pair's lower edge 170 above the bottom.
  auto line = [](const std::string& caption, const std::string& value, const std::string& name) {
    auto v = rankViewKit::label(value, 25, rankViewKit::kRed);
    v->setName(name);
    return QVLayout::createWithItems({rankViewKit::label(caption, 25, rankViewKit::kBlack), v}, QVLayout::VerCen, 2);
  };
  auto block = QVLayout::createWithItems({line("我的排名:", mRankDetail::myRankText(record), "lblMyRank"),
                                          line("我的分数:", mRankDetail::myScoreText(record), "lblMyScore")},
                                         QVLayout::HorCen, 10);
  block->setName("ndMyRank");
  qv::ui::addToRelAp(block, holder_.get(), kvq::AP_BC, kvq::AP_BC, {0, 170});
}

engine::ui::TableViewCellPtr uiRankDetail::rowCell(engine::ui::TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = engine::ui::TableViewCell::create();
  // A dequeued cell still carries the labels of the row it showed before, so they are removed
  // before new ones are added.
  cell->removeAllChildren();
  const float w = table->getContentSize().width;
  cell->setContentSize({w, kRowHeight});
  // An index outside rows_ gives a blank cell of the normal size instead of reading past the end.
  if (idx < 0 || static_cast<std::size_t>(idx) >= rows_.size()) return cell;
  const mRankDetail::Row& row = rows_[static_cast<std::size_t>(idx)];
  const mRankDetail::RowTitle t = mRankDetail::rowTitle(row.rank);
  auto title = rankViewKit::label(t.text, t.size, t.color, t.outline ? 3 : 0);
  title->setName("lblRankTitle");
  qv::ui::addToRelAp(title, cell.get(), kvq::AP_CC, engine::Vec2{0.1f, 0.5f});
  // The player's own row is red, like the own rank and score under the table; the rank title keeps
  // the colour chosen by rowTitle().
  const unsigned color = row.own ? rankViewKit::kRed : rankViewKit::kBrown;
  auto nick = rankViewKit::label(row.nickname, 25, color);
  nick->setName("lblNickname");
  qv::ui::addToRelAp(nick, cell.get(), kvq::AP_CL, engine::Vec2{0.3f, 0.5f});
  auto score = rankViewKit::label(row.score, 25, color);
  score->setName("lblScore");
  qv::ui::addToRelAp(score, cell.get(), kvq::AP_CR, engine::Vec2{0.95f, 0.5f});
  return cell;
}

void uiRankDetail::startWaitTimeout() {
  // Stopping the earlier timer first means at most one timeout is pending, counted from the latest
  // wait.
  stopWaitTimeout();
  waitTimer_ = scheduleOnce(
      [this](float) {
        // The timer has fired, so its id is forgotten before anything else; otherwise a later
        // stopWaitTimeout() would unschedule an id no longer in use.
        waitTimer_ = 0;
        // Only a view still waiting turns to failed. The listeners stay registered, so a late
        // answer can still replace the failed text through redraw().
        if (state_ != mRankDetail::State::Waiting || !holder_) return;
        qv::log::warn("uiRankDetail - no answer in time, shown as failed", rankId_);
        showStatus(mRankDetail::kFailedText, mRankDetail::State::Failed);
      },
      kWaitTimeout);
}

void uiRankDetail::stopWaitTimeout() {
  if (waitTimer_ != 0) unschedule(waitTimer_);
  waitTimer_ = 0;
}

void uiRankDetail::onBack() {
  // A second tap must not send "quit" twice or remove the view again.
  if (closed_) return;
  closed_ = true;
  // The button that called us is our child: keep both alive until we return.
  auto keep = getPtr();
  // "quit" goes out before the removal, so its listeners run while the view is still in its
  // parent.
  if (auto* events = component<components::Event>()) events->dispatchEvent("quit");
  removeFromParent();
}
