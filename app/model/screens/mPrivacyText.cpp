/*
 * Builds the list of paragraphs on the first call and hands out the same list by reference from
 * then on.
 */
#include "app/model/screens/mPrivacyText.h"

const std::vector<std::string>& mPrivacyText::paragraphs() {
  static const std::vector<std::string> all = {
      "本宫向来珍视各位小主的隐私。在您踏入这座宫殿之前，请细细读过下面几条宫规，"
      "读毕再行入宫。",
      "您的个人资料，皆由您自愿交予本宫。本宫只在律法许可之内，将其用于为您提供游戏服务、"
      "答复您的请求；若要用于宣传，或交予他人，必先得到您明明白白的应允。",
      "您交予本宫的个人资料，本宫自当妥善看护，绝不外泄于任何第三方；唯有律法另有要求，"
      "或经您本人同意，方可例外。",
  };
  return all;
}
