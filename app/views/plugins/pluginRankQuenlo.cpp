/*
 * Builds the account panel and hangs it in the node that the host supplies. The login state is
 * read once, when the panel is set up, and decides which content buildKind makes. Both buttons
 * start an account request whose callback ends in notifyHost, through which the host can rebuild.
 */
#include "app/views/plugins/pluginRankQuenlo.h"

#include "app/components/GameObject.h"
#include "app/configs/kvq.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/rankViewKit.h"
#include "engine/Director.h"

pluginRankQuenlo::pluginRankQuenlo() {
  defineMethod("pSetupQuenloRankSummary", this, &pluginRankQuenlo::pSetupQuenloRankSummary);
}

QV_REGISTER_COMPONENT(pluginRankQuenlo)

void pluginRankQuenlo::pSetupQuenloRankSummary() {
  if (!target) return;
  auto* holder = target->call<engine::Node*>("btnHoldon");
  if (!holder) {
    qv::log::error("pluginRankQuenlo - the host gives no btnHoldon");
    return;
  }
  const bool loggedIn = CurUser && CurUser->isLoggedIn();
  auto row = QVLayout::createWithItems({buildKind(loggedIn ? NICKNAME : ANNOY_LOGIN)}, QVLayout::VerCen, 10);
  row->setName("quenloPanel");
  // The lower edge 70 above the bottom of the visible area, in the holder's space.
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  // Only the y of this point is used; x comes from the holder's own centre. With the visible
  // bottom at world y 0 and an unscaled holder whose origin is at y 200, the panel's lower edge
  // lands at 70 - 200 = -130.
  const engine::Vec2 bottom = holder->convertToNodeSpace({visible.getMidX(), visible.getMinY() + 70});
  qv::ui::addTo(row, holder, kvq::AP_BC, {holder->getContentSize().width / 2, bottom.y});
}

engine::Node::Ptr pluginRankQuenlo::buildKind(ButtonKind kind) {
  // The callbacks hold the plug-in weakly because an answer may come after the screen has closed.
  // Every kind other than NICKNAME gets the retry column.
  std::weak_ptr<Component> self = weak_from_this();
  if (kind == NICKNAME) {
    return rankViewKit::textButton("btnNickname", kNicknameText, 40, 3,
                                   [self] { quenlo::setNickname([self] { notifyHost(self); }); });
  }
  auto line = rankViewKit::label(kRetryLine, 20, rankViewKit::kBrown);
  line->setName("lblRetry");
  auto retry = rankViewKit::textButton("btnRetry", kRetryText, 30, 1,
                                       [self] { quenlo::login("", [self] { notifyHost(self); }); });
  // A column grows upward: the line at the bottom, the button above it.
  return QVLayout::createWithItems({line, retry}, QVLayout::HorCen, 2);
}

// Static, so that a callback can call it without a live plug-in; the target is read only once the
// lock has succeeded.
void pluginRankQuenlo::notifyHost(const std::weak_ptr<Component>& self) {
  auto plugin = self.lock();
  if (!plugin || !plugin->target) return;
  if (plugin->target->hasMember("_onUserLogin")) plugin->target->call("_onUserLogin");
}
