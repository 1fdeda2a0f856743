/*
 * Unlocks collection cards for characters that reach the board and lets the rest of the scene ask
 * about the collection. Binding settles host_ and builds model_, and the other methods test those
 * two to learn whether they may work. An unlock runs from the tile or key through model_->offer,
 * then the host's analytics, and ends in record, either at once or from a callback in the dialog
 * queue. That callback can run much later, so it checks again that the plug-in is alive and bound.
 */
#include "app/views/plugins/pluginCharIllustrated.h"

#include "app/components/GameObject.h"
#include "app/components/ui/UIQueue.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiIllustratedProgressBar.h"
#include "app/views/layers/uiUnlockCharIllustrated.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "app/views/plugins/CharIllustratedHost.h"

QV_REGISTER_COMPONENT(pluginCharIllustrated)

pluginCharIllustrated::pluginCharIllustrated(std::shared_ptr<CharIllustratedHost> host)
    : pluginCharIllustrated(host.get()) {
  // The delegated constructor has already stored the raw pointer in givenHost_. Moving the shared
  // pointer leaves the object where it is, so givenHost_ stays valid for as long as ownedHost_
  // holds it.
  ownedHost_ = std::move(host);
}

pluginCharIllustrated::pluginCharIllustrated(CharIllustratedHost* host) : givenHost_(host) {
  defineMethod("doesSupportIllustrated", this, &pluginCharIllustrated::doesSupportIllustrated);
  defineMethod("createIllustratedProgressBar", this, &pluginCharIllustrated::createIllustratedProgressBar);
  defineMethod("tryUnlockCharIllustratedForKey", this, &pluginCharIllustrated::tryUnlockCharIllustratedForKey);
  defineMethod("tryUnlockCharIllustrated", this, &pluginCharIllustrated::tryUnlockCharIllustrated);
}

void pluginCharIllustrated::onBind_() {
  // A host given at construction wins; otherwise the target must itself implement
  // CharIllustratedHost, and the cast gives null when it does not.
  host_ = givenHost_ ? givenHost_ : dynamic_cast<CharIllustratedHost*>(target);
  if (!host_) {
    qv::log::error("pluginCharIllustrated - the host is no collection host");
    return;
  }
  // Each binding builds a new model, dropping the state of the former one. The ownership test
  // answers false while there is no CurUser.
  model_.emplace(host_->illustratedGamemode(), [](long long id) { return CurUser && CurUser->getItemByItemId(id); });
  if (target) target->addComponent(components::UIQueue::kName);
}

// Only host_ is cleared. model_ stays, so the support query and the progress bar still answer
// after unbinding, while tryUnlockCharIllustratedForKey stops at its host_ check.
void pluginCharIllustrated::onUnbind_() { host_ = nullptr; }

bool pluginCharIllustrated::doesSupportIllustrated() const { return model_ && model_->isSupport(); }

std::shared_ptr<engine::Node> pluginCharIllustrated::createIllustratedProgressBar() {
  if (!model_) return nullptr;
  return uiIllustratedProgressBar::create(model_->gamemode());
}

void pluginCharIllustrated::tryUnlockCharIllustrated(int mode, const TilePtr& tile, engine::Sprite*) {
  if (!tile) return;
  const int index = tile->imgname();
  // The comparison always fills withDialog, so for tiles this threshold decides between card and
  // silent record: an index equal to kMinCharIlluPopupIndex asks for the card, one below it does
  // not.
  tryUnlockCharIllustratedForKey(mode, index, index >= mCharIllustrated::kMinCharIlluPopupIndex);
}

void pluginCharIllustrated::record(const mCharIllustrated::Offer& offer) {
  Request::unlockCharIllustrated(offer.cardId);
  uifunc::dispatchEvent(kRefreshEvent);
  // host_ is tested here because record also runs from the queue, apart from the caller that made
  // the offer.
  if (offer.godness && host_) host_->unlockGodModeByIllustration();
}

void pluginCharIllustrated::tryUnlockCharIllustratedForKey(int mode, int index, std::optional<bool> withDialog,
                                                           std::optional<int> position) {
  if (!model_ || !host_) return;
  auto offer = model_->offer(mode, index, withDialog, position);
  // An empty offer ends the call before the analytics, so a refused character is not reported.
  if (!offer) return;
  host_->gaOnUnlockCharIllustrated(index);
  host_->umOnUnlockCharIllustrated(index);
  if (!offer->withDialog) {
    record(*offer);
    return;
  }
  auto* queue = target ? target->component<components::UIQueue>() : nullptr;
  // Without a queue the card cannot be shown, but the unlock is still recorded.
  if (!queue) {
    record(*offer);
    return;
  }
  auto card = uiUnlockCharIllustrated::create(mode, index);
  card->setName("uiUnlockCharIllustrated");
  // The callback holds the card and the plug-in weakly, so waiting in the queue does not prolong
  // their lives; the offer is copied because the local one is gone by then.
  std::weak_ptr<engine::Node> weakCard = card;
  std::weak_ptr<Component> weakSelf = weak_from_this();
  const auto chosen = *offer;
  // Recorded, and shown, only while the plug-in is still bound.
  queue->queueshow(
      card,
      [weakSelf, weakCard, chosen](engine::Scene*) {
        auto self = std::static_pointer_cast<pluginCharIllustrated>(weakSelf.lock());
        auto shown = weakCard.lock();
        if (!self || !shown || !self->host_) return;
        self->record(chosen);
        // The unlock is recorded even when no scene is available. The parent check keeps a card
        // that already hangs in a node from being added twice.
        if (auto* scene = self->host_->illustratedScene(); scene && !shown->getParent())
          qv::ui::addToCenter(shown, scene);
      },
      offer->key, offer->position);
}
