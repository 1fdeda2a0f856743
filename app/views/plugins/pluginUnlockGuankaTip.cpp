/*
 * Works out the next level to unlock by score and writes the missing points into a rich-text
 * label. recompute prepares the text pattern and the target score, when a label is set or a level
 * is unlocked; a score update then fills in the difference. Setting a label does not show a number
 * by itself: that waits for the next score update.
 */
#include "app/views/plugins/pluginUnlockGuankaTip.h"

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"

pluginUnlockGuankaTip::pluginUnlockGuankaTip(int gamemode, jxUtils::GuankaConf conf)
    : gamemode_(gamemode), conf_(std::move(conf)) {
  defineMethod("hasNextGuanka", this, &pluginUnlockGuankaTip::hasNextGuanka);
  defineMethod("setUnlockGuankaTipLabel", this, &pluginUnlockGuankaTip::setUnlockGuankaTipLabel);
  defineMethod("refreshUnlockGuankaTipOnScoreUpdate", this,
               &pluginUnlockGuankaTip::refreshUnlockGuankaTipOnScoreUpdate);
  defineMethod("refreshUnlockGuankaTipOnNewGuankaUnlock", this,
               &pluginUnlockGuankaTip::refreshUnlockGuankaTipOnNewGuankaUnlock);
}

jxUtils::GuankaConf pluginUnlockGuankaTip::hasNextGuanka() const {
  if (!conf_) return nullptr;
  return jxUtils::nextUnlockByScoreGuanka(*conf_);
}

void pluginUnlockGuankaTip::setUnlockGuankaTipLabel(std::shared_ptr<engine::ui::RichText> label) {
  lbl_ = label;
  recompute();
}

void pluginUnlockGuankaTip::refreshUnlockGuankaTipOnNewGuankaUnlock() { recompute(); }

void pluginUnlockGuankaTip::recompute() {
  auto target = hasNextGuanka();
  if (target && target->gamemode() != kvq::GAMEMODE_HUANGHOU) {
    // The name is data: its braces are kept as text, not as places to fill.
    std::string name;
    // Doubled braces come out single when the pattern is formatted later, so a name "a{b" is kept
    // as "a{{b" and shown as "a{b".
    for (char c : target->cnName()) {
      name += c;
      if (c == '{' || c == '}') name += c;
    }
    // The second part is joined on after formatting, so its {} survives as the place for the
    // points.
    fmt_ = fmt::format("<div fontcolor=#68402a>解锁{}还需</div>", name) +
           "<div fontcolor=#af3634>{}</div><div fontcolor=#68402a>分</div>";
    score2unlock_ = target->unlockscore();
    return;
  }
  fmt_.reset();
  score2unlock_ = 0;
  // With fmt_ empty, later score updates leave the cleared label alone.
  if (auto label = lbl_.lock()) label->setMarkup("");
}

void pluginUnlockGuankaTip::refreshUnlockGuankaTipOnScoreUpdate(long long score) {
  auto label = lbl_.lock();
  if (!label || !fmt_) return;
  // A target of 5000 and a score of 4200 show 800.
  const long long missing = score2unlock_ - score;
  if (missing <= 0) return;
  // The pattern is built while running, so fmt::runtime is needed to pass it where a constant is
  // expected.
  label->setMarkup(fmt::format(fmt::runtime(*fmt_), missing));
}
