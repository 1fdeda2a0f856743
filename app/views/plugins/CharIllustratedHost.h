#pragma once
// What the collection plug-in needs of its game scene: the mode being
// played, the analytics hooks of a collected card, the god's unlock, and
// the scene on which the queued cards are shown.

namespace engine {
class Node;
}

class CharIllustratedHost {
 public:
  virtual ~CharIllustratedHost() = default;
  virtual int illustratedGamemode() const = 0;
  virtual void gaOnUnlockCharIllustrated(int index) = 0;
  virtual void umOnUnlockCharIllustrated(int index) = 0;
  virtual void unlockGodModeByIllustration() = 0;
  // The node a card is centred on when its turn comes, or null.
  virtual engine::Node* illustratedScene() = 0;
};
