/*
 * Backs the style chooser: it reads the stored style, decides whether a selection needs
 * confirming, and carries out the paid switch. The switch runs in a fixed order, with payment
 * first and the total, the stored style and the analytics report after it, so a failed payment
 * leaves all three untouched.
 */
#include "app/model/screens/mMainStyleChoice.h"

#include <fmt/printf.h>

#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/User.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvLog.h"

const std::vector<mMainStyleChoice::Option>& mMainStyleChoice::options() {
  static const std::vector<Option> all = {
      {"mainSceneStyleChooser/zhongcaiban", "「重彩怀旧版」", "sMainEasy"},
      {"mainSceneStyleChooser/dancaiban", "「淡彩家园版」", "sMainEasy2"},
  };
  return all;
}

std::string mMainStyleChoice::styleInUse() {
  const std::string stored = mPlayerSettings::getMainSceneWhich();
  for (const auto& o : options())
    if (o.scene == stored) return stored;
  // The fallback is the first option, so the options must not be empty and their order matters.
  return options().front().scene;
}

mMainStyleChoice::Step mMainStyleChoice::confirmStep(const std::string& choice, const std::string& curstyle) {
  return choice == curstyle ? Step::SameStyle : Step::Confirm;
}

std::string mMainStyleChoice::confirmText() { return fmt::sprintf(kConfirmPattern, kPrice); }

long long mMainStyleChoice::total() {
  const nlohmann::json v = cloudKV::getInstance().get(kTotalKey, 0);
  // is_number also accepts floating-point values, which matters because pay() adds the price as a
  // double.
  return v.is_number() ? v.get<long long>() : 0;
}

std::string mMainStyleChoice::totalText(long long total) { return fmt::sprintf(kTotalPattern, total); }

bool mMainStyleChoice::pay(const std::string& choice) {
  // Exactly 666 gold is enough; 665 is refused before any request is made.
  if (!CurUser || CurUser->gold() < kPrice) {
    qv::log::info("mMainStyleChoice - not enough gold for a switch", choice);
    return false;
  }
  // Captured by reference in the callback, so the callback has to run before costItem returns. It
  // stays false if no paid answer comes.
  bool paid = false;
  // The local handler answers at once; the rest follows only a paid answer.
  Request::costItem(kvq::ITEMID_GOLD, kPrice, [&paid](const Request::Response&) { paid = true; });
  if (!paid) {
    qv::log::error("mMainStyleChoice - the gold could not be taken; the style stays", choice);
    return false;
  }
  cloudKV::getInstance().accum(kTotalKey, static_cast<double>(kPrice));
  mPlayerSettings::setMainScene(choice);
  umeng::recordChangeMainUiSkin(choice);
  return true;
}
