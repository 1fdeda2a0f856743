/*
 * Fills a scrolling list with one cell per leaderboard entry and lets each cell move from loading
 * to ready or error on its own. afterCreate settles the game type and entries and drops the cached
 * boards; the finished transition then lays out the title, help button and holder, and rebuild
 * fills the holder. The table calls cellAt, which reads the board and passes its record to
 * drawCell, and a loading cell listens for its board's event and is redrawn from the event's
 * record. A login runs only rebuild, so entries_ and the records fetched so far are kept.
 */
#include "app/views/scenes/meta/sRankSummary.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mRankData.h"
#include "app/model/screens/mRankSummary.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/layers/uiRankDetail.h"
#include "app/views/plugins/pluginEvent.h"
#include "app/views/plugins/pluginRankQuenlo.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"

namespace {

// A list cell that can carry its own listener on the board's event; the
// listener ends when the cell leaves the list.
class RankSummaryCell : public engine::ui::TableViewCell, public GameObject {
 public:
  // The event component is added at construction, so cellAt finds it on new and recycled cells
  // alike.
  RankSummaryCell() { addComponent(pluginEvent::kName); }
};

// Grey marks a board that can't show a rank, so drawCell asks for it in both the loading and the
// error state.
engine::Node::Ptr icon(const RankSummaryEntry& entry, bool grey) {
  auto sprite = qv::ui::newSprite("rank/" + entry.icon);
  sprite->setName("sprIcon");
  if (grey) uifunc::gray(sprite.get());
  return sprite;
}

// Pins the name's top centre 4 units below the icon's bottom centre, so the name follows the
// icon's size. The icon must already be placed in the cell.
void addNameUnder(engine::Node* cell, const engine::Node* iconNode, const RankSummaryEntry& entry) {
  auto name = rankViewKit::label(entry.name, 60, rankViewKit::kBlack, 3, kvq::FONT_YUES);
  name->setName("lblName");
  qv::ui::addToRelNode(name, cell, kvq::AP_TC, iconNode, kvq::AP_BC, {0, -4});
}

}  // namespace

QV_REGISTER_VIEW(sRankSummary)

sRankSummary::sRankSummary() {
  defineClassMember("_onUserLogin", this, &sRankSummary::_onUserLogin);
  // Reads holder_ at call time, so it gives null before the first transition has finished and the
  // current holder afterwards. The std::any holds a plain engine::Node*, and a caller has to cast
  // to exactly that type.
  defineClassMember("btnHoldon", qv::Method([this](qv::MethodArgs&) -> std::any { return btnHoldon(); }));
}

void sRankSummary::afterCreate() {
  BaseScene::afterCreate();
  // Missing options, options that aren't an object or a gameType that isn't a string leave
  // gameType_ as it was, and the entries are then looked up for that value.
  if (initOptions_ && initOptions_->is_object()) {
    const auto it = initOptions_->find("gameType");
    if (it != initOptions_->end() && it->is_string()) gameType_ = it->get<std::string>();
  }
  entries_ = mRankSummary::entriesForGameType(gameType_);
  // Has to come before the first readBoard, and stays out of rebuild so that a login doesn't throw
  // away boards already fetched.
  mRankData::getInstance().clearAll();
  addComponent(pluginRankQuenlo::kName);
}

void sRankSummary::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // Set before any child is added, because the help button below is placed by fractions of this
  // size.
  setContentSize(visible);

  // Title and the thin line down the middle, from the bottom to under the sprite.
  if (auto* old = getChildByName("title")) old->removeFromParent();
  // The transition can finish again when the scene is shown again, so the old title, help button
  // and holder are each removed before a new one is added; otherwise they would stack up.
  auto title = qv::ui::newLayer(visible);
  title->setName("title");
  qv::ui::addToCenter(title, this);
  rankViewKit::addBoardTitle(title.get(), jxUtils::getRankNameForGameType(gameType_).value_or(""), 100);
  // The line stops under the title that hangs under the roof.
  const auto* label = title->getChildByName("lblTitle");
  const float top =
      label ? label->getPositionY() - label->getContentSize().height * label->getScaleY() - 6 : visible.height - 120;
  auto line = qv::ui::newLayerColor({2, top}, engine::Color4B{0x68, 0x40, 0x2A, 102});
  line->setName("line");
  qv::ui::addToRelAp(line, title.get(), kvq::AP_BC, kvq::AP_BC);

  // Help button: its top-right corner at 86 % of the width and 93 % of the height.
  if (auto* old = getChildByName("btnHelp")) old->removeFromParent();
  qv::ui::ButtonParams hp;
  hp.normal = "jiangliguize";
  hp.cb = [this](auto*, auto, const std::any&) { onHelp(); };
  auto help = qv::ui::newButton(hp);
  help->setName("btnHelp");
  auto caption = rankViewKit::label("玩法", 35, rankViewKit::kBlack, 3);
  qv::ui::addToRelAp(caption, help.get(), kvq::AP_TC, kvq::AP_BC);
  qv::ui::addToRelAp(help, this, kvq::AP_TR, engine::Vec2{0.86f, 0.93f});

  if (holder_) holder_->removeFromParent();
  holder_ = qv::ui::newLayer(visible);
  holder_->setName("holder");
  qv::ui::addToCenter(holder_, this);
  rebuild();
}

void sRankSummary::_onUserLogin() { rebuild(); }

void sRankSummary::rebuild() {
  // A login can arrive before the transition has built the holder. Nothing is lost by leaving
  // then, since the transition calls rebuild itself.
  if (!holder_) return;
  holder_->removeAllChildren();
  // list_ shares ownership of the table, so emptying the holder alone would keep the old table
  // alive until the new one is assigned.
  list_.reset();
  auto back = rankViewKit::backButton([this] { onBack(); });
  qv::ui::addToRelAp(back, holder_.get(), kvq::AP_BL, kvq::AP_BL, {80, 80});
  back->setLocalZOrder(10);  // over the list's rows that scroll under it
  if (auto* panel = component<pluginRankQuenlo>()) panel->pSetupQuenloRankSummary();

  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // On a 1080 x 1920 view this is 980 * 0.9 = 882 wide and 1820 * 0.8 = 1456 high, room for nearly
  // five rows of 300.
  const engine::Size listSize{(visible.width - 100) * 0.9f, (visible.height - 100) * 0.8f};
  list_ = rankViewKit::verticalList(
      "tblSummary", listSize, kCellHeight, [this] { return static_cast<long>(entries_.size()); },
      [this](engine::ui::TableView* t, long idx) { return cellAt(t, idx); }, [this](long idx) { onCellTouched(idx); });
  // Rows end at the list's edge, not over the sign-in line and the back
  // button below it (a box clip, no stencil).
  list_->setClippingEnabled(true);
  qv::ui::addToRelAp(list_, holder_.get(), kvq::AP_CC, engine::Vec2{0.5f, 0.49f});
  list_->reloadData();
}

engine::ui::TableViewCellPtr sRankSummary::cellAt(engine::ui::TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = std::make_shared<RankSummaryCell>();
  cell->setContentSize({table->getContentSize().width, kCellHeight});
  // An index out of range still yields a cell of the right size, not null.
  if (idx < 0 || static_cast<std::size_t>(idx) >= entries_.size()) return cell;
  // A copy, because the listener below keeps the entry for a later redraw.
  const RankSummaryEntry entry = entries_[static_cast<std::size_t>(idx)];
  auto [record, eventName] = mRankSummary::readBoard(entry.rankId);
  drawCell(cell.get(), entry, record);
  // Only a loading cell needs the event; ready and error records are final for this drawing.
  if (mRankSummary::cellKind(record) == mRankSummary::CellKind::Loading) {
    auto* host = dynamic_cast<GameObject*>(cell.get());
    auto* events = host ? host->component<pluginEvent>() : nullptr;
    engine::ui::TableViewCell* raw = cell.get();
    if (events) {
      // The listener lives only while the cell is in the list, so raw stays valid.
      events->registerEvent(&mRankData::getInstance(), eventName, [this, raw, entry](const qv::QvEvent& e) {
        // A negative index means the cell no longer shows a row, so the result isn't drawn here.
        // When the row comes back, cellAt reads the board again.
        if (raw->getIdx() < 0) return;
        drawCell(raw, entry, e.json());
      });
    }
  }
  return cell;
}

void sRankSummary::drawCell(engine::ui::TableViewCell* cell, const RankSummaryEntry& entry,
                            const nlohmann::json& record) {
  // Starts from an empty cell, since it may be a recycled one with another row's nodes or a
  // loading one whose ring must go.
  cell->removeAllChildren();
  const engine::Size size = cell->getContentSize();
  const mRankSummary::CellKind kind = mRankSummary::cellKind(record);
  cell->setName(kind == mRankSummary::CellKind::Loading ? "cellLoading"
                : kind == mRankSummary::CellKind::Error ? "cellError"
                                                        : "cellReady");
  auto iconNode = icon(entry, kind != mRankSummary::CellKind::Ready);
  qv::ui::addToCenter(iconNode, cell, {0, 20});
  addNameUnder(cell, iconNode.get(), entry);

  if (kind == mRankSummary::CellKind::Loading) {
    auto ring = qv::ui::newSprite("rank/jiazaihuan");
    ring->setName("sprRing");
    qv::ui::addToRelNode(ring, cell, kvq::AP_CC, iconNode.get(), kvq::AP_CC);
    // One full turn every 2 seconds until the next drawCell removes the ring.
    ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.f, 360.f)));
    return;
  }
  // An error cell keeps its grey icon and unlocks nothing, but a touch still opens the detail, as
  // onCellTouched turns away only loading boards.
  if (kind == mRankSummary::CellKind::Error) {
    auto msg = rankViewKit::label(mRankSummary::errorText(record), 27, rankViewKit::kBrown);
    msg->setName("lblError");
    qv::ui::addToRelAp(msg, cell, kvq::AP_BC, kvq::AP_BC);
    return;
  }

  // Ready: the ribbon on the left edge with the rank, the score at a third.
  const mRankSummary::ReadyTexts texts = mRankSummary::readyTexts(record, CurUser && CurUser->isLoggedIn());
  // The ribbon comes in from the list's left edge and stops short of the
  // name plate; its text stands in the middle of the part that shows.
  const engine::Vec2 ribbonAt{24.f, size.height * 0.65f};
  // The ribbon is 250 wide and centred at x 24, so its right edge is at 24 + 125 = 149. The part
  // inside the cell runs from 0 to 149, and its middle is 74.5.
  const engine::Vec2 rankAt{(ribbonAt.x + 125.f) / 2, ribbonAt.y};
  // The same plate is laid twice on one centre, the second flipped by a negative x scale, so the
  // ribbon looks alike on both sides.
  for (bool mirrored : {false, true}) {
    auto plate = qv::ui::newScale9Sprite("rank/yuanjiao", {250, 54});
    plate->setName("sprRibbon");
    if (mirrored) plate->setScaleX(-1.f);
    qv::ui::addTo(plate, cell, kvq::AP_CC, ribbonAt);
  }
  auto rank = rankViewKit::label(texts.rankText, 27, rankViewKit::kBrown);
  rank->setName("lblRank");
  qv::ui::addTo(rank, cell, kvq::AP_CC, rankAt);
  auto score = rankViewKit::label(texts.scoreText, 27, rankViewKit::kBrown);
  score->setName("lblScore");
  // Anchored by its right edge at a third of the width, so a longer score grows to the left, away
  // from the icon. In a cell 300 high it stands at y 105, and the no-reward text at 147.
  qv::ui::addTo(score, cell, kvq::AP_CR, {size.width * 0.33f, size.height * 0.35f});
  if (mRankSummary::showsNoReward(entry.gamemode)) {
    auto none = rankViewKit::label("无奖励", 27, rankViewKit::kBrown);
    none->setName("lblNoReward");
    qv::ui::addTo(none, cell, kvq::AP_CR, {size.width * 0.33f, size.height * 0.35f + 42});
  }
  // Reached on every drawing of a ready cell, also after scrolling or a login, so unlocks_ has to
  // hold back the repeats.
  if (texts.ranked) unlocks_.unlockFor(entry);
}

void sRankSummary::onCellTouched(long idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= entries_.size()) return;
  const RankSummaryEntry& entry = entries_[static_cast<std::size_t>(idx)];
  // The board is read again instead of trusting the cell's look, so the touch is judged by the
  // record's current state.
  auto [record, eventName] = mRankSummary::readBoard(entry.rankId);
  if (mRankSummary::cellKind(record) == mRankSummary::CellKind::Loading) return;
  auto detail = uiRankDetail::create(gameType_, entry.gamemode);
  detail->setName("uiRankDetail");
  // Added to the scene and not to holder_, so a rebuild after a login leaves an open detail in
  // place.
  qv::ui::addToCenter(detail, this);
}

void sRankSummary::onHelp() {
  std::optional<std::string> key = jxUtils::getRankHelpKey(gameType_);
  // A game type without a help key makes the button do nothing.
  if (!key) return;
  if (!getApp() || !views::isRegistered("uiGameHelp")) {
    qv::log::warn("sRankSummary - no game help dialog to open", *key);
    return;
  }
  auto help = getApp()->createView("uiGameHelp", nlohmann::json{{"gamemode", *key}});
  qv::ui::addToCenter(help, this);
}

void sRankSummary::onBack() { enterMainScene(getApp(), "sRankSummary"); }
