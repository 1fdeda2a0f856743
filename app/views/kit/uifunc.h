#pragma once
// Small game-styled UI pieces many screens share: themed buttons, patterned
// fills and clipped panels, the gold-gain tip, the network check that guards
// online features, node utilities and masks, and the level-UI image list.
// (The global event bus half of uifunc is in GlobalEventBus.h.)

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"

namespace uifunc {

using engine::Node;
using engine::Size;

// --- themed buttons: nine-slice 190 x 60, label size 40 (FONT_HANJ, black,
// outline 2 px #FFFCDE) at the centre.
std::shared_ptr<engine::ui::Button> btnWhiteBlue(const std::string& text, qv::ui::ButtonCallback cb,
                                                 std::any userdata = {});
std::shared_ptr<engine::ui::Button> btnBlue(const std::string& text, qv::ui::ButtonCallback cb, std::any userdata = {});
std::shared_ptr<engine::ui::Button> btnRed(const std::string& text, qv::ui::ButtonCallback cb);
std::shared_ptr<engine::ui::Button> btnBrown(const std::string& text, qv::ui::ButtonCallback cb);

// --- two-state content buttons --------------------------------------------------
// Normal face "levelui/btn_1", pressed face "levelui/btn_2"; nine-slice at
// `size` when one is given, else the images' own size. The content rides on
// the face: 0.1 s after the button is made it sits on the normal face, centred
// and raised by 5; while a touch is down it is on the pressed face, lowered by
// 5 (on the normal face again once the finger leaves the button); at the end
// or cancel it is back on the normal face, and at an end cb(button, type,
// userdata) follows. The button keeps the content alive.
std::shared_ptr<QVButton> btn2(qv::ui::ButtonCallback cb, std::any userdata, const Node::Ptr& content,
                               std::optional<Size> size = std::nullopt);
// btn2 carrying a label (size 30, FONT_LANTY, #68402A).
std::shared_ptr<QVButton> btnt(qv::ui::ButtonCallback cb, std::any userdata, const std::string& text,
                               std::optional<Size> size = std::nullopt);
// btn2 carrying a QVLayout row (VerCen, gap 10) of the image's sprite and the
// same label.
std::shared_ptr<QVButton> btn2it(qv::ui::ButtonCallback cb, std::any userdata, const std::string& image,
                                 const std::string& text, std::optional<Size> size = std::nullopt);

// --- fills -----------------------------------------------------------------
Node::Ptr darkFilledSprite(Size size);
Node::Ptr shallowFilledSprite(Size size);
// The veil a dialog without a panel of its own lays over the screen: dark
// enough that light text reads on it over the busiest map.
inline constexpr engine::Color4B kReadingVeil{14, 9, 6, 225};
// "点此关闭", size 26, FONT_YUES, #FFFCDE.
std::shared_ptr<engine::Label> tipCloseHere();
// A framed panel of `size`: a layer holding, centred, a clipping node whose
// stencil is the frame image as nine-slice at `size` (alpha threshold 0), with
// the fill inside -- "dark" and "shallow" the two repeating patterns, anything
// else a colour layer of `color` (random when none) -- and over it the frame
// at size + 2 x 2. Returns the layer.
Node::Ptr cliplayer9(const std::string& frame, Size size, const std::string& fill,
                     std::optional<engine::Color4B> color = std::nullopt);
// The node, taken from its parent, centred on a colour layer of its size
// (random colour and opacity when none is given); the layer has no parent.
std::shared_ptr<engine::LayerColor> dlayer(const Node::Ptr& node, std::optional<engine::Color4B> color = std::nullopt);

// --- gold ----------------------------------------------------------------------
// "+N" for N >= 0, "-|N|" below zero.
std::string signedAmount(long long amount);
// The ingot "yuanbao" and the signed amount (size 30, FONT_YUES, #AF3634,
// outline 2 px #FFFCDE) in a row, not placed.
Node::Ptr createKillGodGoldUi(long long amount);
// Rises from the bottom of the running scene, stays 3 s, fades and goes.
Node* goldTip(long long amount);

// --- reward tips -----------------------------------------------------------------
struct Reward {
  long long itemid = 0;
  long long num = 0;
};
// For the record at position i (from 1, gold included): gold reports
// umeng::bonusCoin(num, BONUS_QUENLO) and shows goldTip(num) at once; an item
// with a configuration row reports umeng::bonusDaoju(id as text, num, price,
// BONUS_QUENLO) and toasts "获得%sx%d" (name, num) for 1 s after i seconds;
// an item without a row logs "ItemConf not found for rewards!" and is skipped.
void tipItems(const std::vector<Reward>& rewards);
// Gold: goldTip(num). An item with a configuration row: the toast
// "获得%sx%d" for 1 s. Anything else shows nothing.
void toastItem(long long itemid, long long num);
// The same from texts or numbers that name whole numbers (item ids and counts
// read from records); a value that is no whole number shows nothing.
void toastItem(const nlohmann::json& itemid, const nlohmann::json& num);
// toastItem for every pair of item id -> count.
void toastItems(const std::map<long long, long long>& items);

// --- network check -------------------------------------------------------------
// The network-state checker: netchecker::isNetworkConnected unless another
// is installed; nullptr puts the real one back.
void setNetworkChecker(std::function<bool()> isNetworkConnected);
// The no-internet notice made with a text; until one is installed, a label.
void setNoInternetTipFactory(std::function<Node::Ptr(const std::string&)> factory);
bool hasNoInternetTipFactory();
// Connected and the cloud archive fetched since start.
bool isNetworkAvailable();
// When available: onOk, then a forced cloud upload. Otherwise the notice at
// the centre of the running scene.
void checkInternetConn(const std::string& text, std::function<void()> onOk = nullptr);

// --- node utilities ------------------------------------------------------------
// The new node takes the old one's parent, anchor and position; nothing else.
Node* replaceNode(const Node::Ptr& newNode, Node* oldNode);
Node* gray(Node* node);
engine::ui::Button* graybtn(engine::ui::Button* button);
float getMinScale(Size target, Size node);
// "EXACT_FIT" (default) or "SHOW_ALL".
Node* makeFit(Node* node, const Node* target, const std::string& mode = "EXACT_FIT");
// Depth first, parent before children.
Node* findNodeByName(Node* root, const std::string& name);
Node* findNodeByTag(Node* root, int tag);
std::vector<Node*> findNodes(Node* root, const std::function<bool(Node*)>& pred);
std::vector<Node*> findNodesOfName(Node* root, const std::string& name);
// A layer just large enough for the nodes stacked top-down, `gap` apart (by
// their scaled sizes). Each node stands on its left edge (anchor top-left),
// or with `centred` on the layer's middle line (anchor top-centre).
Node::Ptr stackDown(const std::vector<Node::Ptr>& nodes, float gap, bool centred = false);
std::vector<Node*> findNodesOfTag(Node* root, int tag);
std::map<std::string, Node*> findNodes2dict(Node* root, const std::function<bool(Node*)>& pred);
std::map<std::string, std::vector<Node*>> findNodes2dictArray(Node* root, const std::function<bool(Node*)>& pred);
void logNodeBrief(const Node* node);

// --- masks ---------------------------------------------------------------------
// Black, opacity 180, the design size, with an invisible full-size button.
std::shared_ptr<engine::LayerColor> createFullscreenMask(bool closeOnTap);
std::shared_ptr<engine::LayerColor> createFullscreenMaskCB(std::function<void()> cb);
std::shared_ptr<engine::LayerColor> FSMaskWrapped(const Node::Ptr& node, bool closeOnTap);
std::shared_ptr<engine::LayerColor> FSMaskWrappedCB(const Node::Ptr& node, std::function<void()> cb);

// --- lists ---------------------------------------------------------------------
std::vector<std::string> getLevelUiImageList();
std::vector<int> randNumbers(int first, int last, int count);
// "img/BASE.EXT" (".png" without a dot).
std::string getImgFullPath(const std::string& name);

}  // namespace uifunc
