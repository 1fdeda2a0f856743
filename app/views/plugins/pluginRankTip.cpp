/*
 * Ties the game's score and the leaderboard service to one rank label. Scores go through tip_,
 * which decides whether the host should report them; a confirmed report triggers refresh, whose
 * answer reaches showRank. Binding resets this state, so the label has to be set after it.
 */
#include "app/views/plugins/pluginRankTip.h"

#include "app/components/GameObject.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/qvLog.h"

pluginRankTip::pluginRankTip(RankTipHost* host) : givenHost_(host) {
  defineMethod("setRankTipLabel", this, &pluginRankTip::setRankTipLabel);
  defineMethod("refreshRankTipLabel", this, &pluginRankTip::refreshRankTipLabel);
}

QV_REGISTER_COMPONENT(pluginRankTip)

void pluginRankTip::onBind_() {
  // A host given to the constructor wins over the bound target.
  host_ = givenHost_ ? givenHost_ : dynamic_cast<RankTipHost*>(target);
  tip_ = mRankTip();
  lbl_.reset();
  supported_ = false;
  if (host_) {
    gamemode_ = host_->rankTipGamemode();
    conf_ = host_->rankTipConf();
    gameType_ = host_->getGameType();
  } else {
    qv::log::error("pluginRankTip - the host is no game scene");
  }
  // The weak pointer is tested before this is touched, since an event or answer can outlive the
  // plug-in.
  std::weak_ptr<Component> self = weak_from_this();
  listener_ = uifunc::addListener(kvq::EVT_REPORT_SCORE_SUCC, [self, this](const qv::QvEvent&) {
    if (self.lock()) refresh();
  });
}

void pluginRankTip::onUnbind_() {
  if (listener_ != 0) uifunc::removeListener(listener_);
  listener_ = 0;
  // With no label, showRank drops an answer that arrives after unbinding.
  lbl_.reset();
  supported_ = false;
  host_ = nullptr;
}

void pluginRankTip::setRankTipLabel(std::shared_ptr<engine::ui::RichText> label) {
  if (!host_ || !jxUtils::supportRank(gamemode_)) return;
  supported_ = true;
  // Held weakly: once the label is destroyed, refresh asks for nothing more.
  lbl_ = label;
  refresh();
}

void pluginRankTip::refreshRankTipLabel(long long score) {
  // Scores are ignored until setRankTipLabel has accepted a label.
  if (!supported_ || !host_) return;
  if (tip_.offerScore(score)) host_->reportGameScore();
}

void pluginRankTip::refresh() {
  if (lbl_.expired() || !conf_) return;
  std::optional<std::string> id = jxUtils::leaderboardId(*conf_, gameType_);
  if (!id || id->empty()) return;
  std::weak_ptr<Component> self = weak_from_this();
  quenlo::getMyLeaderboardRank(*id, 0, [self, this](const nlohmann::json& answer) {
    if (self.lock()) showRank(answer);
  });
}

void pluginRankTip::showRank(const nlohmann::json& answer) {
  auto label = lbl_.lock();
  if (!label) return;
  // No markup means there is nothing to show, and the label keeps its text.
  std::optional<std::string> markup = tip_.offerRank(answer);
  if (!markup) return;
  label->setMarkup(*markup);
  label->stopReveal();
  label->startReveal(kRevealSpeed);
}
