#pragma once
// The dialog-queue component ("components.ui.UIQueue"): dialogs that must not
// overlap are shown one after another. Every "QVDialog_onClose" on the global
// bus (sent by a queued dialog's close notifier when it leaves the scene, from
// whatever dialog) removes the front entry and shows the next one; when the
// queue runs empty the host's member "onUiQueueEmpty" is called when it has
// one.
//
// The close notifier is the node kit's (dialogExtends); it is installed
// through setCloseNotifierInstaller, so this component does not depend on the
// dialog classes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/components/GameObject.h"
#include "app/utilities/GlobalEventBus.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace components {

class UIQueue : public Component, public GameObject {
 public:
  static constexpr const char* kName = "components.ui.UIQueue";
  using ShowFn = std::function<void(engine::Scene* runningScene)>;
  using Installer = std::function<void(engine::Node& dialog)>;

  UIQueue();
  ~UIQueue() override;

  // Queues the dialog (kept alive while it waits) with the callback that shows
  // it on the running scene. A key already in the queue (the showing entry
  // included) drops the call. position -1 appends; another value inserts at
  // that 1-based position of the queue.
  void queueshow(std::shared_ptr<engine::Node> dialog, ShowFn showFn, std::optional<std::string> key = std::nullopt,
                 int position = -1);

  bool isShowing() const { return showing_; }
  int size() const;

  // Gives every queued dialog its close notifier; set at start-up by the node
  // kit (qv::ui::installDialogCloseNotifier, from installSceneLinks()).
  static void setCloseNotifierInstaller(Installer installer);
  static bool hasCloseNotifierInstaller();

 protected:
  std::vector<std::string> _exportedMethods() override { return {"queueshow"}; }
  void onBind_() override;
  void onUnbind_() override;

 private:
  struct Entry {
    std::shared_ptr<engine::Node> dialog;
    ShowFn showFn;
    std::optional<std::string> key;
  };
  void showNext();
  void onDialogClosed();

  bool showing_ = false;
  uifunc::ListenerHandle closeListener_ = 0;
};

}  // namespace components
