/*
 * Builds the small UI nodes that screens share, shows reward and network notices, and searches or
 * rearranges node trees. Builders mostly return an owning pointer to a node without a parent,
 * which the caller has to place; the finders, goldTip and replaceNode return raw pointers that
 * rely on the scene tree for their lifetime. Reward calls send gold to goldTip and other items
 * through their configuration row to a toast. The finders all run on one recursive walk, and the
 * mask builders all run on one mask helper. The only state kept between calls is the network
 * checker and the notice factory, each in a function-local static.
 */
#include "app/views/kit/uifunc.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/configs/ConfRow.h"
#include "app/configs/kvq.h"
#include "app/libs/netchecker/netchecker.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/User.h"
#include "app/model/rules/busfunc.h"
#include "app/net/Request.h"
#include "app/utilities/qvArray.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/qvShader.h"
#include "app/utilities/scheduler.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/gUtils.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/draw/ClippingNode.h"
#include "engine/ui/Scale9Sprite.h"

namespace uifunc {

namespace {
// Common body of the four themed buttons, which differ only in the background image. The red and
// brown ones take no userdata and pass an empty value.
std::shared_ptr<engine::ui::Button> themed(const std::string& image, const std::string& text, qv::ui::ButtonCallback cb,
                                           std::any userdata) {
  qv::ui::ButtonParams p;
  p.normal = image;
  p.scale9 = true;
  p.size = {190, 60};
  p.cb = std::move(cb);
  p.userdata = std::move(userdata);
  auto button = qv::ui::newButton(p);
  qv::ui::LabelParams lp;
  lp.text = text;
  lp.size = 40;
  lp.font = kvq::FONT_HANJ;
  lp.color = kvq::COLOR_BLACK;
  lp.outlineWidth = 2;
  lp.outlineColor = qv::color::c4b(0xFFFCDE);
  qv::ui::addToCenter(qv::ui::newTTFLabel(lp), button.get());
  return button;
}
}  // namespace

std::shared_ptr<engine::ui::Button> btnWhiteBlue(const std::string& text, qv::ui::ButtonCallback cb, std::any ud) {
  return themed("levelui/anniugezi_4", text, std::move(cb), std::move(ud));
}
std::shared_ptr<engine::ui::Button> btnBlue(const std::string& text, qv::ui::ButtonCallback cb, std::any ud) {
  return themed("levelui/anniugezi_3", text, std::move(cb), std::move(ud));
}
std::shared_ptr<engine::ui::Button> btnRed(const std::string& text, qv::ui::ButtonCallback cb) {
  return themed("levelui/anniugezi_5", text, std::move(cb), {});
}
std::shared_ptr<engine::ui::Button> btnBrown(const std::string& text, qv::ui::ButtonCallback cb) {
  return themed("levelui/anniugezi_2", text, std::move(cb), {});
}

// cliplayer9 names the same two pattern images itself, so a change of image has to be made in both
// places.
Node::Ptr darkFilledSprite(Size size) { return qv::ui::newSpriteFill("pattern_sajinxuanzhi", size.width, size.height); }
Node::Ptr shallowFilledSprite(Size size) {
  return qv::ui::newSpriteFill("pattern_sajinxuanzhi_bai", size.width, size.height);
}

// Text only, with no tap handler attached; the closing has to come from elsewhere, for example a
// mask made with closeOnTap.
std::shared_ptr<engine::Label> tipCloseHere() {
  qv::ui::LabelParams lp;
  lp.text = "点此关闭";
  lp.size = 26;
  lp.font = kvq::FONT_YUES;
  lp.color = qv::color::c4b(0xFFFCDE);
  return qv::ui::newTTFLabel(lp);
}

std::shared_ptr<engine::LayerColor> dlayer(const Node::Ptr& node, std::optional<engine::Color4B> color) {
  auto layer = qv::ui::newLayerColor(node->getContentSize(), color);
  qv::ui::addToCenter(node, layer.get());
  return layer;
}

std::string signedAmount(long long amount) {
  // The minus sign is written by hand and the amount negated, so -5 becomes "-" followed by 5.
  return amount >= 0 ? fmt::format("+{}", amount) : fmt::format("-{}", -amount);
}

Node::Ptr createKillGodGoldUi(long long amount) {
  auto ingot = qv::ui::newSprite("yuanbao");
  qv::ui::LabelParams lp;
  lp.text = signedAmount(amount);
  lp.size = 30;
  lp.font = kvq::FONT_YUES;
  lp.color = qv::color::c4b(0xAF3634);
  lp.outlineWidth = 2;
  lp.outlineColor = qv::color::c4b(0xFFFCDE);
  auto label = qv::ui::newTTFLabel(lp);
  // The name lets a caller reach the label inside the row with findNodeByName, for example to
  // change its text.
  label->setName("amount");
  auto row = QVLayout::createWithItems({ingot, label}, QVLayout::VerCen, 0);
  // Passes the row's opacity on to the ingot and the label. goldTip sets the same on its layer,
  // and its fade needs both links to reach them.
  row->setCascadeOpacityEnabled(true);
  return row;
}

// Returns null without a running scene. Otherwise the scene holds the layer, which removes itself
// after 0.4 + 3 + 0.3 = 3.7 seconds, so the returned pointer must not be kept beyond that.
Node* goldTip(long long amount) {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  auto row = createKillGodGoldUi(amount);
  const Size rs = row->getContentSize();
  // The backing is larger than the row to leave a margin: a row of 100 x 40 gets a layer of 150 x
  // 48.
  auto layer = qv::ui::newLayerColor({rs.width * 1.5f, rs.height * 1.2f}, engine::Color4B{0, 0, 0, 180});
  qv::ui::addToCenter(row, layer.get());
  const float h = layer->getContentSize().height;
  qv::ui::addToRelAp(layer, scene, kvq::AP_BC, kvq::AP_BC, {0, h});
  layer->setCascadeOpacityEnabled(true);
  // Starts invisible; the fade below brings it to 180, the same opacity the layer's colour was
  // made with.
  layer->setOpacity(0);
  const engine::Vec2 target = qv::ui::positionAt(scene, kvq::AP_BC, {0, 10});
  // Spawn runs the move and the fade-in together, and Sequence starts the wait only when both are
  // done. RemoveSelf has to stay last, since it takes the layer off the scene.
  layer->runAction(engine::Sequence::create(
      {engine::Spawn::create(
           {engine::EaseIn::create(engine::MoveTo::create(0.4f, target), 0.6f), engine::FadeTo::create(0.4f, 180)}),
       engine::DelayTime::create(3.f), engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
  return layer.get();
}

// --- two-state content buttons --------------------------------------------------
namespace {
void rideOn(const Node::Ptr& content, engine::Node* face, float dy) {
  // A face the button does not have leaves the content where it is.
  if (!face) return;
  qv::ui::addToRelAp(content, face, kvq::AP_CC, kvq::AP_CC, {0, dy});
}

// Shared by btnt and btn2it, so that plain and image buttons carry the same lettering.
qv::ui::LabelParams btnLabel(const std::string& text) {
  qv::ui::LabelParams lp;
  lp.text = text;
  lp.size = 30;
  lp.font = kvq::FONT_LANTY;
  lp.color = qv::color::c4b(0x68402A);
  return lp;
}
}  // namespace

std::shared_ptr<QVButton> btn2(qv::ui::ButtonCallback cb, std::any userdata, const Node::Ptr& content,
                               std::optional<Size> size) {
  qv::ui::ButtonParams p;
  p.normal = "levelui/btn_1";
  p.pressed = "levelui/btn_2";
  if (size) {
    p.scale9 = true;
    p.size = *size;
  }
  // The callback is left out of the parameters on purpose: the listener below needs each touch
  // phase to move the content, and calls cb itself at the end of a touch.
  auto button = qv::ui::newButton(p);
  using Type = engine::ui::Widget::TouchEventType;
  // The strong capture of content keeps it alive while rideOn moves it from one face to the other,
  // and also before it has any parent.
  button->addTouchEventListener(
      [content, cb = std::move(cb), userdata = std::move(userdata)](engine::ui::Widget* sender, Type type) {
        auto* b = static_cast<engine::ui::Button*>(sender);
        // Without content there is nothing to move, so only the end of a touch matters here.
        if (!content) {
          if (type == Type::ENDED && cb) cb(sender, type, userdata);
          return;
        }
        switch (type) {
          case Type::BEGAN: rideOn(content, b->getRendererClicked(), -5); break;
          case Type::MOVED:
            // The renderer now visible tells whether the button still looks pressed, so the
            // content follows the face the player sees when the finger slides off and back on.
            if (b->getVisibleRenderer() == b->getRendererNormal())
              rideOn(content, b->getRendererNormal(), 5);
            else
              rideOn(content, b->getRendererClicked(), -5);
            break;
          case Type::ENDED:
          case Type::CANCELED:
            // The content returns before cb runs, so cb finds the button in its resting state. A
            // cancelled touch restores the content too but calls nothing.
            rideOn(content, b->getRendererNormal(), 5);
            if (type == Type::ENDED && cb) cb(sender, type, userdata);
            break;
        }
      });
  if (content) {
    // Weak pointers, so the delayed call does not prolong the life of a button or content dropped
    // within the 0.1 seconds; it then does nothing.
    std::weak_ptr<QVButton> weakButton = button;
    std::weak_ptr<Node> weakContent = content;
    scheduler::performWithDelayGlobal(
        [weakButton, weakContent] {
          auto b = weakButton.lock();
          auto c = weakContent.lock();
          // Content that already has a parent is left alone. If a touch begins at 0.05 seconds,
          // the listener has put it on the pressed face, and this call must not pull it back to
          // the normal one.
          if (b && c && !c->getParent()) rideOn(c, b->getRendererNormal(), 5);
        },
        0.1f);
  }
  return button;
}

std::shared_ptr<QVButton> btnt(qv::ui::ButtonCallback cb, std::any userdata, const std::string& text,
                               std::optional<Size> size) {
  // The label has no other owner here; the listener made in btn2 holds it until it is placed on a
  // face.
  return btn2(std::move(cb), std::move(userdata), qv::ui::newTTFLabel(btnLabel(text)), size);
}

std::shared_ptr<QVButton> btn2it(qv::ui::ButtonCallback cb, std::any userdata, const std::string& image,
                                 const std::string& text, std::optional<Size> size) {
  auto row =
      QVLayout::createWithItems({qv::ui::newSprite(image), qv::ui::newTTFLabel(btnLabel(text))}, QVLayout::VerCen, 10);
  return btn2(std::move(cb), std::move(userdata), row, size);
}

// --- clipped panel ---------------------------------------------------------------
Node::Ptr cliplayer9(const std::string& frame, Size size, const std::string& fill,
                     std::optional<engine::Color4B> color) {
  auto layer = qv::ui::newLayer(size);
  auto clip = engine::ClippingNode::create(qv::ui::newScale9Sprite(frame, size));
  clip->setAlphaThreshold(0);
  clip->setContentSize(size);
  clip->setContentStill(true);  // only the paper or colour below, never changed
  // The stencil is placed by hand, because unlike the fill it is not added with addToCenter. For a
  // panel of 300 x 200 its centre goes to (150, 100), which lines it up with the fill.
  if (auto* stencil = clip->getStencil()) {
    stencil->setAnchorPoint(kvq::AP_CC);
    stencil->setPosition(size.width / 2, size.height / 2);
  }
  Node::Ptr filler;
  if (fill == "dark")
    filler = qv::ui::newSpriteFill("pattern_sajinxuanzhi", size.width, size.height);
  else if (fill == "shallow")
    filler = qv::ui::newSpriteFill("pattern_sajinxuanzhi_bai", size.width, size.height);
  else
    filler = qv::ui::newLayerColor(size, color);
  // The names "fill", "clip" and "frame" let callers find the parts of the finished panel with
  // findNodeByName.
  filler->setName("fill");
  qv::ui::addToCenter(filler, clip.get());
  clip->setName("clip");
  qv::ui::addToCenter(clip, layer.get());
  // One unit larger on every side than the clipped area, so it overlaps the cut edge: 300 x 200
  // gives a border of 302 x 202. It is added after the clip so that it lies over the fill.
  auto border = qv::ui::newScale9Sprite(frame, {size.width + 2, size.height + 2});
  border->setName("frame");
  qv::ui::addToCenter(border, layer.get());
  return layer;
}

// --- reward tips -----------------------------------------------------------------
namespace {
std::string itemToast(const ConfRow& row, long long num) { return fmt::format("获得{}x{}", row.text("name"), num); }
// A price that is missing or not stored as a number, such as one kept as text, counts as 0.
double priceOf(const ConfRow& row) {
  const auto* price = row.field("price");
  return price && price->is_number() ? price->get<double>() : 0.0;
}
std::optional<long long> wholeNumber(const nlohmann::json& v) {
  // Integers are returned directly and skip the double path, so large ids keep all their digits.
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Casting an infinite, NaN or too large double to long long is undefined, so these are refused
    // first. The bound also lies below 2^53, up to which a double holds each integer exactly.
    if (std::isfinite(d) && std::abs(d) < 9e15) return static_cast<long long>(d);
    return std::nullopt;
  }
  if (v.is_string()) {
    const std::string& t = v.get_ref<const std::string&>();
    // stod throws on text that does not start with a number and on values out of its range; both
    // cases end in the empty result below.
    try {
      std::size_t used = 0;
      const double d = std::stod(t, &used);
      // used is the count of characters stod consumed, so trailing text is refused: "12abc" uses 2
      // of 5 and gives nothing, while "12" uses 2 of 2 and gives 12.
      if (used == t.size() && std::isfinite(d) && std::abs(d) < 9e15) return static_cast<long long>(d);
    } catch (const std::exception&) {}
  }
  return std::nullopt;
}
}  // namespace

void tipItems(const std::vector<Reward>& rewards) {
  int position = 0;
  for (const auto& reward : rewards) {
    // Counted before any skip, so gold and unknown items leave a gap in the timing. For gold,
    // item, unknown item, item, the two toasts come after 2 and 4 seconds.
    ++position;
    if (reward.itemid == kvq::ITEMID_GOLD) {
      umeng::bonusCoin(static_cast<double>(reward.num), umeng::BONUS_QUENLO);
      goldTip(reward.num);
      continue;
    }
    auto row = busfunc::getItemConfByItemid(reward.itemid);
    if (!row) {
      qv::log::error("ItemConf not found for rewards!", reward.itemid);
      continue;
    }
    // Reported only once the row is found, because the price comes from it.
    umeng::bonusDaoju(std::to_string(reward.itemid), reward.num, priceOf(*row), umeng::BONUS_QUENLO);
    TOASTD(itemToast(*row, reward.num), 1.f, static_cast<float>(position));
  }
}

// Shows the gain only; unlike tipItems it reports nothing to umeng.
void toastItem(long long itemid, long long num) {
  if (itemid == kvq::ITEMID_GOLD) {
    goldTip(num);
    return;
  }
  if (auto row = busfunc::getItemConfByItemid(itemid)) TOAST(itemToast(*row, num), 1.f);
}

void toastItem(const nlohmann::json& itemid, const nlohmann::json& num) {
  auto id = wholeNumber(itemid);
  auto count = wholeNumber(num);
  // Both values have to convert. If either fails, the raw pair is logged and no toast appears.
  if (!id || !count) {
    qv::log::error("uifunc::toastItem - not whole numbers", itemid, num);
    return;
  }
  // Two long long arguments pick the overload above, not this one again, which is what ends the
  // call chain.
  toastItem(*id, *count);
}

void toastItems(const std::map<long long, long long>& items) {
  // Runs in ascending order of item id and adds no delay between the entries, unlike tipItems.
  for (const auto& [itemid, num] : items) toastItem(itemid, num);
}

// --- network check ---------------------------------------------------------------
namespace {
// Returns a reference to the static, so setNetworkChecker can assign through it. The static is
// built at first use, with the real checker as its starting value.
std::function<bool()>& networkChecker() {
  static std::function<bool()> f = netchecker::isNetworkConnected;
  return f;
}
// Starts empty, which checkInternetConn takes as the sign to use a plain label.
std::function<Node::Ptr(const std::string&)>& noInternetTip() {
  static std::function<Node::Ptr(const std::string&)> f;
  return f;
}
}  // namespace

void setNetworkChecker(std::function<bool()> f) {
  // An empty function is replaced by the real checker and never stored, so the checker can be
  // called after any set.
  networkChecker() = f ? std::move(f) : std::function<bool()>(netchecker::isNetworkConnected);
}
void setNoInternetTipFactory(std::function<Node::Ptr(const std::string&)> f) { noInternetTip() = std::move(f); }
bool hasNoInternetTipFactory() { return static_cast<bool>(noInternetTip()); }

bool isNetworkAvailable() {
  // The checker is asked anew at each call; no result is cached.
  const bool connected = networkChecker() && networkChecker()();
  // CurUser is tested before it is used, so with a connection but no current user the answer is
  // false.
  return connected && CurUser && CurUser->hasDownloadedArchive();
}

// onOk runs inside this call when the network is available. Otherwise it is dropped, not kept for
// a later retry, so the user has to start the action again.
void checkInternetConn(const std::string& text, std::function<void()> onOk) {
  if (isNetworkAvailable()) {
    qv::log::debug("uifunc::checkInternetConn - true");
    if (onOk) onOk();
    // Comes after onOk, so that what onOk changed in the meantime can be part of the upload.
    Request::uploadCloudArchiveForce();
    return;
  }
  qv::log::debug("uifunc::checkInternetConn - false");
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  Node::Ptr tip;
  if (noInternetTip()) tip = noInternetTip()(text);
  // Covers both a missing factory and a factory that returned null.
  if (!tip) {
    qv::ui::LabelParams lp;
    lp.text = text;
    lp.size = 30;
    lp.font = kvq::FONT_YUES;
    tip = qv::ui::newTTFLabel(lp);
  }
  // Set on either kind of notice, so a caller can find it in the scene under one name.
  tip->setName("uiNoInternetTip");
  qv::ui::addToCenter(tip, scene);
}

// --- node utilities ------------------------------------------------------------
Node* replaceNode(const Node::Ptr& newNode, Node* oldNode) {
  // With either node missing nothing is changed, and the result is the new node, which may be
  // null.
  if (!newNode || !oldNode) return newNode.get();
  if (auto* parent = oldNode->getParent()) parent->addChild(newNode);
  newNode->setAnchorPoint(oldNode->getAnchorPoint());
  newNode->setPosition(oldNode->getPosition());
  // Has to stay last: leaving the parent may release the old node, and its anchor and position are
  // read above. If it had no parent, the new node gets none either, and only the caller's pointer
  // keeps it alive.
  oldNode->removeFromParent();
  return newNode.get();
}

Node* gray(Node* node) {
  // The cast gives null for a null node and for one that is not a sprite; both are returned
  // unchanged. Children are not visited, so a container does not turn grey through this call.
  if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
    engine::effects::setProgramState(*sprite, qv::shader::getGrayProgramState());
  return node;
}

engine::ui::Button* graybtn(engine::ui::Button* button) {
  if (!button || !button->getRendererNormal()) return button;
  // Only the normal face is changed; the pressed face keeps its own look, and touches still work.
  button->getRendererNormal()->setProgramState(qv::shader::getGrayProgramState());
  return button;
}

// The smaller ratio is the largest scale at which the node still fits both ways: a 100 x 100 node
// in a 200 x 100 target gives min(2, 1) = 1. Both sides of the node must be above zero, as they
// are divisors.
float getMinScale(Size target, Size node) { return std::min(target.width / node.width, target.height / node.height); }

Node* makeFit(Node* node, const Node* target, const std::string& mode) {
  if (!node || !target) return node;
  // Content sizes leave out the current scale, so the result replaces a scale set earlier and does
  // not multiply it. For a target of 200 x 100 and a node of 100 x 100, SHOW_ALL sets 1, and any
  // other mode stretches to 2 by 1.
  const Size t = target->getContentSize(), n = node->getContentSize();
  if (mode == "SHOW_ALL")
    node->setScale(getMinScale(t, n));
  else
    node->setScale(t.width / n.width, t.height / n.height);
  return node;
}

namespace {
// stop is one flag shared by the whole recursion, so a hit deep in one branch also ends the loops
// over the siblings at each level above. visit must not add or remove children, since the loop is
// running over the list.
void walk(Node* node, const std::function<bool(Node*)>& visit, bool& stop) {
  if (stop || !node) return;
  if (visit(node)) {
    stop = true;
    return;
  }
  for (const auto& child : node->getChildren()) walk(child.get(), visit, stop);
}
}  // namespace

Node* findNodeByName(Node* root, const std::string& name) {
  Node* found = nullptr;
  bool stop = false;
  // The visitor stores the node and yields true through the comma operator, which ends the walk at
  // the first match. The root itself can match; without a match the result stays null.
  walk(
      root, [&](Node* n) { return n->getName() == name ? (found = n, true) : false; }, stop);
  return found;
}
Node* findNodeByTag(Node* root, int tag) {
  Node* found = nullptr;
  bool stop = false;
  walk(
      root, [&](Node* n) { return n->getTag() == tag ? (found = n, true) : false; }, stop);
  return found;
}
std::vector<Node*> findNodes(Node* root, const std::function<bool(Node*)>& pred) {
  std::vector<Node*> out;
  bool stop = false;
  walk(
      root,
      [&](Node* n) {
        if (pred(n)) out.push_back(n);
        // Never stops the walk, so the whole tree is searched and the matches come out in visiting
        // order.
        return false;
      },
      stop);
  return out;
}
std::vector<Node*> findNodesOfName(Node* root, const std::string& name) {
  return findNodes(root, [&](Node* n) { return n->getName() == name; });
}
// Works in two passes: the first measures the column, the second places the nodes from the top
// down. No entry may be null; an empty list gives a layer of size zero.
Node::Ptr stackDown(const std::vector<Node::Ptr>& nodes, float gap, bool centred) {
  const auto scaledHeight = [](const Node::Ptr& node) { return node->getContentSize().height * node->getScaleY(); };
  float width = 0, height = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    width = std::max(width, nodes[i]->getContentSize().width * nodes[i]->getScaleX());
    // The gap counts before each node except the first, so heights 40 and 30 with a gap of 10 give
    // 40 + 40 = 80.
    height += scaledHeight(nodes[i]) + (i ? gap : 0.f);
  }
  auto column = qv::ui::newLayer({width, height});
  float y = height;
  for (const auto& node : nodes) {
    // The anchor is at the top, so y is the upper edge of the node. In a column of height 80 with
    // a first node of 40 and a gap of 10, the first node hangs from 80 and the second from 80 - 40
    // - 10 = 30.
    qv::ui::addTo(node, column.get(), centred ? kvq::AP_TC : kvq::AP_TL, {centred ? width / 2 : 0.f, y});
    y -= scaledHeight(node) + gap;
  }
  return column;
}
std::vector<Node*> findNodesOfTag(Node* root, int tag) {
  return findNodes(root, [&](Node* n) { return n->getTag() == tag; });
}
std::map<std::string, Node*> findNodes2dict(Node* root, const std::function<bool(Node*)>& pred) {
  std::map<std::string, Node*> out;
  // When several matches share a name, the last one visited wins, whereas findNodeByName returns
  // the first. Use findNodes2dictArray to keep them all.
  for (Node* n : findNodes(root, pred)) out[n->getName()] = n;
  return out;
}
std::map<std::string, std::vector<Node*>> findNodes2dictArray(Node* root, const std::function<bool(Node*)>& pred) {
  std::map<std::string, std::vector<Node*>> out;
  for (Node* n : findNodes(root, pred)) out[n->getName()].push_back(n);
  return out;
}

void logNodeBrief(const Node* node) {
  if (!node) return;
  const auto& s = node->getContentSize();
  const auto& a = node->getAnchorPoint();
  qv::log::debug("size", s.width, s.height, "anchor", a.x, a.y, "position:", node->getPositionX(),
                 node->getPositionY());
}

// --- masks ---------------------------------------------------------------------
namespace {
// Common base of the masks: a tap anywhere on the layer's full-size button hands the layer to
// onTap.
std::shared_ptr<engine::LayerColor> mask(std::function<void(engine::LayerColor*)> onTap) {
  const Size design = engine::Director::getInstance()->getWinSize();
  auto layer = qv::ui::newLayerColor(design, engine::Color4B{0, 0, 0, 180});
  // The layer holds the button and the button holds this callback, so a strong pointer here would
  // form a cycle and the mask would never be released.
  std::weak_ptr<engine::Node> weak = layer;
  auto button = qv::ui::newButtonForSize(
      design, [weak, onTap](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
        // The locked pointer keeps the layer alive through onTap, which may take it off its
        // parent. The downcast holds because the weak pointer was made from a LayerColor.
        if (auto l = weak.lock()) onTap(static_cast<engine::LayerColor*>(l.get()));
      });
  qv::ui::addToCenter(button, layer.get());
  return layer;
}
}  // namespace

std::shared_ptr<engine::LayerColor> createFullscreenMask(bool closeOnTap) {
  return mask([closeOnTap](engine::LayerColor* l) {
    if (closeOnTap) l->removeFromParent();
  });
}
std::shared_ptr<engine::LayerColor> createFullscreenMaskCB(std::function<void()> cb) {
  // The mask stays after the tap; removing it is up to cb.
  return mask([cb](engine::LayerColor*) {
    if (cb) cb();
  });
}
std::shared_ptr<engine::LayerColor> FSMaskWrapped(const Node::Ptr& node, bool closeOnTap) {
  auto m = createFullscreenMask(closeOnTap);
  if (node) qv::ui::addToCenter(node, m.get());
  return m;
}
std::shared_ptr<engine::LayerColor> FSMaskWrappedCB(const Node::Ptr& node, std::function<void()> cb) {
  auto m = createFullscreenMaskCB(std::move(cb));
  if (node) {
    qv::ui::addToCenter(node, m.get());
    // Gives the node a way back to its mask, for example to remove it. It is weak because the mask
    // already holds the node as a child, and a strong pointer would keep both alive for good.
    node->userObject() = std::weak_ptr<engine::LayerColor>(m);
  }
  return m;
}

// --- lists ---------------------------------------------------------------------
std::vector<std::string> getLevelUiImageList() {
  // Kept by hand, so an image added to the folder shows up here only once its name is entered,
  // without folder or extension.
  static const char* const kNames[] = {"anniugezi_2",
                                       "anniugezi_3",
                                       "anniugezi_4",
                                       "anniugezi_5",
                                       "anniugezi",
                                       "bazhe",
                                       "beijinglan",
                                       "biankuang",
                                       "biaoti",
                                       "biaotilan",
                                       "btn_1",
                                       "btn_2",
                                       "daoju_guangyun",
                                       "denglong",
                                       "diandian",
                                       "duichengezi",
                                       "fenshu",
                                       "gezi",
                                       "huangtiao",
                                       "icon_chongwan",
                                       "icon_dangqianfenshu",
                                       "icon_zuigaofenshu",
                                       "jiahao",
                                       "jindutiao",
                                       "lantiao",
                                       "quanquan",
                                       "right",
                                       "shan",
                                       "shanzi",
                                       "shitou_2",
                                       "shuxian",
                                       "shuzidise",
                                       "tankuang",
                                       "tankuanggezi_bai",
                                       "tankuanggezi",
                                       "wenhao",
                                       "wrong",
                                       "wuding_2",
                                       "wuding",
                                       "xiaohuahua_2",
                                       "xiaohuahua",
                                       "xiaokuangkuang",
                                       "yezi_zise",
                                       "yezi",
                                       "yidacheng",
                                       "yijianshashen",
                                       "yuan",
                                       "yuanbao_big",
                                       "yuanjiaokuang_1",
                                       "yuanjiaokuang_2",
                                       "zhamaomi",
                                       "davuduzi_datu",
                                       "davuduzi_name",
                                       "zisekuang"};
  std::vector<std::string> out;
  // The results still lack the root folder and extension that getImgFullPath adds: "bazhe" becomes
  // "levelui/bazhe" here and "img/levelui/bazhe.png" there.
  for (const char* n : kNames) out.push_back(std::string("levelui/") + n);
  return out;
}

std::vector<int> randNumbers(int first, int last, int count) {
  std::vector<int> all;
  // Both ends are included: 3 to 6 gives the pool 3, 4, 5, 6, and a first above last gives an
  // empty one. The whole range is built before picking, so the cost grows with the range and not
  // with count.
  for (int i = first; i <= last; ++i) all.push_back(i);
  return qv::array::randompick(all, count);
}

std::string getImgFullPath(const std::string& name) {
  // A dot anywhere, even in a folder name, counts as an extension being present, and then no
  // ".png" is added.
  const auto dot = name.find('.');
  if (dot == std::string::npos) return "img/" + name + ".png";
  // The two pieces join up to the unchanged name, so "btn.jpg" simply becomes "img/btn.jpg".
  return "img/" + name.substr(0, dot) + name.substr(dot);
}

}  // namespace uifunc
