/*
 * Turns an achievement key into a banner and queues it to slide over the running scene. popup
 * finds the image and name, and _showPopup builds the node and gives it to the queue together with
 * slideIn, which places and animates it. The queue is attached to the single instance by init, so
 * callers go through getInstance, which runs init again after a reset.
 */
#include "app/views/layers/uiAchievement.h"

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/screens/mAchievementBanner.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiQueueProtocol.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"

namespace {

using Banner = mAchievementBanner;

// The running scene, when it has entered and no change of scene is under way.
engine::Scene* settledScene() {
  // A set next scene or a running transition counts as unsettled even while the old scene still
  // reports itself as running.
  auto* d = engine::Director::getInstance();
  engine::Scene* scene = d->getRunningScene();
  if (!scene || !scene->isRunning() || d->getNextScene() || d->isInTransition()) return nullptr;
  return scene;
}

void slideIn(const engine::Node::Ptr& banner) {
  engine::Scene* scene = settledScene();
  if (!scene) {
    // The scene is being replaced: try again on the next frame.
    scheduler::performWithDelayGlobal([banner] { slideIn(banner); }, 0);
    return;
  }
  auto* d = engine::Director::getInstance();
  const engine::Vec2 origin = d->getVisibleOrigin();
  const engine::Size vs = d->getVisibleSize();
  // The banner's bottom edge sits on the top edge of the visible area, so it starts just out of
  // view.
  qv::ui::addTo(banner, scene, kvq::AP_BC, {origin.x + vs.width / 2, origin.y + vs.height});
  banner->setOpacity(0);
  const float h = banner->getContentSize().height;
  // With a banner 120 high, it moves down 120 until its top meets the screen's top, waits, then
  // moves up 120 and removes itself. The fade runs only on the way in.
  banner->runAction(engine::Sequence::create(
      {engine::Spawn::create(
           {engine::EaseIn::create(engine::MoveBy::create(Banner::kSlideTime, {0, -h}), Banner::kEaseRate),
            engine::FadeTo::create(Banner::kSlideTime, Banner::kBackdropOpacity)}),
       engine::DelayTime::create(Banner::kStayTime),
       engine::EaseOut::create(engine::MoveBy::create(Banner::kSlideTime, {0, h}), Banner::kEaseRate),
       engine::RemoveSelf::create()}));
}

}  // namespace

namespace {
// Handing out a reference to the pointer lets getInstance fill it, while reset can look at it
// without creating the object.
uiAchievement*& instance() {
  static uiAchievement* one = nullptr;
  return one;
}
}  // namespace

uiAchievement& uiAchievement::getInstance() {
  // Made once and kept for the whole process.
  if (!instance()) instance() = new uiAchievement();
  if (!instance()->initDone_) instance()->init();
  return *instance();
}

void uiAchievement::init() {
  initDone_ = true;
  uiQueueProtocol::extends(*this);
}

void uiAchievement::reset() {
  uiAchievement* one = instance();
  if (!one || !one->initDone_) return;
  // Cleared before the early return below, so the next getInstance runs init again even when there
  // is no settings store and the cleanup is skipped.
  one->initDone_ = false;
  if (!GlobalSwitch::memKV()) return;
  try {
    uiQueueProtocol::cleanup(*one);
  } catch (const qv::AssertionError&) {
    // The settings store was emptied since: nothing of the queue is left.
  }
}

std::shared_ptr<const ChengjiuConf> uiAchievement::_findAchievementConf(const std::string& key) {
  return mAchievementBanner::findConf(key);
}

void uiAchievement::popup(const std::string& key) {
  // An empty result queues nothing.
  const auto content = mAchievementBanner::contentFor(key);
  if (content) _showPopup(content->image, content->name);
}

engine::Node::Ptr uiAchievement::makeBanner(const std::string& image, const std::string& name) {
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  auto icon = qv::ui::newSprite(image);
  icon->setName("icon");
  const engine::Size is = icon->getContentSize();
  // The strip's height follows the icon's, so the icon must be created and measured first.
  auto banner = qv::ui::newLayerColor({vs.width * Banner::kWidthShare, is.height * Banner::kHeightPerIcon},
                                      engine::Color4B{0, 0, 0, 255});
  banner->setName("uiAchievement");
  const engine::Size bs = banner->getContentSize();
  qv::ui::addTo(icon, banner.get(), kvq::AP_CL, {5, bs.height / 2});

  qv::ui::LabelParams cp;
  cp.text = Banner::kCaption;
  cp.font = kvq::FONT_XLI;
  cp.size = 30;
  cp.color = qv::color::c4b(0xFFFCDE);
  auto caption = qv::ui::newTTFLabel(cp);
  caption->setName("lblCaption");
  qv::ui::LabelParams np;
  np.text = name;
  np.font = kvq::FONT_HANJ;
  np.size = 40;
  np.color = qv::color::c4b(0xAF3634);
  np.outlineWidth = 2;
  np.outlineColor = qv::color::c4b(0xFFFCDE);
  auto label = qv::ui::newTTFLabel(np);
  label->setName("lblName");
  // A column stacked upwards: the name lowest, the caption over it.
  auto block = QVLayout::createWithItems({label, caption}, QVLayout::HorLft, 5);
  block->setName("block");
  // The text starts a tenth of an icon width past the icon: for an icon 100 wide, which spans 5 to
  // 105, it starts at 115.
  qv::ui::addTo(block, banner.get(), kvq::AP_CL, {5 + is.width * 1.1f, bs.height / 2});
  return banner;
}

void uiAchievement::_showPopup(const std::string& image, const std::string& name) {
  uiQueueProtocol::queueshow(*this, makeBanner(image, name), slideIn);
}
