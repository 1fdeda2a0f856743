#pragma once
// The achievement banner: the achievement's icon, "功成名就" and its name on a
// black strip that slides down from the top edge of whatever scene is running,
// stays 2 s and slides back up (2.8 s in all). Banners wait in the object's
// own dialog queue and come one after another.
//
// One instance for the process, initialised on the first getInstance(). A
// banner whose turn comes while the running scene is being replaced (or while
// a transition runs) joins the scene that runs once the change is over, on the
// frame after it: a banner put on the leaving scene would never be seen.

#include <memory>
#include <string>

#include "app/components/GameObject.h"
#include "app/configs/ConfRows.h"
#include "engine/Node.h"

class uiAchievement : public GameObject {
 public:
  static uiAchievement& getInstance();

  // Queues the banner of the achievement key (nothing for an unknown key or a
  // row without an icon; see mAchievementBanner).
  void popup(const std::string& key);
  std::shared_ptr<const ChengjiuConf> _findAchievementConf(const std::string& key);
  // Builds the banner and queues it with its show action.
  void _showPopup(const std::string& image, const std::string& name);

  // Builds a banner without queueing it.
  static engine::Node::Ptr makeBanner(const std::string& image, const std::string& name);

  std::string hostClassName() const override { return "uiAchievement"; }

  // Drops the queue and its listener; the next getInstance() starts afresh
  // (tests: each test starts a new bus and settings store).
  static void reset();

 private:
  uiAchievement() = default;
  void init();
  bool initDone_ = false;
};
