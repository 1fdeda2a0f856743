#pragma once
// The collection in play of one game scene: the collected-flag map of the
// scene's mode (every card row of the mode, true when the player owned the
// card when the scene bound it) and the decision what to do when a
// character comes onto the board. Only offer() changes the map, so a card
// is offered at most once per scene, recorded or not.

#include <functional>
#include <map>
#include <optional>
#include <string>

class mCharIllustrated {
 public:
  // Index from which a card opens as a dialog by default.
  static constexpr int kMinCharIlluPopupIndex = 4;

  struct Offer {
    long long cardId = 0;
    int index = 0;
    bool withDialog = false;
    // 1-based place in the dialog queue; -1 the end.
    int position = -1;
    // The dialog queue's key, "uiUnlockCharIllustrated_%d" with the index.
    std::string key;
    // Collecting it unlocks the mode's god.
    bool godness = false;
  };

  // owned(card id): the player has an item of that id.
  mCharIllustrated(int gamemode, const std::function<bool(long long)>& owned);

  int gamemode() const { return gamemode_; }
  bool isSupport() const { return isSupport_; }
  const std::map<long long, bool>& collected() const { return collected_; }

  // The card mode/index, when it is one of the scene's cards still to be
  // offered; the flag is then set. No flag: a dialog from index 4; no
  // position: the end of the queue.
  std::optional<Offer> offer(int mode, int index, std::optional<bool> withDialog = std::nullopt,
                             std::optional<int> position = std::nullopt);

  static std::string queueKey(int index);

 private:
  int gamemode_;
  bool isSupport_;
  std::map<long long, bool> collected_;
};
