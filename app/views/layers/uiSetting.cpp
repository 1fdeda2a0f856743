/*
 * Builds the settings dialog in two stages: creation only names and sizes it, and entering the
 * scene makes the panel with its title, captions and switches. Which columns exist, and where they
 * stand, comes from mSettingColumns, so the loop here only turns each entry into a caption and a
 * switch. The panel reports a dismissal to onQuit(), which runs the host's callback and then
 * removes the dialog.
 */
#include "app/views/layers/uiSetting.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/screens/mSettingColumns.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/nSwitch.h"
#include "app/views/controls/uiBottomMenu.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/removeDialog.h"
#include "engine/Director.h"

QV_REGISTER_VIEW(uiSetting)

namespace {

std::shared_ptr<engine::Label> verticalCaption(const std::string& text, float size) {
  qv::ui::LabelParams p;
  p.text = text;
  p.font = kvq::FONT_YUES;
  p.size = size;
  p.color = qv::color::c4b(0xFFFCDE);
  p.maxwidth = 1;  // one character per line
  return qv::ui::newTTFLabel(p);
}

// Each kind that columns() yields needs a case here, because the build uses the result without a
// null check; a new kind also needs one in switchName.
std::shared_ptr<nSwitch> makeSwitch(mSettingColumns::Switch kind) {
  switch (kind) {
    case mSettingColumns::Switch::Music: return QVView::make<nMusicSwitch>();
    case mSettingColumns::Switch::Effect: return QVView::make<nEffectSwitch>();
    case mSettingColumns::Switch::RankInGame: return QVView::make<nRankInGameSwitch>();
    case mSettingColumns::Switch::Namecard: return QVView::make<nNamecardSwitch>();
  }
  return nullptr;
}

// These names find the nodes in the tree: the switch takes the name itself and its caption the
// same name after "lbl_", as in "lbl_nMusicSwitch".
const char* switchName(mSettingColumns::Switch kind) {
  switch (kind) {
    case mSettingColumns::Switch::Music: return "nMusicSwitch";
    case mSettingColumns::Switch::Effect: return "nEffectSwitch";
    case mSettingColumns::Switch::RankInGame: return "nRankInGameSwitch";
    case mSettingColumns::Switch::Namecard: return "nNamecardSwitch";
  }
  return "";
}

}  // namespace

std::shared_ptr<uiSetting> uiSetting::create() {
  return QVView::create<uiSetting>(nullptr, std::string(kName), std::nullopt);
}

void uiSetting::afterCreate() {
  QVView::afterCreate();
  setName(kName);
  updateSize(engine::Director::getInstance()->getWinSize());
}

engine::Node* uiSetting::panelArea() const { return panel_ ? panel_->getPlaceArea() : nullptr; }

void uiSetting::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  if (panel_) return;  // built once
  // The column panel: close area, backdrop, framed area, hint and rules.
  panel_ = QVView::make<uiBottomMenu>();
  // The panel keeps this callback and the dialog keeps the panel, so a shared pointer here would
  // make a cycle that frees neither.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  panel_->setDismissCallback([weak] {
    if (auto self = std::dynamic_pointer_cast<uiSetting>(weak.lock())) self->onQuit();
  });
  qv::ui::addToCenter(panel_, this);
  engine::Node* area = panel_->getPlaceArea();

  auto title = verticalCaption(mSettingColumns::kTitle, 60);
  title->setName("lblTitle");
  // Anchor and position use the same fractions, which keeps the title inside the area: with an
  // area 600 wide and a title 60 wide, the anchor lands at 570 and the right edge at 573.
  qv::ui::addToRelAp(title, area, {0.95f, 0.5f}, engine::Vec2{0.95f, 0.5f});

  for (const auto& column : mSettingColumns::columns()) {
    auto caption = verticalCaption(column.caption, 50);
    caption->setName(std::string("lbl_") + switchName(column.kind));
    qv::ui::addToRelAp(caption, area, column.captionAp, column.captionAt);
    auto sw = makeSwitch(column.kind);
    sw->setName(switchName(column.kind));
    qv::ui::addToRelAp(sw, area, column.switchAp, column.switchAt);
  }
}

void uiSetting::onQuit() {
  // The callback may drop the last outside reference to the dialog; this one keeps it alive until
  // removeDialog has used it.
  auto keep = getPtr();
  if (cbOnDismiss_) cbOnDismiss_();
  removeDialog(*this, kName);
}
