/*
 * Builds the scrolling card list of one mode and lets the player hear a card's voice or claim its
 * reward. afterCreate reads the options and loads the level row and card rows once;
 * onEnterTransitionDidFinish then adds the title and calls buildMain, which replaces everything
 * under holder_ and runs again after a cloud download. The table pulls its rows through cellAt,
 * which asks for each card's state afresh, so reloading the table is enough to show a change. A
 * claim goes out through Request, and its answer refreshes the table and the bar in place.
 */
#include "app/views/scenes/meta/sIllustrated.h"

#include <cmath>

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/mUserStat.h"
#include "app/model/rules/busfunc.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/controls/uiProgressIllustrated.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"

QV_REGISTER_VIEW(sIllustrated)

namespace {

// Gives an empty name when the item has no row, so a reward of 5 would then be shown as "x5".
std::string rewardName(const IllustratedConf& row) {
  auto reward = busfunc::getItemConfByItemid(row.rewardItemId());
  return reward ? reward->text("name") : std::string();
}

// Needs both an item and a positive amount. A card failing either test shows its name and
// description in textOf, and onClaim announces nothing for it.
bool hasReward(const IllustratedConf& row) { return row.rewardItemId() > 0 && row.num() > 0; }

}  // namespace

std::shared_ptr<sIllustrated> sIllustrated::create(int mode) {
  // The mode travels as an option because afterCreate reads it from there. The overlay flag is set
  // here; without it afterCreate falls back to false and onBack enters the main scene.
  auto list = QVView::create<sIllustrated>(nullptr, std::string("sIllustrated"),
                                           nlohmann::json{{"mode", mode}, {"overlay", true}});
  list->setName("sIllustrated");
  return list;
}

void sIllustrated::afterCreate() {
  BaseScene::afterCreate();
  if (initOptions_ && initOptions_->is_object()) {
    auto it = initOptions_->find("mode");
    if (it != initOptions_->end() && it->is_number_integer()) mode_ = it->get<int>();
    overlay_ = initOptions_->value("overlay", false);
  }
  // conf_ may stay null for an unknown mode. The title and the page statistic then use an empty
  // name and playVoice returns at once, so new uses need the same check.
  conf_ = jxUtils::guankaConf(mode_);
  if (!conf_) qv::log::warn("sIllustrated - no level row for the mode", mode_);
  rows_ = jxUtils::illustrationConfs(mode_);
  setContentSize(engine::Director::getInstance()->getVisibleSize());
  addComponent(pluginUM::kName);
  if (auto* um = component<pluginUM>())
    um->umRecordPageClicks(fmt::format("Illustration_{}", conf_ ? conf_->ename() : ""));
}

void sIllustrated::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  // The mode's sprite sheets are added before buildMain, because portraitOf asks for its pictures
  // with plist set as soon as the table loads its rows.
  if (auto* rules = GameConf::lookup(mode_); rules && rules->spsheetpath)
    for (const auto& sheet : rules->spsheetpath()) qv::ui::addSpriteFrames(sheet);
  // The title hangs on the scene and not on holder_, so it survives a rebuild. The lookup by name
  // prevents a second title if this method runs again.
  if (!getChildByName("title")) {
    auto title = qv::ui::newLayer(getContentSize());
    title->setName("title");
    qv::ui::addToCenter(title, this);
    rankViewKit::addBoardTitle(title.get(), conf_ ? conf_->cnName() : "", 100);
  }
  // The listener holds a weak pointer, so it neither keeps the scene alive nor calls into one
  // already destroyed.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  addListener(kvq::EVT_DOWNLOAD_SYNC_DONE, [weak](const qv::QvEvent&) {
    if (auto self = std::dynamic_pointer_cast<sIllustrated>(weak.lock())) self->buildMain();
  });
  buildMain();
}

void sIllustrated::onExit() {
  if (!quitAnnounced_) {
    // Set before dispatching, so a handler that makes the scene exit again cannot cause a second
    // announcement. The flag is never reset, which means one announcement per scene object.
    quitAnnounced_ = true;
    uifunc::dispatchEvent(kvq::EVT_QUIT_SILLUSTRATED_UI);
  }
  BaseScene::onExit();
}

void sIllustrated::buildMain() {
  // The old table and bar hang under the old holder_. bar_ is a raw pointer that does not keep its
  // node alive, so it is cleared together with the holder. rows_ is kept, since only the states of
  // the cards are read again.
  if (holder_) holder_->removeFromParent();
  table_.reset();
  bar_ = nullptr;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  holder_ = qv::ui::newLayer(visible);
  holder_->setName("holder");
  qv::ui::addToCenter(holder_, this);
  // Goes in ahead of the bar, the table and the back button so that it lies beneath them. It is
  // given no callback.
  auto swallow = qv::ui::newFSButton();
  swallow->setName("swallow");
  qv::ui::addTo(swallow, holder_.get());

  auto bar = uiProgressIllustrated::create(653);
  bar->setName("progress");
  bar_ = bar.get();
  qv::ui::addToRelAp(bar, holder_.get(), kvq::AP_TC, engine::Vec2{0.5f, 0.85f});
  updateProgress();

  engine::ui::TableViewSource source;
  source.numberOfCells = [this](engine::ui::TableView*) { return static_cast<long>(rows_.size()); };
  // visible is captured by value because the table calls this long after buildMain has returned.
  source.cellSize = [visible](engine::ui::TableView*, long) { return engine::Size{visible.width, kRowHeight}; };
  source.cellAtIndex = [this](engine::ui::TableView* t, long idx) { return cellAt(t, idx); };
  table_ = engine::ui::TableView::create(std::move(source), {visible.width, visible.height * 0.7f});
  table_->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
  table_->setVerticalFillOrder(engine::ui::TableView::FillOrder::TOP_DOWN);
  table_->setName("tblCards");
  qv::ui::addToRelAp(table_, holder_.get(), kvq::AP_CC, engine::Vec2{0.5f, 0.44f});
  table_->reloadData();

  auto back = rankViewKit::backButton([this] { onBack(); });
  qv::ui::addToRelAp(back, holder_.get(), kvq::AP_BL, kvq::AP_BL, {30, 30});
  auto leaf = qv::ui::newParticle("leaf");
  leaf->setName("leaf");
  qv::ui::addToRelAp(leaf, holder_.get(), kvq::AP_TC, kvq::AP_TC);
}

void sIllustrated::updateProgress() {
  if (!bar_) return;
  const auto [unlocked, total] = jxUtils::unlockedIllustratedProgress(mode_);
  // The check on total avoids a division by zero for a mode without cards. With 12 of 48 unlocked
  // the bar goes to 12 * 100.0 / 48 = 25.
  bar_->setPercentage(total > 0 ? unlocked * 100.0 / total : 0, true);
  // The numbers are part of the markup, so the text is built anew each time. The old one is found
  // by name and removed, or the two would overlap after a claim.
  if (auto* old = bar_->getChildByName("lblProgress")) old->removeFromParent();
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_YUES;
  style.fontSize = 30;
  style.lineSpacing = 5;
  auto text =
      engine::ui::RichText::create(fmt::format("<div fontcolor=#68402a>收集进度:</div><div fontcolor=#008785>{}</div>"
                                               "<div fontcolor=#68402a>/{}</div>",
                                               unlocked, total),
                                   style);
  text->setName("lblProgress");
  qv::ui::addToCenter(text, bar_, {0, -5});
}

engine::ui::TableViewCellPtr sIllustrated::cellAt(engine::ui::TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = engine::ui::TableViewCell::create();
  // A dequeued cell still carries the row it showed before, so its children go before anything is
  // added. An index out of range gives back this emptied cell.
  cell->removeAllChildren();
  cell->setContentSize({table->getContentSize().width, kRowHeight});
  if (idx < 0 || static_cast<std::size_t>(idx) >= rows_.size()) return cell;
  const auto& row = *rows_[static_cast<std::size_t>(idx)];
  // The last three digits of the id are the card's number within its mode: an id ending in 007
  // gives 7, which picks both the portrait and the voice.
  const int index = static_cast<int>(row.id() % 1000);
  const std::string state = jxUtils::getIllustrationState(row.id());
  const bool locked = state == jxUtils::ILLUSTRATION_LOCKED;

  auto portraitBox = portraitOf(index, locked);
  auto wideBox = qv::ui::newScale9Sprite("levelui/duichengezi", {450, 200});
  wideBox->setName("wideBox");
  auto group = textOf(row, state, locked);
  group->setName("group");
  qv::ui::addToRelAp(group, wideBox.get(), kvq::AP_CL, kvq::AP_CL, {10, 0});
  // Only the last row gets the badge: with 11 rows that is idx 10. It therefore depends on the
  // order in which illustrationConfs returns the cards.
  if (static_cast<std::size_t>(idx) + 1 == rows_.size()) {
    auto badge = qv::ui::newSprite("rank/tujian_zuigao");
    badge->setName("badge");
    qv::ui::addToRelAp(badge, wideBox.get(), kvq::AP_CR, kvq::AP_CR);
  }
  auto pair = QVLayout::createWithItems({portraitBox, wideBox}, QVLayout::VerCen, 3);
  pair->setName("row");
  qv::ui::addToCenter(pair, cell.get());
  return cell;
}

engine::Node::Ptr sIllustrated::portraitOf(int index, bool locked) {
  auto portraitBox = qv::ui::newScale9Sprite("levelui/duichengezi", {200, 200});
  portraitBox->setName("portraitBox");
  if (locked) {
    auto lock = qv::ui::newSprite("weijiesuo");
    lock->setName("lock");
    qv::ui::addToRelAp(lock, portraitBox.get(), kvq::AP_TC, kvq::AP_TC, {0, -8});
  } else {
    qv::ui::ButtonParams bp;
    // The picture is named by mode and card number, so card 7 of mode 3 is "3/7".
    bp.normal = fmt::format("{}/{}", mode_, index);
    bp.plist = true;
    bp.cb = [this, index](auto*, auto, const std::any&) { playVoice(index); };
    auto portrait = qv::ui::newButton(bp);
    portrait->setName("portrait");
    qv::ui::addToCenter(portrait, portraitBox.get());
  }
  return portraitBox;
}

engine::Node::Ptr sIllustrated::textOf(const IllustratedConf& row, const std::string& state, bool locked) {
  engine::Node::Ptr group;
  // A locked card with a reward also comes here and shows a disabled button. Name and description
  // appear for claimed cards and for cards without a reward, even locked ones.
  if (hasReward(row) && state != jxUtils::ILLUSTRATION_CLAIMED) {
    auto reward = rankViewKit::label(fmt::format("{}x{}", rewardName(row), row.num()), 25, rankViewKit::kBrown, 0,
                                     kvq::FONT_YUES);
    reward->setName("lblReward");
    // The id is copied because the click comes after this call, when the reference to the row
    // should no longer be relied on.
    const long long id = row.id();
    auto claim = uifunc::btnBlue("领取", [this, id](auto*, auto, const std::any&) { onClaim(id); });
    claim->setName("btnClaim");
    if (locked) {
      // The button stays visible but cannot be clicked, so onClaim is not reached from this row
      // until a reload builds it unlocked.
      claim->setEnabled(false);
      uifunc::graybtn(claim.get());
    }
    group = QVLayout::createWithItems({claim, reward}, QVLayout::HorLft, 10);
  } else {
    auto name = rankViewKit::label(row.name(), 45, rankViewKit::kBrown, 3, kvq::FONT_HANJ);
    name->setName("lblName");
    auto desc = rankViewKit::label(row.desc(), 20, rankViewKit::kBlack, 0, kvq::FONT_YUES);
    desc->setName("lblDesc");
    group = QVLayout::createWithItems({desc, name}, QVLayout::HorLft, 10);
  }
  return group;
}

void sIllustrated::playVoice(int index) {
  if (!conf_) return;
  // Voices are named by a power of two: card 5 gives 1 << 5, so "32". The shift is done in long
  // long because an int would overflow from 31 on, and an index above 40 uses the name of 40.
  const std::string file = jxUtils::effect(*conf_, std::to_string(1LL << std::clamp(index, 0, 40)));
  if (!engine::FileUtils::getInstance()->isFileExist(file)) {
    Toast::makeText(kSilentToast);
    return;
  }
  // Stops the voice still playing, so quick taps on several portraits do not sound over each
  // other.
  AudioHelper::stopAllEffects();
  AudioHelper::playEffect(file);
}

// Everything after the request happens in its answer, which may find the scene gone; then nothing
// is shown or counted here. The reload makes cellAt read the new state, turning the claim button
// into name and description.
void sIllustrated::onClaim(long long cardId) {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  Request::claimIllustratedReward(cardId, [weak, cardId](const Request::Response&) {
    auto self = std::dynamic_pointer_cast<sIllustrated>(weak.lock());
    if (!self) return;
    if (self->table_) self->table_->reloadData();
    // The card id is itself looked up as an item id. The cast gives null when there is no such row
    // or it is of another kind, and the announcement is then skipped.
    auto row = std::dynamic_pointer_cast<const IllustratedConf>(busfunc::getItemConfByItemid(cardId));
    if (row && hasReward(*row)) {
      Toast::makeText(fmt::format("获得{}x{}", rewardName(*row), row->num()));
      // Only gold is reported to the statistics, once as a bonus and once for this mode. Other
      // rewards end with the toast.
      if (row->rewardItemId() == kvq::ITEMID_GOLD) {
        umeng::bonusCoin(row->num(), umeng::BONUS_ILLUSTRATED);
        mUserStat::statGoldForGamemode(self->mode_, row->num());
      }
    }
    self->updateProgress();
  });
}

void sIllustrated::onBack() {
  if (!overlay_) {
    enterMainScene(getApp(), "sIllustrated");
    return;
  }
  // Must stay the last statement: the parent may hold the last reference, so the scene can be
  // destroyed by this call.
  if (getParent()) removeFromParent();
}
