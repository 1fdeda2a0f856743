/*
 * Draws the tower as a scrolling stack of floors over a base line and sends a tap on an open floor
 * through a pre-game dialog into its game. Entering the scene triggers draw, which asks the model
 * for the floors and has makeFloor dress each one by its state. Open floors get a button and a
 * pacing figure; closed ones hand their level row to a replaceable opener or show a toast. Floor
 * callbacks lead to play, which hands the same options to the dialog and then to the game scene.
 */
#include "app/views/scenes/meta/sMoshenTower.h"

#include <algorithm>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/busfunc.h"
#include "app/net/Request.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/hopAction.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/layers/uiBeforePlayNm.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Random.h"

QV_REGISTER_VIEW(sMoshenTower)

namespace {

// A function-local static exists from its first use, so an opener can be set at any point of
// start-up. It is shared by every instance of the scene.
sMoshenTower::LockedOpener& lockedOpener() {
  static sMoshenTower::LockedOpener opener;
  return opener;
}

void hideNamed(engine::Node* root, const char* name) {
  if (auto* node = root->findDescendantByName(name)) node->setVisible(false);
}

}  // namespace

// Passing an empty function removes the opener and brings back the toast.
void sMoshenTower::setLockedOpener(LockedOpener opener) { lockedOpener() = std::move(opener); }
bool sMoshenTower::hasLockedOpener() { return static_cast<bool>(lockedOpener()); }

void sMoshenTower::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  draw();
  addComponent(pluginUM::kName);
  if (auto* um = component<pluginUM>()) um->umRecordPageClicks("MoshenTower");
}

// Rebuilds everything from nothing, so it can be called again to show changed floors. Without a
// background it leaves the scene as it is.
void sMoshenTower::draw() {
  engine::Node* bg = this->bg();
  if (!bg) return;
  bg->removeAllChildren();
  // These are plain pointers to the nodes just removed, so they must be dropped in the same step.
  floorViews_.clear();
  floors_ = mMoshenTower::floors();

  // Floors bottom-up; each is drawn over the one above it.
  std::vector<engine::Node::Ptr> views;
  const int n = static_cast<int>(floors_.size());
  for (int i = 0; i < n; ++i) {
    auto view = makeFloor(floors_[static_cast<std::size_t>(i)]);
    view->setName("floor" + std::to_string(i + 1));
    // With three floors the orders are 3, 2 and 1, which puts the lowest floor in front where
    // neighbours overlap.
    view->setLocalZOrder(n - i);
    floorViews_.push_back(view.get());
    views.push_back(view);
  }
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();

  // The base line with its two hills.
  auto line = qv::ui::newScale9Sprite("xian", {visible.width * 0.9f, 8});
  line->setName("baseLine");
  auto hill = qv::ui::newSprite("levelui/shan");
  hill->setName("hillLeft");
  qv::ui::addToRelAp(hill, line.get(), kvq::AP_BR, engine::Vec2{0.15f, 1.f});
  auto mirrored = qv::ui::newSprite("levelui/shan");
  mirrored->setName("hillRight");
  // The negative scale flips the same image, so the right hill mirrors the left one.
  mirrored->setScaleX(-1);
  qv::ui::addToRelAp(mirrored, line.get(), kvq::AP_BR, engine::Vec2{0.85f, 1.f});

  std::vector<engine::Node::Ptr> items{line};
  items.insert(items.end(), views.begin(), views.end());
  // The negative gap slides neighbouring items over each other by kFloorOverlap.
  auto stack = QVLayout::createWithItems(items, QVLayout::HorCen, -kFloorOverlap);
  stack->setName("tower");
  const engine::Size content = stack->getContentSize();
  qv::ui::ScrollOptions so;
  so.dir = "ver";
  // The view shrinks to a small tower and is otherwise capped: at a visible height of 1000,
  // content of 3000 gets a view of 900 and content of 600 gets 600.
  so.size = engine::Size{std::min(content.width, visible.width), std::min(content.height, visible.height * 0.9f)};
  so.ap = kvq::AP_BC;
  so.relap = kvq::AP_BC;
  scroll_ = qv::ui::wrapScrollView(stack, so);
  scroll_->setName("towerScroll");
  // The floor list runs bottom-up, so the player starts at the first floor.
  scroll_->jumpToBottom();
  qv::ui::addToRelAp(scroll_, bg, kvq::AP_BC, engine::Vec2{0.5f, 0.1f}, {0, origin.y + 10});

  auto back = rankViewKit::backButton([this] { onBack(); });
  qv::ui::addToRelAp(back, bg, kvq::AP_BL, kvq::AP_BL, {20, 20});
}

// The layout carries a node for each of the three states, and each case hides the ones that do not
// apply. Only open and closed floors can get a button; a floor that is not ready takes no tap.
engine::Node::Ptr sMoshenTower::makeFloor(const mMoshenTower::Floor& floor) {
  auto view = qv::ui::newCSNode("lMoshenFloor.json");
  switch (floor.kind) {
    case mMoshenTower::Floor::Kind::Open: openFloor(floor, view.get()); break;
    case mMoshenTower::Floor::Kind::Closed: {
      hideNamed(view.get(), "ndUnlocked");
      hideNamed(view.get(), "ndNotReady");
      auto row = busfunc::getItemConfByItemid(floor.row->guankaItemId());
      if (!row) qv::log::warn("sMoshenTower - a floor without its level row", floor.row->guankaItemId());
      // A missing row becomes an empty object, not null, because value() throws on a null JSON
      // value. The toast text is then empty.
      nlohmann::json conf = row ? row->data() : nlohmann::json::object();
      auto button = qv::ui::newButtonForSize(view->getContentSize(), [this, conf](auto*, auto, const std::any&) {
        // Looked up at the tap and not while drawing, so an opener set later still serves floors
        // already on screen.
        if (lockedOpener()) {
          lockedOpener()(*this, conf);
          return;
        }
        Toast::makeText(conf.value("cnName", std::string()));
      });
      button->setName("btnFloor");
      qv::ui::addToCenter(button, view.get());
      break;
    }
    case mMoshenTower::Floor::Kind::NotReady:
      hideNamed(view.get(), "ndLocked");
      hideNamed(view.get(), "ndUnlocked");
      break;
  }
  return view;
}

void sMoshenTower::openFloor(const mMoshenTower::Floor& floor, engine::Node* view) {
  const auto& row = *floor.row;
  // The cast gives null for a missing row and also for a row of another type, so both take the
  // early return below.
  auto level = std::dynamic_pointer_cast<const GuankaiosConf>(busfunc::getItemConfByItemid(row.guankaItemId()));
  hideNamed(view, "ndLocked");
  hideNamed(view, "ndNotReady");
  if (!level) {
    // Nothing to enter: the floor shows open but takes no tap.
    qv::log::warn("sMoshenTower - an open floor without its level row", row.guankaItemId());
    hideNamed(view, "ndUnlocked");
    return;
  }
  // Runs for each open floor with a level row on every draw, so repeated calls for the same mode
  // are normal.
  Request::unlockGamemode(level->gamemode(), true);
  const nlohmann::json conf = level->data();
  const std::string callback = row.callback();
  // The callback name and row data are captured by value, so the button does not depend on the
  // floor reference or the level pointer after this method returns.
  auto button = qv::ui::newButtonForSize(view->getContentSize(), [this, callback, conf](auto*, auto, const std::any&) {
    if (callback == "onEnterDavuduzi")
      onEnterDavuduzi(conf);
    else if (callback == "onEnterAnlingrong")
      onEnterAnlingrong(conf);
    else
      qv::log::warn("sMoshenTower - a floor with an unknown callback", callback);
  });
  button->setName("btnFloor");
  qv::ui::addToCenter(button, view);
  if (auto* unlocked = view->findDescendantByName("ndUnlocked")) {
    // Shows just the child named after the level and hides its siblings. If no name matches, all
    // of them are hidden and the figure steps below are skipped.
    for (const auto& child : unlocked->getChildren()) child->setVisible(child->getName() == level->ename());
    if (auto* scene = unlocked->getChildByName(level->ename())) {
      // The child tagged 100 stays hidden without a current player or until that player has
      // unlocked this level's princess.
      if (auto* princess = scene->getChildByTag(100))
        princess->setVisible(CurUser && CurUser->isGodnessUnlocked(row.guankaItemId()));
      // The child tagged 200 paces over half the floor's width, setting off to the right.
      if (auto* figure = scene->getChildByTag(200)) walk(figure, view->getContentSize().width / 2, true);
    }
  }
}

// Runs one leg of an endless walk and starts the opposite leg when it ends, so the figure swings
// between two points. Each leg begins with a random pause of 0.5 to 4 seconds. A distance of 300
// takes 15 seconds in 20 hops.
void sMoshenTower::walk(engine::Node* figure, float distance, bool right) {
  const float pause = static_cast<float>(0.5 + engine::random::uniform01() * 3.5);
  const float seconds = distance / 20.f;
  // A distance under 15 would round down to no hops, so at least one is kept.
  const int hops = std::max(1, static_cast<int>(distance / 15.f));
  // Taking the absolute value first sets the facing whatever the previous leg left, and keeps the
  // figure's size.
  figure->setScaleX(right ? std::abs(figure->getScaleX()) : -std::abs(figure->getScaleX()));
  std::weak_ptr<engine::Node> weakSelf = weak_from_this();
  // The figure owns its running action, so a strong pointer in the callback would form a cycle and
  // keep the figure alive. With weak pointers the walk simply ends once the scene or the figure is
  // gone.
  std::weak_ptr<engine::Node> weakFigure = figure->getPtr();
  figure->runAction(engine::Sequence::create({engine::DelayTime::create(pause),
                                              hopAction(seconds, right ? distance : -distance, 2.5f, hops),
                                              engine::CallFunc::create([weakSelf, weakFigure, distance, right] {
                                                auto self = std::dynamic_pointer_cast<sMoshenTower>(weakSelf.lock());
                                                auto node = weakFigure.lock();
                                                if (self && node) self->walk(node.get(), distance, !right);
                                              })}));
}

// The tower has its own scenes for these names: the palace map sends its Davuduzi building to
// "sGame", while this handler goes to "sGame12".
void sMoshenTower::onEnterDavuduzi(const nlohmann::json& conf) { play("sGame12", conf); }
void sMoshenTower::onEnterAnlingrong(const nlohmann::json& conf) { play("sGame13", conf); }

// Only opens the dialog; the game is entered from the dialog's callback. The dialog goes on the
// running scene, and with none running the tap has no effect.
void sMoshenTower::play(const std::string& scenename, const nlohmann::json& conf) {
  auto* running = engine::Director::getInstance()->getRunningScene();
  if (!running) return;
  const nlohmann::json options{{"scenename", scenename}, {"conf", conf}};
  auto dialog = uiBeforePlayNm::create(options);
  dialog->setName("uiBeforePlayNm");
  qv::ui::addToCenter(dialog, running);
  // Fetched now so that the callback captures no pointer to this scene and does not depend on the
  // tower still existing.
  AppBase* app = getApp();
  dialog->setCallback([app, scenename, options] {
    AudioHelper::stopMusic();
    if (!app) {
      qv::log::error("sMoshenTower - no application to enter", scenename);
      return;
    }
    try {
      app->enterSceneWithOptions(scenename, options);
    } catch (const ViewNotFoundError& e) {
      // A game scene that is not registered ends in a log entry instead of an exception leaving
      // the dialog's callback; exceptions of other types still pass through.
      qv::log::error("sMoshenTower - the game cannot be entered", scenename, std::string(e.what()));
    }
  });
  dialog->show();
}

void sMoshenTower::onBack() { enterMainScene(getApp(), "sMoshenTower"); }
