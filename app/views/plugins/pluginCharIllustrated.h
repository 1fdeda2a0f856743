#pragma once
// The collection in play, bound onto a game scene. On binding it reads the
// host's mode, builds the collected-flag map (mCharIllustrated) and binds
// the dialog queue to the host. A character that comes onto the board is
// offered once per scene: analytics, then either recorded at once or queued
// as its card ("uiUnlockCharIllustrated_%d"), recorded (and the mode's god
// unlocked for the god card) when the queue brings the card up.
//
// The host hands itself over: addComponent(std::make_shared<pluginCharIllustrated>(host)).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/model/boards/mTile.h"
#include "app/model/screens/mCharIllustrated.h"

class CharIllustratedHost;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

class pluginCharIllustrated : public Component {
 public:
  static constexpr const char* kName = "pluginCharIllustrated";
  // The global event of a recorded card.
  static constexpr const char* kRefreshEvent = "uiIllustratedProgressBar_refreshUi";

  explicit pluginCharIllustrated(CharIllustratedHost* host = nullptr);
  // A host the plug-in keeps alive (an adapter over the scene).
  explicit pluginCharIllustrated(std::shared_ptr<CharIllustratedHost> host);

  void tryUnlockCharIllustrated(int mode, const TilePtr& tile, engine::Sprite* view = nullptr);
  void tryUnlockCharIllustratedForKey(int mode, int index, std::optional<bool> withDialog = std::nullopt,
                                      std::optional<int> position = std::nullopt);
  bool doesSupportIllustrated() const;
  std::shared_ptr<engine::Node> createIllustratedProgressBar();

  // The collected-flag map, once bound.
  const mCharIllustrated* state() const { return model_ ? &*model_ : nullptr; }

 protected:
  std::vector<std::string> _exportedMethods() override {
    return {"tryUnlockCharIllustrated", "tryUnlockCharIllustratedForKey", "doesSupportIllustrated",
            "createIllustratedProgressBar"};
  }
  void onBind_() override;
  void onUnbind_() override;

 private:
  void record(const mCharIllustrated::Offer& offer);

  std::shared_ptr<CharIllustratedHost> ownedHost_;
  CharIllustratedHost* givenHost_ = nullptr;
  CharIllustratedHost* host_ = nullptr;
  std::optional<mCharIllustrated> model_;
};
