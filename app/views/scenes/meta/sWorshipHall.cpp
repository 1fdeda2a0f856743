/*
 * Builds the worship hall when its enter transition finishes, then runs the daily gold claim on
 * it. The entry parses the layout into a node map that the figure and button steps search by name,
 * so the hall has to be added before either. Placing the figures also counts them, and mWorship
 * turns that count, the stored violations and the last worship time into the tip and the outcome
 * of a tap. A granted tap passes a connection check and an item request, whose reply stores the
 * new time and redraws the tip.
 */
#include "app/views/scenes/meta/sWorshipHall.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvParseNode.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"

namespace {

// The opener sits in a function static built on the first call, so it is shared by the halls and
// can be set before one exists.
sWorshipHall::HelpOpener& helpOpener() {
  static sWorshipHall::HelpOpener opener;
  return opener;
}

std::shared_ptr<engine::Label> tipLabel(const std::string& text) {
  return rankViewKit::label(text, 30, 0xA99A39, 0, kvq::FONT_YUES);
}

// The rollback checkpoint is read on the device's wall clock on both sides.
double wallSeconds() { return static_cast<double>(engine::clock::wallMillis()) / 1000.0; }

}  // namespace

void sWorshipHall::setHelpOpener(HelpOpener opener) { helpOpener() = std::move(opener); }
bool sWorshipHall::hasHelpOpener() { return static_cast<bool>(helpOpener()); }

// Dividing by 1000.0 keeps the fraction, so a timestamp of 1500 gives 1.5. Worship times use this
// server clock, unlike the rollback checkpoint in visit.
double sWorshipHall::now() const { return TimeService::getServerTS() / 1000.0; }

// A key that was not written yet reads as 0 violations.
int sWorshipHall::violations() const { return GlobalSwitch::get<int>(hall_.violationKey, 0); }

// Without a current user a null JSON value goes to the reader, so the user pointer is not
// dereferenced.
double sWorshipHall::lastWorship() const {
  return mWorship::readLastWorship(CurUser ? CurUser->getKV(hall_.lastWorshipKey) : nlohmann::json());
}

// The order matters at the end: refreshTip needs the count from showFigures and the button from
// bindWorshipButton, and visit comes before it so that a rollback found on this entry already
// shapes the tip.
void sWorshipHall::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  setContentSize(engine::Director::getInstance()->getVisibleSize());
  addComponent(pluginUM::kName);
  if (auto* um = component<pluginUM>()) um->umRecordPageClicks(hall_.pageName);

  addTitle();
  qv::utils::NodeMap nodes;
  addHall(nodes);
  addCornerButtons();
  helpOnFirstVisit();
  showFigures(nodes);
  bindWorshipButton(nodes);
  visit();
  refreshTip();
}

void sWorshipHall::addTitle() {
  // The faint title, one character per line.
  qv::ui::LabelParams lp;
  lp.text = hall_.title;
  lp.font = kvq::FONT_YUES;
  lp.size = 80;
  lp.maxwidth = 100;
  lp.color = qv::color::c4b(0xA99A39);
  auto title = qv::ui::newTTFLabel(lp);
  title->setName("lblTitle");
  title->setScale(2);
  title->setOpacity(40);
  qv::ui::addToRelAp(title, this, kvq::AP_BC, engine::Vec2{0.5f, 0.4f});
}

void sWorshipHall::addHall(qv::utils::NodeMap& nodes) {
  // The hall in a scroll view, shown from its bottom end.
  auto layout = qv::ui::newCSNode(hall_.layout);
  qv::utils::parseNode(layout.get(), nodes);
  qv::ui::ScrollOptions so;
  so.dir = "ver";
  so.size = engine::Director::getInstance()->getVisibleSize();
  so.ap = kvq::AP_BC;
  so.relap = kvq::AP_BC;
  scroll_ = qv::ui::wrapScrollView(layout, so);
  scroll_->setName("hallScroll");
  qv::ui::addToRelAp(scroll_, this, kvq::AP_BC, kvq::AP_BC);
  scroll_->jumpToBottom();
}

void sWorshipHall::addCornerButtons() {
  // Back, and the princess hall's help.
  auto back = rankViewKit::backButton([this] { onBack(); });
  qv::ui::addToRelAp(back, this, kvq::AP_BL, kvq::AP_BL, {30, 30});
  // Order 10 keeps the corner buttons above the worship button, which liftButton adds at 5.
  back->setLocalZOrder(10);
  // The gods' platform gets no help button; its help opens by itself on the first visit.
  if (isGodsPlatform()) return;
  qv::ui::ButtonParams bp;
  bp.normal = "btn_help";
  bp.cb = [this](auto*, auto, const std::any&) { onHelp(); };
  auto help = qv::ui::newButton(bp);
  help->setName("btnHelp");
  qv::ui::addToRelAp(help, this, kvq::AP_BR, kvq::AP_BR, {-30, 30});
  help->setLocalZOrder(10);
}

void sWorshipHall::helpOnFirstVisit() {
  const std::string firstKey = std::string(kvq::kFirstTimeGameHelp) + hall_.helpKey;
  if (GlobalSwitch::get<bool>(firstKey, false)) return;
  // The flag is stored before the help opens, so a later entry skips it even if no opener was set
  // and the key was just logged. The help key is part of the flag's name, so halls with different
  // help keys have separate first visits.
  GlobalSwitch::set(firstKey, true);
  onHelp();
}

void sWorshipHall::showFigures(qv::utils::NodeMap& nodes) {
  figureCount_ = 0;
  for (const auto& figure : figures()) {
    auto* node = nodes.get(figure.node);
    // The lock plate shows the opposite of the figure. It is set before the missing-node check, so
    // it is right even when the figure's own node is absent.
    if (auto* plate = nodes.get(figure.node + "_lock")) plate->setVisible(!figure.shown);
    if (!node) {
      if (figure.shown) qv::log::warn("sWorshipHall - the hall has no figure node", figure.node);
      // An earned figure counts even if the layout has no node for it, so the gold follows what
      // the player has and not what can be drawn.
      if (figure.shown) ++figureCount_;
      continue;
    }
    node->setVisible(figure.shown);
    floatFigure(*node, figure.shown);
    if (!figure.shown) continue;
    ++figureCount_;
    if (auto* lotus = nodes.get(figure.lotus)) {
      auto particle = qv::ui::newParticle(figure.particle);
      particle->setName("figureParticle");
      particle->setGlobalZOrder(1);
      // The particle becomes a sibling of the lotus, so its place is worked out from the lotus, 10
      // above its top centre.
      const engine::Vec2 top = qv::ui::positionAtRelNode(lotus, kvq::AP_TC, {0, 10});
      particle->setPosition(top);
      if (auto* parent = lotus->getParent()) parent->addChild(particle);
    }
    if (isGodsPlatform() && figure.row) {
      // The callback holds its own shared pointer to the row, because the list returned by
      // figures() is gone once the loop ends.
      auto row = figure.row;
      // The voice button has the figure's size and is its child, so it covers the figure and
      // floats along with it.
      auto voice = qv::ui::newButtonForSize(node->getContentSize(),
                                            [this, row](auto*, auto, const std::any&) { playVoice(*row); });
      voice->setName("btnVoice");
      qv::ui::addToCenter(voice, node);
    }
  }
}

void sWorshipHall::floatFigure(engine::Node& node, bool shown) {
  // Every figure draws its float; on the gods' platform only a shown one
  // floats, elsewhere each floats twice as fast.
  const double r1 = 0.2 + engine::random::uniform01() * 0.2;
  const double r2 = 2 + engine::random::uniform01() * 2;
  // r1 lies between 0.2 and 0.4, which makes the duration 0.65 to 0.85 seconds; r2 lies between 2
  // and 4, which makes the height 9 to 11. A draw of 0.5 for both gives 0.75 and 10.
  const float d = static_cast<float>(0.75 + (r1 - 0.3));
  const float h = static_cast<float>(10 + (r2 - 3));
  if (isGodsPlatform()) {
    if (shown)
      node.runAction(engine::RepeatForever::create(
          engine::Sequence::create({engine::MoveBy::create(d, {0, h}), engine::MoveBy::create(d, {0, -h})})));
  } else {
    // The move up and the equal move down cancel out, so a round ends at the height where it
    // began.
    node.runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(d / 2, {0, h}), engine::MoveBy::create(d / 2, {0, -h})})));
  }
}

void sWorshipHall::bindWorshipButton(qv::utils::NodeMap& nodes) {
  button_ = nodes.get("btnBaishen");
  // Casting a null node gives null, so a layout without the button binds no handler, and
  // refreshTip then returns at its first check.
  if (auto* widget = dynamic_cast<engine::ui::Widget*>(button_))
    qv::ui::bindbuttonhandler(widget, [this](auto*, auto, const std::any&) { onWorship(); });
  if (!isGodsPlatform() || !button_) return;
  // The scene runs this action itself, so the callback holds a weak pointer and not one that would
  // keep the scene alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create([weak] {
                                        if (auto self = std::dynamic_pointer_cast<sWorshipHall>(weak.lock()))
                                          self->liftButton();
                                      })}));
}

// Moves the button from the scrolled layout to the scene without a visible jump. A button that
// already hangs on the scene is left alone, so a second call does nothing.
void sWorshipHall::liftButton() {
  if (!button_ || !button_->getParent() || button_->getParent() == this) return;
  // button_ is a plain pointer, so this reference keeps the node alive between leaving its old
  // parent and joining the scene.
  auto keep = button_->getPtr();
  // The anchor's world point must be read while the old parent is still attached. For a 200 x 100
  // button anchored at its middle, the local point is (100, 50).
  const engine::Vec2 world =
      button_->convertToWorldSpace({button_->getContentSize().width * button_->getAnchorPoint().x,
                                    button_->getContentSize().height * button_->getAnchorPoint().y});
  button_->removeFromParent();
  button_->setPosition(convertToNodeSpace(world));
  addChild(keep, 5);
}

void sWorshipHall::visit() {
  const double checkpoint = GlobalSwitch::get<double>(hall_.checkpointKey, 0.0);
  const double reading = wallSeconds();
  const int before = violations();
  const int after = mWorship::violationsAfterVisit(checkpoint, reading, before);
  if (after != before) {
    qv::log::warn("sWorshipHall - the clock went back since the last visit", hall_.checkpointKey, checkpoint, reading);
    GlobalSwitch::set(hall_.violationKey, after);
  }
  // The checkpoint moves to the new reading even after a rollback. With 1000 stored and 900 read
  // now, 900 is stored, so a next visit at 950 is compared with 900 and not with 1000.
  GlobalSwitch::set(hall_.checkpointKey, reading);
}

void sWorshipHall::refreshTip() {
  if (!button_) return;
  // The old tip is removed by name first, so repeated refreshes replace it and do not stack.
  if (auto* old = button_->getChildByName("tip")) old->removeFromParent();
  const auto tip = mWorship::tip(hall_, violations(), figureCount_, now(), lastWorship());
  // The warning comes before the early return below, so it is raised even when there is no tip to
  // draw.
  if (tip.warn) {
    Toast::makeTextDelayed(mWorship::kWarnToast1, 1.f, 1.f);
    Toast::makeTextDelayed(mWorship::kWarnToast2, 1.f, 2.5f);
  }
  if (tip.kind == mWorship::Tip::Kind::None) return;
  auto holder = qv::ui::newLayer({10, 10});
  holder->setName("tip");
  auto first = tipLabel(tip.line1);
  first->setName("lblTip1");
  const engine::Size b = button_->getContentSize();
  qv::ui::addTo(holder, button_, kvq::AP_TC, {b.width / 2, -10});
  // With its size set to zero the holder's origin falls on its anchor point, so labels placed at x
  // 0 are centred under the button.
  holder->setContentSize({0, 0});
  qv::ui::addTo(first, holder.get(), kvq::AP_TC, {0, 0});
  if (tip.kind == mWorship::Tip::Kind::Prompt)
    first->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f)})));
  if (tip.kind == mWorship::Tip::Kind::Wait) {
    auto second = tipLabel(tip.line2);
    second->setName("lblTip2");
    // The second line starts one label height below the first, so the two do not overlap.
    qv::ui::addTo(second, holder.get(), kvq::AP_TC, {0, -first->getContentSize().height});
  }
}

void sWorshipHall::onWorship() {
  // The state is read again at the moment of the tap, because the tip on screen may have been
  // drawn long before.
  switch (mWorship::tap(violations(), figureCount_, now(), lastWorship())) {
    case mWorship::Tap::Refuse: Toast::makeText(hall_.refusalToast); return;
    case mWorship::Tap::NoFigures: Toast::makeText(hall_.noFigureToast); return;
    case mWorship::Tap::NotDue: Toast::makeText(mWorship::kNotDueToast); return;
    case mWorship::Tap::Grant: {
      std::weak_ptr<engine::Node> weak = weak_from_this();
      // The check may answer after the player has left; the weak pointer then fails to lock and
      // nothing is granted.
      uifunc::checkInternetConn(mWorship::kOfflineText, [weak] {
        if (auto self = std::dynamic_pointer_cast<sWorshipHall>(weak.lock())) self->grant();
      });
      refreshTip();
      if (auto* um = component<pluginUM>()) um->umRecordPageClicks(hall_.prayClick);
      return;
    }
  }
}

void sWorshipHall::grant() {
  const int gold = mWorship::gold(figureCount_);
  // The worship time is taken when the request is sent, not when the reply arrives.
  const double at = now();
  const std::string key = hall_.lastWorshipKey;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", gold}}}),
                         [key, at, gold, weak](const Request::Response&) {
                           // The reply works from captured copies, so the time is stored and the
                           // toast shown even if the hall is gone. The time is set before
                           // refreshTip, which reads it.
                           Request::setKV(key, at);
                           Toast::makeText(fmt::sprintf(mWorship::kGrantToast, gold));
                           if (auto self = std::dynamic_pointer_cast<sWorshipHall>(weak.lock())) self->refreshTip();
                         });
}

void sWorshipHall::playVoice(const GuankaiosConf& row) {
  const std::string file = jxUtils::effect(row, std::to_string(row.number("godnessScore")));
  // A missing sound file skips the voice, but the click is still recorded.
  if (engine::FileUtils::getInstance()->isFileExist(file)) AudioHelper::playEffect(file);
  if (auto* um = component<pluginUM>()) um->umRecordPageClicks(fmt::format("Godness_playEffect_{}", row.ename()));
}

void sWorshipHall::onHelp() {
  // Calling an empty std::function throws, so an unset opener is logged instead.
  if (helpOpener()) {
    helpOpener()(*this, hall_.helpKey);
    return;
  }
  qv::log::info("sWorshipHall - the help dialog is not linked in", hall_.helpKey);
}

void sWorshipHall::onBack() {
  auto* director = engine::Director::getInstance();
  // A count of 1 means no scene lies beneath the hall to return to, so the main scene is entered
  // instead.
  if (director->getSceneCount() > 1) {
    director->popScene();
    return;
  }
  enterMainScene(getApp(), "sWorshipHall");
}
