/*
 * Fills the about screen: the credit lines become labels in the order mCredits gives them, and the
 * title is turned into a button once the screen is built.
 */
#include "app/views/layers/uiAbout.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/screens/mCredits.h"
#include "app/utilities/qvColor.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"

QV_REGISTER_VIEW(uiAbout)

std::shared_ptr<uiAbout> uiAbout::create() {
  return QVView::create<uiAbout>(nullptr, std::string(kName), std::nullopt);
}

// The float argument is ignored; each line brings its own size. The labels are returned unattached
// and all share the name "lblLine".
std::vector<std::shared_ptr<engine::Label>> uiAbout::makeLines(float) const {
  std::vector<std::shared_ptr<engine::Label>> out;
  for (const auto& line : mCredits::lines()) {
    qv::ui::LabelParams p;
    // A blank line keeps its height with a space.
    p.text = line.text.empty() ? " " : line.text;
    p.font = kvq::FONT_YUES;
    p.size = line.size;
    p.color = qv::color::c4b(0xFFFCDE);
    auto label = qv::ui::newTTFLabel(p);
    label->setName("lblLine");
    out.push_back(label);
  }
  return out;
}

float uiAbout::lineGap() const { return mCredits::kLineGap; }

// Needs the title to exist already, as the button copies its size and becomes its child. A tap
// calls removeLocalAccount first and then shows the toast.
void uiAbout::afterBuild() {
  auto button = qv::ui::newButtonForSize(title()->getContentSize(), [](auto*, auto, const std::any&) {
    quenlo::removeLocalAccount();
    TOAST(kAccountRemovedToast);
  });
  button->setName("btnTitle");
  titleButton_ = qv::ui::addToCenter(button, title());
}
