#pragma once
// What the achievement banner shows for an achievement key, and its timing.
// The rows are the achievements table (client_config/chengjiu.json); a key
// is compared as text, and the first row of the table's order that carries
// it is taken.

#include <memory>
#include <optional>
#include <string>

#include "app/configs/ConfRows.h"

class mAchievementBanner {
 public:
  // The slide in, the stay and the slide out, in seconds.
  static constexpr float kSlideTime = 0.4f;
  static constexpr float kStayTime = 2.f;
  // The rate of the ease of both slides, and the backdrop's opacity shown.
  static constexpr float kEaseRate = 0.6f;
  static constexpr int kBackdropOpacity = 128;
  // The backdrop: this share of the visible width, this many icon heights.
  static constexpr float kWidthShare = 0.7f;
  static constexpr float kHeightPerIcon = 1.1f;
  static constexpr const char* kCaption = "功成名就";

  struct Content {
    std::string image;  // "chengjiu/<icon>"
    std::string name;
  };

  // The row whose key reads as the given text, or nothing (logs "Achievement
  // Config not found!" with the key).
  static std::shared_ptr<const ChengjiuConf> findConf(const std::string& key);
  // The banner of the key: nothing when no row has the key or its icon is
  // missing or empty (then the warning "Achievement key [<key>] not found").
  static std::optional<Content> contentFor(const std::string& key);
};
