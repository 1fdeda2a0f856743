/*
 * Detaches a dialog, checking first whether it stood alone, and keeps it alive until getApp has
 * been read.
 */
#include "app/views/layers/removeDialog.h"

#include "app/QVView.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Scene.h"

void removeDialog(QVView& dialog, const char* caller) {
  auto* parent = dialog.getParent();
  if (!parent) return;
  const bool alone = dynamic_cast<engine::Scene*>(parent) && parent->getChildrenCount() == 1;
  auto keep = dialog.getPtr();
  dialog.removeFromParent();
  // Without an application the dialog is still removed, but no scene is entered.
  if (alone && dialog.getApp()) enterMainScene(dialog.getApp(), caller);
}
