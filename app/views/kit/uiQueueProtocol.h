#pragma once
// A mix-in that gives any host its own dialog queue. Every entry carries the
// action that puts its dialog on screen (and decides how it leaves). Like
// every dialog queue it moves on at each "QVDialog_onClose" on the global
// bus, whichever dialog sent it.
//
//   uiQueueProtocol::extends(host);
//   uiQueueProtocol::queueshow(host, banner, [](const engine::Node::Ptr& d) { ...slide in... });
//
// extends installs on the host's table the own members "queueshow" (dialog,
// show action) and "ondialogclose", and keeps the handle of the host's bus
// listener in the memory layer of the settings store under a key made of the
// host's identity (memoryKey), where cleanup finds it again. The settings
// store's memory layer must be set.

#include <functional>
#include <memory>
#include <string>

#include "app/components/GameObject.h"
#include "engine/Node.h"

class uiQueueProtocol {
 public:
  using ShowAction = std::function<void(const engine::Node::Ptr& dialog)>;

  static void extends(GameObject& host);
  // Removes the host's bus listener; the memory key stays. A host that was
  // never extended is a broken caller (qv::AssertionError).
  static void cleanup(GameObject& host);

  // The host's queueshow: marks the dialog with qv::ui::dialogExtends, keeps
  // it, appends it and shows the next entry when the host is idle.
  static void queueshow(GameObject& host, engine::Node::Ptr dialog, ShowAction show);
  static void ondialogclose(GameObject& host);
  // Whether an entry of the host counts as shown, and how many wait.
  static bool isShowing(const GameObject& host);
  static int size(const GameObject& host);

  // A text unique to each live object, and the memory key made of it.
  static std::string identity(const GameObject& host);
  static std::string memoryKey(const GameObject& host);
};
