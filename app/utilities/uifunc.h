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

#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvui.h"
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

// --- fills -----------------------------------------------------------------
Node::Ptr darkFilledSprite(Size size);
Node::Ptr shallowFilledSprite(Size size);
// "点此关闭", size 20, FONT_YUES, #FFFCDE.
std::shared_ptr<engine::Label> tipCloseHere();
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

// --- network check -------------------------------------------------------------
// The network-state checker; until one is installed, no connection.
void setNetworkChecker(std::function<bool()> isNetworkConnected);
// The no-internet notice made with a text; until one is installed, a label.
void setNoInternetTipFactory(std::function<Node::Ptr(const std::string&)> factory);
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
