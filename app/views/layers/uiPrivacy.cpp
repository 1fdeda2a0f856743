/*
 * Supplies the reading panel with the privacy statement, one label per paragraph from the text
 * model, together with the gap between them; the base class receives both through the overridden
 * methods.
 */
#include "app/views/layers/uiPrivacy.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/screens/mPrivacyText.h"
#include "app/views/kit/qvui.h"

QV_REGISTER_VIEW(uiPrivacy)

std::shared_ptr<uiPrivacy> uiPrivacy::create() {
  return QVView::create<uiPrivacy>(nullptr, std::string(kName), std::nullopt);
}

std::vector<std::shared_ptr<engine::Label>> uiPrivacy::makeLines(float panelWidth) const {
  std::vector<std::shared_ptr<engine::Label>> out;
  for (const auto& text : mPrivacyText::paragraphs()) {
    qv::ui::LabelParams p;
    p.text = text;
    p.font = kvq::FONT_YUES;
    p.size = mPrivacyText::kSize;
    p.color = engine::Color4B{255, 255, 255, 255};
    // The wrap width follows the panel width passed in, so the lines must be made anew if that
    // width changes.
    p.maxwidth = panelWidth * mPrivacyText::kWrapShare;
    auto label = qv::ui::newTTFLabel(p);
    label->setName("lblParagraph");
    out.push_back(label);
  }
  return out;
}

float uiPrivacy::lineGap() const { return mPrivacyText::kParagraphGap; }
