#pragma once
// The card of one character of the collection: its name, tag, portrait and
// story on a framed card, and its reward with a claim button while the
// reward waits. A card without an open reward closes on a tap outside once
// its opening has played; after a claim it closes by itself 0.5 s later or
// at such a tap, whichever comes first, and only once.
//
// Made with (mode, index), added to a parent by the caller (centred), built
// at once. Dispatches "onClaimed" on its own event component after a claim.

#include <functional>
#include <memory>
#include <string>

#include "app/QVView.h"
#include "app/utilities/scheduler.h"

class IllustratedConf;
namespace engine {
class LayerColor;
}

class uiUnlockNormalIllustrated : public QVView {
 public:
  static constexpr float kWidth = 390.f;
  static constexpr float kHeight = 590.f;
  static constexpr float kAutoDismissDelay = 0.5f;

  static std::shared_ptr<uiUnlockNormalIllustrated> create(int mode, int index);

  uiUnlockNormalIllustrated(int mode, int index, bool god = false);
  ~uiUnlockNormalIllustrated() override;

  void afterCreate() override;
  void onExit() override;

  void setCbOnDismiss(std::function<void()> callback) { cbOnDismiss_ = std::move(callback); }
  void onDismiss();
  void dismiss();
  void onClaim();

  long long cardId() const { return cardId_; }
  bool isGod() const { return god_; }
  bool isClosing() const { return closing_; }
  // The background button answers taps (after the opening, without an open reward).
  bool isBackgroundBound() const { return backgroundBound_; }
  engine::Node* content() const { return content_; }

 private:
  void buildContent();
  void updateClaimArea();
  void bindBackground();
  void playOpening();
  void decorate();

  int mode_;
  int index_;
  bool god_;
  long long cardId_;
  std::shared_ptr<const IllustratedConf> row_;
  bool hasReward_ = false;
  engine::LayerColor* bgLayer_ = nullptr;
  engine::Node* bgButton_ = nullptr;
  engine::Node* content_ = nullptr;
  engine::Node* claimArea_ = nullptr;
  std::function<void()> cbOnDismiss_;
  scheduler::Handle autoDismiss_ = 0;
  bool backgroundBound_ = false;
  bool closing_ = false;
};

// The god card of a mode: the same card with a golden title, flowers, the
// flower particle and a floating portrait.
class uiUnlockGodIllustrated : public uiUnlockNormalIllustrated {
 public:
  static std::shared_ptr<uiUnlockGodIllustrated> create(int mode, int index);
  uiUnlockGodIllustrated(int mode, int index) : uiUnlockNormalIllustrated(mode, index, true) {}
};
