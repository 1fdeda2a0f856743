/*
 * Builds a shop screen and runs it through events on its own event component. Choosing a tab
 * stores its index and sends an event, whose listener rebuilds the grid from the game-data rows.
 * Tapping a piece turns on its radio; the radio's watcher repaints the piece and sends its row on
 * to the detail, where the buy button stands. A successful purchase sends a refresh event that
 * repaints the pieces and the detail. The preview outlives these rebuilds, so a tab's earlier
 * choice can be brought back. Components, preview and nodes must exist before the first tab is
 * selected.
 */
#include "app/views/layers/uiHuanzhuangShop.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/components/GameObject.h"
#include "app/components/behavior/Event.h"
#include "app/configs/ConfRow.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/busfunc.h"
#include "app/net/Request.h"
#include "app/utilities/mRadioGroup.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/huanzhuangTabs.h"
#include "app/views/controls/nineSliceAt.h"
#include "app/views/controls/uiGold.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiCharacter.h"
#include "app/views/plugins/pluginRadio.h"
#include "app/views/plugins/pluginUM.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr unsigned kBrown = 0x68402a;
constexpr engine::Size kPlate{200, 60};

std::shared_ptr<engine::Label> label(const std::string& text, float size, unsigned color,
                                     std::optional<float> maxwidth = std::nullopt) {
  return qv::ui::newTTFLabel({.text = text,
                              .font = kvq::FONT_LANTY,
                              .size = size,
                              .color = qv::color::c4b(color),
                              .align = engine::TextHAlignment::Center,
                              .maxwidth = maxwidth});
}

// What a piece's face shows over its base and plate in its state; gives the
// plate's text (none when the plate shows the price).
std::string dressFace(mHuanzhuang::PieceState state, const uiHuanzhuangShop::Row& row, engine::Node* base,
                      engine::Node* plate) {
  switch (state) {
    case mHuanzhuang::PieceState::Owned: {
      if (!row->text("img").empty()) qv::ui::addToCenter(qv::ui::newSprite(row->text("img")), base);
      auto badge = qv::ui::newSprite("hz/ui/yiyou");
      badge->setName("badge");
      badge->setScale(0.4f);
      qv::ui::addToRelAp(badge, base, kvq::AP_TL, kvq::AP_TL);
      return "已拥有";
    }
    case mHuanzhuang::PieceState::Unlocked: {
      if (!row->text("img").empty()) qv::ui::addToCenter(qv::ui::newSprite(row->text("img")), base);
      auto price = label(std::to_string(row->integer("price")), 30, kBrown);
      price->setName("lblPrice");
      auto coin = qv::ui::newSprite("yuanbao");
      // Coin and price are centred as a pair: the coin's left edge goes half the joint width left
      // of the middle, the price's right edge half of it to the right. With a coin 30 wide and a
      // price 65 wide the joint width is 100, so the coin spans -50 to -20 and the price -15 to
      // 50, which leaves the gap of 5.
      const float width = coin->getContentSize().width + 5 + price->getContentSize().width;
      qv::ui::addToRelAp(coin, plate, kvq::AP_CL, engine::Vec2{0.5f, 0.5f}, {-width / 2, 0});
      qv::ui::addToRelAp(price, plate, kvq::AP_CR, engine::Vec2{0.5f, 0.5f}, {width / 2, 0});
      break;
    }
    case mHuanzhuang::PieceState::Locked: {
      const auto lines = mHuanzhuang::lines(row->text("unlockDesc"));
      float y = base->getContentSize().height - 10.f;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        auto line = label(lines[i], 21, kBrown, base->getContentSize().width - 10.f);
        line->setName("lblUnlock" + std::to_string(i + 1));
        qv::ui::addTo(line, base, kvq::AP_TC, {base->getContentSize().width / 2, y});
        y -= line->getContentSize().height + 5.f;
      }
      return "未解锁";
    }
  }
  // Reached from the Unlocked case, whose price already fills the plate; the empty text tells
  // drawPiece to add no label over it.
  return {};
}

}  // namespace

std::shared_ptr<uiHuanzhuangShop> uiHuanzhuangShop::create() { return QVView::make<uiHuanzhuangShop>(); }

uiHuanzhuangShop::~uiHuanzhuangShop() = default;

// Gives an empty string, and registers nothing, when the event component has not been added yet.
std::string uiHuanzhuangShop::addEventListener(const std::string& name, qv::QvListener handler) {
  auto* events = component<components::Event>();
  return events ? events->addEventListener(name, std::move(handler)) : std::string();
}

// The payload is the shared pointer itself, and listeners read it back as a Row; both sides have
// to keep to that one type.
void uiHuanzhuangShop::dispatch(const char* name, const Row& row) {
  if (auto* events = component<components::Event>()) events->dispatchEvent(name, row);
}

void uiHuanzhuangShop::afterCreate() {
  QVView::afterCreate();
  // The event component has to be in place before listenForSelection, because a listener added
  // without it is silently dropped and no tab would ever fill the grid.
  addComponent(components::Event::kName);
  addComponent(pluginUM::kName);
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  updateSize(visible);
  // Set before the first selectTab, since rebuildGrid asks the preview which piece was chosen on
  // the tab.
  preview_ = mHuanzhuang::Preview(mHuanzhuang::slotMap());
  buildBackdrop(visible);
  buildPanel();
  listenForSelection();
  selectTab(1);
}

void uiHuanzhuangShop::buildBackdrop(const engine::Size& visible) {
  // The dimmer closes the shop; the panel swallows its own touches. It is
  // dark enough that the home's own gold counter under the shop's fades out.
  auto dim = qv::ui::newLayerColor(visible, uifunc::kReadingVeil);
  dim->setName("dim");
  qv::ui::addToCenter(dim, this);
  // The callback holds the view through a locker and not by a bare pointer, so a touch that
  // arrives after the view is gone does nothing.
  auto closer = qv::ui::newButtonForSize(visible, [self = selfLocker(this)](auto*, auto, const std::any&) {
    if (auto me = self()) me->onClose();
  });
  closer->setName("btnClose");
  qv::ui::addToCenter(closer, dim.get());
}

// The panel with the gold counter over it, the detail frame, the tabs and the
// grid of the pieces.
void uiHuanzhuangShop::buildPanel() {
  auto panel = framedPanelAt("levelui/tankuang", {kPanelWidth, kPanelHeight}, "shallow");
  panel->setName("panel");
  qv::ui::btnExtends(panel);
  panel_ = qv::ui::addToRelAp(panel, this, kvq::AP_CC, engine::Vec2{0.5f, 0.45f});

  auto gold = QVView::make<uiGold2>(uiGold2::Options{engine::Size{250, 50}});
  gold->setName("uiGold2");
  qv::ui::addToRelAp(gold, panel_, kvq::AP_BL, kvq::AP_TL, {0, 100});

  auto frame = nineSliceAt("hz/ui/kuang", {620, 270});
  frame->setName("detailFrame");
  frame_ = qv::ui::addToRelAp(frame, panel_, kvq::AP_TC, kvq::AP_TC, {0, -50});

  // The tab buttons go through selectTab and not straight to onTabSelected, so the index is
  // checked and outside listeners hear of the change as well.
  tabs_ = std::make_unique<huanzhuangTabs>(panel_, kPanelHeight, [self = selfLocker(this)](int i) {
    if (auto me = self()) me->selectTab(i);
  });

  auto grid = engine::ui::ScrollView::create();
  grid->setName("grid");
  grid->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
  // This comes to 660 by 630. A third of the width is 220, exactly kPieceWidth, so changing the
  // panel's width or the 40 here also changes the spacing of the pieces.
  grid->setContentSize({kPanelWidth - 40.f, kPanelHeight * 0.63f});
  grid->setClippingEnabled(true);
  grid_ = static_cast<engine::ui::ScrollView*>(qv::ui::addToRelAp(grid, panel_, kvq::AP_BC, kvq::AP_BC, {0, 40}));
}

// The tab, the piece chosen and the redraw after a purchase.
void uiHuanzhuangShop::listenForSelection() {
  auto weak = selfLocker(this);
  addEventListener("onTabSelected", [weak](const qv::QvEvent& e) {
    auto self = weak();
    if (self && e.json().is_number_integer()) self->onTabSelected(e.json().get<int>());
  });
  for (const char* name : {"onItemSelected", "refreshItemUi"}) {
    // Both events carry a row and share one handler; the flag is worked out here and captured by
    // value, as the name is not looked at again when the event arrives.
    const bool refresh = std::string(name) == "refreshItemUi";
    addEventListener(name, [weak, refresh](const qv::QvEvent& e) {
      auto self = weak();
      const Row* row = e.data<Row>();
      // Drops an event without a Row payload as well as one whose row is null. Emptying the detail
      // is therefore done by calling drawDetail directly, not by an event.
      if (!self || !row || !*row) return;
      if (refresh)
        self->redrawAll(*row);
      else
        self->drawDetail(*row);
    });
  }
}

void uiHuanzhuangShop::selectTab(int index) {
  // Slot 0 stands for an unknown tab. The current tab and its grid stay as they are.
  if (mHuanzhuang::slotOfTab(index) == 0) {
    qv::log::warn("uiHuanzhuangShop - no such tab", index);
    return;
  }
  // Stored before the event goes out, because rebuildGrid reads tab_ and not the index that the
  // event carries.
  tab_ = index;
  if (auto* events = component<components::Event>()) events->dispatchEvent("onTabSelected", index);
}

void uiHuanzhuangShop::onTabSelected(int index) {
  tabs_->select(index);
  rebuildGrid();
}

void uiHuanzhuangShop::rebuildGrid() {
  // Each build gets a fresh group, so the broadcast below addresses the new radios and not those
  // of the pieces being replaced.
  pieceGroup_ = mRadioGroup::create();
  // The children are copied before they are removed, so these references keep the old buttons
  // alive. The rebuild may have been started by a touch that is still running.
  retiredGrid_.assign(grid_->getInnerContainer()->getChildren().begin(),
                      grid_->getInnerContainer()->getChildren().end());
  grid_->getInnerContainer()->removeAllChildren();
  // Moved aside and not destroyed at once, so the old radio hosts last until the new grid stands.
  std::vector<Piece> old = std::move(pieces_);
  pieces_.clear();
  selected_.reset();

  const auto rows = mHuanzhuang::shopRows(tab_);
  layOutGrid(rows.size());
  const engine::Size view = grid_->getContentSize();
  const float cellWidth = view.width / 3.f;
  const float top = grid_->getInnerContainerSize().height;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Index 4, for example, is row 1 and column 1, so its top left corner lies at x 220 and 310
    // below the top of the inner container.
    const int r = static_cast<int>(i) / 3, c = static_cast<int>(i) % 3;
    addPiece(rows[i], {cellWidth * static_cast<float>(c) + (cellWidth - kPieceWidth) / 2,
                       top - static_cast<float>(r) * (kPieceHeight + kRowGap)});
  }
  // A second pass after all pieces are stored, since a watcher searches pieces_ for its row and
  // watchPiece is handed a reference into that vector, which could move while it still grows.
  for (const auto& piece : pieces_) watchPiece(piece);
  grid_->jumpToTop();
  // The group finds the piece by its radio tag, the row id. Its watcher then runs the same path as
  // a tap, which sets selected_ and draws the detail.
  if (auto want = preview_.selectedOf(tab_)) pieceGroup_->broadcast(*want);
  // Nothing was selected on this tab, so the detail left from the previous tab is cleared.
  if (!selected_) drawDetail(nullptr);
  // The old hosts leave only now: their buttons are retired, not gone.
  old.clear();
}

// The grid's inner size for n pieces, three a row.
void uiHuanzhuangShop::layOutGrid(std::size_t n) {
  const int gridRows = mHuanzhuang::gridRows(n);
  const engine::Size view = grid_->getContentSize();
  // Gaps lie between rows only: three rows need 3 * 300 + 2 * 10 = 920. The max with 0 keeps an
  // empty grid from getting a negative gap.
  const float height =
      static_cast<float>(gridRows) * kPieceHeight + static_cast<float>(std::max(0, gridRows - 1)) * kRowGap;
  // Never smaller than the visible part. Two rows need 610 but get 630, and since pieces are
  // placed down from the inner height, a short list still starts at the top.
  grid_->setInnerContainerSize({view.width, std::max(view.height, height)});
}

// A piece's button, its top left corner at `at`, and its radio host.
void uiHuanzhuangShop::addPiece(const Row& row, const engine::Vec2& at) {
  auto weak = selfLocker(this);
  auto button = qv::ui::newButtonForSize({kPieceWidth, kPieceHeight}, [weak, row](auto*, auto, const std::any&) {
    auto self = weak();
    if (!self) return;
    // The button captures the row and looks the piece up at the time of the tap; a pointer into
    // pieces_ would break when the vector grows or is rebuilt. Rows are compared as pointers, not
    // by id.
    for (const auto& piece : self->pieces_) {
      if (piece.row == row) piece.host->component<pluginRadio>()->setRadioSelected(true);
    }
  });
  button->setName("piece_" + std::to_string(row->id()));
  qv::ui::addTo(button, grid_->getInnerContainer(), kvq::AP_TL, at);
  // The button pointer does not own the node; the grid's container does, and after a rebuild
  // retiredGrid_ holds it for a while longer.
  Piece piece{row, std::make_unique<GameObject>(), button.get()};
  piece.host->addComponent(pluginRadio::kName);
  auto* radio = piece.host->component<pluginRadio>();
  radio->setRadioGroup(pieceGroup_);
  // The tag must be the row id, because rebuildGrid broadcasts the id remembered by the preview.
  radio->setRadioTag(row->id());
  pieces_.push_back(std::move(piece));
}

// The piece redraws on every change of its selection; a new selection shows
// its detail.
void uiHuanzhuangShop::watchPiece(const Piece& piece) {
  // Copied because the watcher outlives this call and must not refer to an element of the vector.
  const Row row = piece.row;
  piece.host->component<pluginRadio>()->addRadioWatcher(
      [weak = selfLocker(this), row](bool on, std::optional<bool> previous, const nlohmann::json&) {
        auto self = weak();
        if (!self) return;
        for (const auto& p : self->pieces_) {
          if (p.row == row) self->drawPiece(p, on);
        }
        // A piece that was selected already is repainted but does not send the event again, so its
        // detail is not rebuilt. A missing previous state counts as not selected.
        if (on && !previous.value_or(false)) self->onPieceSelected(row);
      });
  drawPiece(piece, false);
}

void uiHuanzhuangShop::drawPiece(const Piece& piece, bool selected) const {
  auto* button = piece.button;
  // The face is replaced as a whole and the button stays, so a piece can be repainted from within
  // its own touch.
  if (auto* face = button->getChildByName("face")) face->removeFromParent();
  const Row& row = piece.row;
  // Worked out anew from the current user at each repaint, which is how a piece just bought
  // changes its look. Locked wins over selected when the base image is chosen.
  const auto state = mHuanzhuang::pieceState(row->id(), row->integer("unlockItemId"), mHuanzhuang::curUserOwner());
  auto face = qv::ui::newLayer({kPieceWidth, kPieceHeight});
  face->setName("face");
  face->setLocalZOrder(-1);
  const char* baseImage = state == mHuanzhuang::PieceState::Locked ? "hz/ui/dise_weijiesuo"
                          : selected                               ? "hz/ui/dise_xuanzhong"
                                                                   : "hz/ui/dise";
  auto base = qv::ui::newSprite(baseImage);
  base->setName("base");
  qv::ui::addToRelAp(base, face.get(), kvq::AP_CC, engine::Vec2{0.5f, 0.57f});
  auto plate = nineSliceAt("levelui/biankuang", kPlate);
  plate->setName("plate");
  qv::ui::addToRelAp(plate, face.get(), kvq::AP_BC, kvq::AP_BC);
  const std::string plateText = dressFace(state, row, base.get(), plate.get());
  if (!plateText.empty()) {
    auto text = label(plateText, 30, kBrown);
    text->setName("lblPlate");
    qv::ui::addToCenter(text, plate.get());
  }
  qv::ui::addToCenter(face, button);
  // A locked piece takes no touches, so a tap cannot select it or bring up its buy button.
  if (auto* widget = dynamic_cast<engine::ui::Widget*>(button))
    widget->setEnabled(state != mHuanzhuang::PieceState::Locked);
}

void uiHuanzhuangShop::onPieceSelected(const Row& row) {
  // Set before the event goes out; rebuildGrid checks it afterwards to tell whether the tab has a
  // selection.
  selected_ = row;
  dispatch("onItemSelected", row);
}

void uiHuanzhuangShop::redrawAll(const Row& row) {
  // Every piece is repainted, not just the one bought, since the state also depends on
  // unlockItemId and the user's items, so one purchase may change other pieces.
  for (const auto& piece : pieces_) drawPiece(piece, piece.host->component<pluginRadio>()->isRadioSelected());
  drawDetail(row);
}

void uiHuanzhuangShop::drawDetail(const Row& row) {
  if (detail_) {
    // The detail may hold the buy button whose touch led here, so it is kept until the next redraw
    // replaces it.
    retiredDetail_ = detail_->getPtr();
    detail_->removeFromParent();
    detail_ = nullptr;
    // The figure is a child of the old detail, so its pointer has to be dropped together with it.
    figure_ = nullptr;
  }
  if (!row) return;
  // Recorded before the figure is built, because buildPreviewFigure dresses it from the preview's
  // selection.
  preview_.select(row->id());
  const engine::Size frame = frame_->getContentSize();
  auto detail = qv::ui::newLayer(frame);
  detail->setName("detail");
  detail_ = qv::ui::addToCenter(detail, frame_);

  buildPreviewFigure();

  // The column right of the figure, top to bottom, 20 apart.
  const auto column = detailColumn(row);
  float y = frame.height - 20.f;
  // In a frame 620 wide the figure's centre is at 136.4, so the column starts at x 236.4. In
  // height it starts at 250, and a name 36 high puts the next entry at 194.
  const float left = frame.width * 0.22f + 100.f;
  for (const auto& node : column) {
    qv::ui::addTo(node, detail_, kvq::AP_TL, {left, y});
    y -= node->getContentSize().height + 20.f;
  }
}

// The figure in the clothes chosen so far.
void uiHuanzhuangShop::buildPreviewFigure() {
  auto figure = uiCharacter::create();
  figure->setName("previewFigure");
  figure->setScale(0.8f);
  // The selection is keyed by the slot written as a string, hence the conversions. A slot without
  // a choice has no entry here and leaves the figure's own look for it.
  for (const auto& [slot, id] : preview_.selection()) {
    if (slot == std::to_string(mHuanzhuang::SLOT_HAIR_ID)) figure->_replaceHair(id);
    if (slot == std::to_string(mHuanzhuang::SLOT_WEAR_ID)) figure->_replaceWear(id);
  }
  qv::ui::addToRelAp(figure, detail_, kvq::AP_CC, engine::Vec2{0.22f, 0.5f});
  figure_ = figure.get();
}

// The piece's name, its description, and "已拥有" or the buy button.
std::vector<engine::Node::Ptr> uiHuanzhuangShop::detailColumn(const Row& row) {
  std::vector<engine::Node::Ptr> column;
  auto name = label(fmt::format("「{}」", row->text("name")), 30, kBrown);
  name->setName("lblName");
  column.push_back(name);
  const auto lines = mHuanzhuang::lines(row->text("desc"));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto line = label(lines[i], 20, kBrown);
    line->setName("lblDesc" + std::to_string(i + 1));
    column.push_back(line);
  }
  // Without a current user the piece counts as not owned, and the buy button is shown.
  const bool owned = CurUser && CurUser->hasItem(row->id());
  if (owned) {
    auto plate = nineSliceAt("levelui/beijinglan", {250, 80});
    plate->setName("plateOwned");
    qv::ui::addToCenter(label("已拥有", 30, kBrown), plate.get());
    column.push_back(plate);
  } else {
    column.push_back(buyButton(row));
  }
  return column;
}

engine::Node::Ptr uiHuanzhuangShop::buyButton(const Row& row) {
  auto icon = qv::ui::newSprite("hz/ui/icon_gouwudai");
  auto text = label("现在买", 35, kBrown);
  // The 10 is the gap: the icon sits at the left end of the row and the text at the right end.
  const engine::Size rowSize{icon->getContentSize().width + 10 + text->getContentSize().width,
                             std::max(icon->getContentSize().height, text->getContentSize().height)};
  auto content = qv::ui::newLayer(rowSize);
  qv::ui::addToRelAp(icon, content.get(), kvq::AP_CL, kvq::AP_CL);
  qv::ui::addToRelAp(text, content.get(), kvq::AP_CR, kvq::AP_CR);
  auto buy = uifunc::btn2(
      [self = selfLocker(this), row](auto*, auto, const std::any&) {
        if (auto me = self()) me->onBuy(row);
      },
      {}, content, engine::Size{210, 80});
  buy->setName("btnBuy");
  return buy;
}

void uiHuanzhuangShop::onBuy(const Row& row) {
  if (!row) return;
  const long long id = row->id();
  const long long price = row->integer("price");
  // Ownership and gold are read at the tap and not taken from the drawn detail, which may be
  // older. Without a user the gold counts as 0.
  const bool owned = CurUser && CurUser->hasItem(id);
  const long long gold = CurUser ? CurUser->gold() : 0;
  switch (mHuanzhuang::decideBuy(owned, gold, price)) {
    case mHuanzhuang::BuyDecision::AlreadyOwned: return;
    case mHuanzhuang::BuyDecision::GoldShort: Toast::makeText("元宝不足"); return;
    case mHuanzhuang::BuyDecision::Buy: break;
  }
  // The request may be answered after the shop has closed, so it holds the view weakly and does
  // not keep it alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  Request::buyHuanzhuangItem(
      id,
      [weak, row, id](const Request::Response&) {
        // Shown before the view is looked up, so the player sees the purchase confirmed even when
        // the shop is gone.
        uifunc::toastItem(id, 1);
        auto self = std::dynamic_pointer_cast<uiHuanzhuangShop>(weak.lock());
        if (!self) return;
        self->dispatch("refreshItemUi", row);
        if (auto* um = self->component<pluginUM>()) um->umOnBuyYifu(std::to_string(id));
      },
      [](const Request::Response& failure) {
        // Calling value() on JSON that is not an object throws, so both levels are checked first.
        // A failure without a message is logged and shows no toast.
        const nlohmann::json error =
            failure.is_object() ? failure.value("error", nlohmann::json::object()) : nlohmann::json::object();
        const std::string msg = error.is_object() ? error.value("errmsg", std::string()) : std::string();
        qv::log::warn("uiHuanzhuangShop - purchase refused", failure.dump());
        if (!msg.empty()) Toast::makeText(msg);
      });
}

void uiHuanzhuangShop::onClose() {
  if (closing_ || !getParent()) return;
  closing_ = true;
  // The parent may hold the last reference, so this one keeps the view alive until the method has
  // returned. The flag and the parent check turn a second close into a no-op.
  auto keep = getPtr();
  removeFromParent();
}

engine::Node* uiHuanzhuangShop::pieceButton(long long id) const {
  for (const auto& piece : pieces_) {
    if (piece.row->id() == id) return piece.button;
  }
  return nullptr;
}
