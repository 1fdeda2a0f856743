/*
 * Lays out a titled, scrolling text panel whose words come from a subclass through titleText(),
 * makeLines() and lineGap(). The build runs once, when the view has entered: the frame creates
 * panel_, then header and column attach to it, then afterBuild() lets the subclass add to the
 * result. The node pointers kept for the getters are null until then and own nothing; the node
 * tree holds the nodes.
 */
#include "app/views/layers/uiReadingPanel.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/removeDialog.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ui/ScrollView.h"

void uiReadingPanel::afterCreate() {
  QVView::afterCreate();
  setName(className_);
  updateSize(engine::Director::getInstance()->getWinSize());
}

void uiReadingPanel::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  // A second entry must not stack another set of nodes on the first.
  if (built_) return;
  built_ = true;
  buildFrame();
  buildHeader();
  buildColumn();
  afterBuild();
}

void uiReadingPanel::buildFrame() {
  // Taps outside the panel stop here and do nothing.
  auto blocker = qv::ui::newButtonForSize(getContentSize());
  blocker->setName("btnBlocker");
  qv::ui::addToCenter(blocker, this);

  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  auto* bg = qv::ui::addToCenter(qv::ui::newLayerColor(vs, uifunc::kReadingVeil), this);
  bg->setName("bg");
  auto panel = qv::ui::newLayer({vs.width * 0.8f, vs.height * 0.8f});
  panel->setName("panel");
  panel_ = qv::ui::addToRelAp(panel, bg, kvq::AP_BC, engine::Vec2{0.5f, 0.1f});
  const engine::Size ps = panel_->getContentSize();
  qv::ui::addToCenter(qv::ui::newScale9Sprite("levelui/tankuanggezi_bai", ps), panel_);
}

// The back button and the title over the panel.
void uiReadingPanel::buildHeader() {
  qv::ui::ButtonParams bp;
  bp.normal = "fanhui";
  // The tap asks self() for the view and does nothing when it is gone.
  bp.cb = [self = selfLocker(this)](auto*, auto, const std::any&) {
    if (auto me = self()) me->onQuit();
  };
  auto back = qv::ui::newButton(bp);
  back->setName("btnBack");
  // The button's top right corner goes 30 right of and 5 below the panel's bottom left corner.
  back_ = qv::ui::addToRelAp(back, panel_, kvq::AP_TR, kvq::AP_BL, {30, -5});

  qv::ui::LabelParams tp;
  tp.text = titleText();
  tp.font = kvq::FONT_YUES;
  tp.size = 60;
  tp.color = qv::color::c4b(0xFFFCDE);
  auto title = qv::ui::newTTFLabel(tp);
  title->setName("lblTitle");
  title_ = title.get();
  qv::ui::addToRelAp(title, panel_, kvq::AP_BC, kvq::AP_TC, {0, 40});
}

// The column: lines top down, so the layout (which stacks upwards, the
// first item lowest) takes them from the last.
void uiReadingPanel::buildColumn() {
  const engine::Size ps = panel_->getContentSize();
  auto lines = makeLines(ps.width);
  // Lines A, B, C become C, B, A, so C is stacked lowest and A ends on top.
  QVLayout::Items items(lines.rbegin(), lines.rend());
  auto column = QVLayout::createWithItems(items, QVLayout::HorCen, lineGap());
  column->setName("column");
  column_ = column.get();
  qv::ui::ScrollOptions so;
  so.dir = "ver";
  so.size = engine::Size{ps.width, ps.height * 0.95f};
  so.ap = kvq::AP_BC;
  so.relap = kvq::AP_BC;
  auto view = qv::ui::wrapScrollView(column, so);
  view->setName("scroll");
  scroll_ = view.get();
  qv::ui::addToCenter(view, panel_);
}

void uiReadingPanel::onQuit() {
  // The callback may drop the host's reference and the removal drops the tree's; this one keeps
  // the view alive until the function returns.
  auto keep = getPtr();
  if (cbOnDismiss_) cbOnDismiss_();
  removeDialog(*this, className_);
}
