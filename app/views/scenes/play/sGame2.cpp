/*
 * Plays a newcomer's guide over the board, each stage starting the next. The new-game hook tests
 * and sets the cloud key, then the guide builds a dark layer with a tap catcher and a framed text
 * that types itself. A repeated check waits for the typing to end, and only then come the hand and
 * the tap handler that closes the layer and opens the card. The layer owns what the guide needs,
 * and the delayed callbacks hold the scene and layer weakly, so they stop quietly when either is
 * gone.
 */
#include "app/views/scenes/play/sGame2.h"

#include "app/AppBase.h"

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/cloudKV.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/uiUnlockBlackIllustrated.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/draw/DrawNode.h"
#include "engine/ui/RichText.h"

QV_REGISTER_VIEW(sGame2)

namespace {

// Every "$"-separated piece on its own line, light on the dark layer.
std::string guideMarkup(const std::string& longdesc) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    // For "ab$c" the first turn finds the mark at 2, takes "ab" and moves start to 3. The second
    // finds none, so the length is a huge number that substr cuts to the end of the text, giving
    // "c", and the loop stops. Text without a mark gives one piece.
    const std::size_t end = longdesc.find('$', start);
    out += fmt::format("<div fontColor=#fffcde>{}\n</div>", longdesc.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

void sGame2::onNewGame(bool isNew) {
  sGame::onNewGame(isNew);
  // The key is set before the guide begins, so a guide that is left halfway, or that finds no row
  // to show, does not come back.
  if (cloudKV::getInstance().get(kGuideKey, false) == true) return;
  cloudKV::getInstance().set(kGuideKey, true);
  _beginGuide();
}

void sGame2::_beginGuide() {
  auto rows = jxUtils::blackIllustratedConfs(gamemode_);
  // Without a collection row for this mode there is neither text nor card, so no layer is put up.
  if (rows.empty() || !rows.front()) return;
  // The first row supplies both the typed text and the id of the card opened at the end.
  const auto row = rows.front();
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  auto layer = qv::ui::newLayerColor(visible.size, engine::Color4B{0, 0, 0, 170});
  layer->setName(kGuideLayerName);
  qv::ui::addToCenter(layer, this)->setLocalZOrder(100);
  // Swallows every tap; does nothing until the text has been typed.
  auto catcher = qv::ui::newButtonForSize(getContentSize());
  // The name is how guideTyped finds this button again to give it its handler.
  catcher->setName("guideCatcher");
  qv::ui::addToCenter(catcher, layer.get());
  auto text = addGuideText(layer.get(), guideMarkup(row->longdesc()));
  watchTyping(layer, text, row->id());
}

std::shared_ptr<engine::ui::RichText> sGame2::addGuideText(engine::Node* layer, const std::string& markup) {
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 25;
  auto text = engine::ui::RichText::create(markup, style);
  text->setName("guideText");
  qv::ui::addToCenter(text, layer);
  // The frame is drawn around the text's centre with 20 to spare on each side: a text of 400 by
  // 200 gets a frame of 440 by 240.
  const engine::Size ts = text->getContentSize();
  auto frame = engine::DrawNode::create(1.f);
  frame->setName("guideFrame");
  const engine::Vec2 c = text->getPosition();
  frame->drawRect({c.x - ts.width / 2 - 20, c.y - ts.height / 2 - 20},
                  {c.x + ts.width / 2 + 20, c.y + ts.height / 2 + 20}, engine::Color4B{0xff, 0xfc, 0xde, 255});
  layer->addChild(frame);
  text->startReveal(12);
  return text;
}

void sGame2::watchTyping(const engine::Node::Ptr& layer, const std::shared_ptr<engine::ui::RichText>& text,
                         int blackId) {
  std::weak_ptr<sGame2> weak = std::static_pointer_cast<sGame2>(shared_from_this());
  std::weak_ptr<engine::Node> weakLayer = layer;
  std::weak_ptr<engine::ui::RichText> weakText = text;
  // The typing is watched frame by frame until it has finished.
  auto watch = std::make_shared<std::function<void()>>();
  // The function refers to itself weakly; a strong reference would form a cycle and it would never
  // be freed.
  std::weak_ptr<std::function<void()>> weakWatch = watch;
  *watch = [weak, weakLayer, weakText, weakWatch, blackId] {
    auto self = weak.lock();
    auto l = weakLayer.lock();
    auto t = weakText.lock();
    if (!self || !l || !t) return;
    // While the text is still typing, one delayed action on the layer asks again after 0.1 s. Each
    // round sets up just the next one, so the chain ends with the typing or when a weak reference
    // fails.
    if (t->isRevealing()) {
      std::weak_ptr<std::function<void()>> again = weakWatch;
      l->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create([again] {
                                               if (auto f = again.lock()) (*f)();
                                             })}));
      return;
    }
    self->guideTyped(l.get(), blackId);
  };
  layer->userObject() = watch;  // the layer keeps the watch alive
  (*watch)();
}

void sGame2::guideTyped(engine::Node* layer, int blackId) {
  if (!layer || !uigrid) return;
  auto hand = qv::ui::newSprite("shou");
  hand->setName("guideHand");
  hand->setScaleX(-1);
  hand->setRotation(-90);
  hand->setAnchorPoint(kvq::AP_TC);
  // The grid and the layer have different coordinate spaces, so the cell's point goes through
  // world space. The shift of 75 to the right is added there, before the turn into layer space.
  const engine::Vec2 edge = uigrid->convertToWorldSpace(uigrid->pos({4, 1}, {1.f, 0.5f}));
  hand->setPosition(layer->convertToNodeSpace({edge.x + 75, edge.y}));
  layer->addChild(hand);
  // The two moves cancel out, 50 left and 50 back in one second, so the hand does not drift
  // however long it repeats.
  hand->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::MoveBy::create(0.5f, {-50, 0}), engine::MoveBy::create(0.5f, {50, 0})})));
  auto* catcher = layer->getChildByName("guideCatcher");
  // The button keeps this handler and sits inside the layer, so a strong reference to the layer
  // here would make a cycle.
  std::weak_ptr<engine::Node> weakLayer = layer->shared_from_this();
  std::weak_ptr<engine::Node> weakSelf = shared_from_this();
  if (auto* button = dynamic_cast<engine::ui::Widget*>(catcher))
    qv::ui::bindbuttonhandler(button, [weakLayer, weakSelf, blackId](auto*, auto, const std::any&) {
      // The guide ends with the card of the board's black tile.
      auto l = weakLayer.lock();
      auto self = weakSelf.lock();
      if (!l || !self) return;
      // The local l still holds the layer after it leaves the scene, so it is not destroyed in the
      // middle of its own button's handler.
      l->removeFromParent();
      auto card = uiUnlockBlackIllustrated::create(blackId);
      card->setName(kBlackCardName);
      qv::ui::addToCenter(card, self.get())->setLocalZOrder(100);
    });
}
