/*
 * Builds a stand-alone item button out of uiDaoju's static helpers. afterCreate looks up the
 * item's row, binds a count strategy and then draws the face, while the enter and exit hooks pass
 * the scene's transitions on to that strategy. The tap lambda holds the button weakly and ends in
 * onClick, which reports to the callback only while clickEnabled_ is set.
 */
#include "app/views/controls/uiDaojuFake.h"

#include "app/configs/ConfRows.h"
#include "app/model/rules/busfunc.h"
#include "app/views/controls/QVButton.h"
#include "app/views/controls/uiDaoju.h"
#include "app/views/plugins/DaojuCountStrategy.h"
#include "engine/Actions.h"

uiDaojuFake::uiDaojuFake(int itemid, std::optional<long long> fixedNum) : itemid_(itemid), fixedNum_(fixedNum) {}

void uiDaojuFake::afterCreate() {
  QVView::afterCreate();
  conf_ = std::dynamic_pointer_cast<const DaojuiosConf>(busfunc::getItemConfByItemid(itemid_));
  // Must come before setupUi, because the face shows count(), which reads 0 while strategy_ is
  // null.
  strategy_ = uiDaoju::bindCountStrategy(*this, fixedNum_);
  setupUi();
}

void uiDaojuFake::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  if (strategy_) strategy_->onDaojuEnterTransitionDidFinish();
}

void uiDaojuFake::onExit() {
  if (strategy_) strategy_->onDaojuExit();
  QVView::onExit();
}

long long uiDaojuFake::count() const { return strategy_ ? strategy_->getNum() : 0; }

void uiDaojuFake::setupUi() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  const long long n = count();
  button_ = uiDaoju::buildFace(*this, conf_.get(), n, [weak] {
    if (auto self = std::dynamic_pointer_cast<uiDaojuFake>(weak.lock())) self->onClick();
  });
  // buildFace gives a new button on each rebuild, so an earlier setClickEnabled(false) has to be
  // applied to it again.
  button_->setEnabled(clickEnabled_);
  button_->setEnabledQV(clickEnabled_);
  if (strategy_) strategy_->onUiSetup();
  // The badge swells to 1.3 times its own scale and returns: a scale of 0.8 goes to 1.04 in 0.2 s
  // and back to 0.8 in 0.1 s. A count of 0 gets no pulse.
  if (animate_ && n > 0) {
    if (engine::Node* badge = getChildByName("badge")) {
      const float s = badge->getScale();
      badge->runAction(
          engine::Sequence::create({engine::ScaleTo::create(0.2f, s * 1.3f), engine::ScaleTo::create(0.1f, s)}));
    }
  }
}

void uiDaojuFake::setClickEnabled(bool flag) {
  clickEnabled_ = flag;
  if (!button_) return;
  button_->setEnabled(flag);
  button_->setEnabledQV(flag);
}

void uiDaojuFake::onClick() {
  if (!clickEnabled_ || !onClick_) return;
  // Holds the button until the callback returns, even if the callback removes it from the scene.
  auto keep = getPtr();
  onClick_(itemid_, this);
}
