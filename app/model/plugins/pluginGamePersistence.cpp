/*
 * Registers the four operations once for the subclasses, which supply the bodies, and fetches the
 * level record they work on when the component is bound.
 */
#include "app/model/plugins/pluginGamePersistence.h"

#include "app/components/GameObject.h"
#include "app/db/WriteFailureNotice.h"
#include "app/model/boards/TileModelHost.h"
#include "app/model/player/mGuanka.h"

pluginGamePersistence::pluginGamePersistence() {
  // Calls through a pointer to a virtual member reach the override, so subclasses need not
  // register again.
  defineMethod("_setSavedGameData", this, &pluginGamePersistence::_setSavedGameData);
  defineMethod("_getSavedGameData", this, &pluginGamePersistence::_getSavedGameData);
  defineMethod("_getSavedBestScore", this, &pluginGamePersistence::_getSavedBestScore);
  defineMethod("_reportScore", this, &pluginGamePersistence::_reportScore);
}

std::vector<std::string> pluginGamePersistence::_exportedMethods() {
  return {"_setSavedGameData", "_getSavedGameData", "_getSavedBestScore", "_reportScore"};
}

void pluginGamePersistence::onBind_() {
  // With any other kind of host, guanka keeps its value, null at first.
  if (auto* host = dynamic_cast<TileModelHost*>(target)) guanka = host->hostGuanka();
}

Request::Callback pluginGamePersistence::saveFailed(const char* operation) {
  // Only the pointer is captured, so the name must outlive the request; the subclasses pass string
  // literals.
  return [operation](const Request::Response&) { WriteFailureNotice::failed(operation); };
}
