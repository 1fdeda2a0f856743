/*
 * Shows queued dialogs one at a time for each extended host. An entry goes from queueshow into the
 * host's queue, showNext takes it out and runs its show action, and a close event or ondialogclose
 * frees the host and moves on. The map from states() holds the lasting strong reference to each
 * host's state, while the bus listener and the own members lock weak ones. Once cleanup erases the
 * map entry, those callbacks find nothing and do nothing.
 */
#include "app/views/kit/uiQueueProtocol.h"

#include <map>

#include <fmt/format.h>

#include "app/db/GlobalSwitch.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/Queue.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"

namespace {

struct Entry {
  engine::Node::Ptr dialog;
  uiQueueProtocol::ShowAction show;
};

struct HostQueue {
  Queue<Entry> queue_;
  // Set by showNext and cleared only by onClose, so whatever a show action puts on screen has to
  // end in a close before the next entry can appear.
  bool isshowing_ = false;
};

// The queue state of each extended host. The bus listener holds the state,
// never the host, so a host that goes before its cleanup leaves nothing that
// points at it.
std::map<const GameObject*, std::shared_ptr<HostQueue>>& states() {
  static std::map<const GameObject*, std::shared_ptr<HostQueue>> m;
  return m;
}

HostQueue* stateOf(const GameObject& host) {
  auto it = states().find(&host);
  return it == states().end() ? nullptr : it->second.get();
}

void showNext(HostQueue& q) {
  if (q.queue_.isEmpty()) {
    qv::log::debug("uiQueueProtocol - nothing to show");
    return;
  }
  if (q.isshowing_) return;
  // Raised before the show action, so a queueshow called from inside that action only appends its
  // entry and returns.
  q.isshowing_ = true;
  // Taken out before the show action runs, so a close inside it moves on to
  // the next entry, not to this one again.
  std::optional<Entry> entry = q.queue_.pop();
  // An entry without a show action still counts as shown and holds the queue until a close
  // arrives.
  if (entry->show) entry->show(entry->dialog);
}

void onClose(HostQueue& q) {
  // Cleared first, because showNext returns at once while it is set. With A shown and B waiting,
  // this close pops B, leaving size 0 and the flag true again.
  q.isshowing_ = false;
  showNext(q);
}

}  // namespace

std::string uiQueueProtocol::identity(const GameObject& host) {
  return fmt::format("{}: {}", host.hostClassName(), static_cast<const void*>(&host));
}

std::string uiQueueProtocol::memoryKey(const GameObject& host) { return "uiQueueProtocol " + identity(host); }

void uiQueueProtocol::extends(GameObject& host) {
  qv::log::info("uiQueueProtocol::extends " + host.hostClassName());
  auto state = std::make_shared<HostQueue>();
  states()[&host] = state;
  std::weak_ptr<HostQueue> weak = state;
  const uifunc::ListenerHandle handle = uifunc::addListener("QVDialog_onClose", [weak](const qv::QvEvent&) {
    // The locked pointer keeps the state alive to the end of onClose, even if a show action run by
    // it calls cleanup on this host.
    if (auto q = weak.lock()) onClose(*q);
  });
  GlobalSwitch::setMem(memoryKey(host), handle);
  host.setOwnMember("queueshow", [weak](qv::MethodArgs& args) -> std::any {
    auto q = weak.lock();
    if (!q) return {};
    auto dialog = qv::detail::takeArg<engine::Node::Ptr>(args, 0);
    auto show = qv::detail::takeArg<ShowAction>(args, 1);
    if (!dialog) {
      qv::log::error("uiQueueProtocol - no dialog to queue");
      return {};
    }
    qv::ui::dialogExtends(dialog);
    q->queue_.push({std::move(dialog), std::move(show)});
    showNext(*q);
    return {};
  });
  host.setOwnMember("ondialogclose", [weak](qv::MethodArgs&) -> std::any {
    if (auto q = weak.lock()) onClose(*q);
    return {};
  });
}

void uiQueueProtocol::cleanup(GameObject& host) {
  const nlohmann::json handle = GlobalSwitch::getMem(memoryKey(host));
  if (!handle.is_number_integer()) throw qv::AssertionError("uiQueueProtocol::cleanup - host was never extended");
  uifunc::removeListener(handle.get<uifunc::ListenerHandle>());
  // Drops the map's strong reference; with it go the dialogs still waiting, unless a callback
  // holds the state at this moment.
  states().erase(&host);
  qv::log::info("uiQueueProtocol::cleanup " + identity(host));
}

void uiQueueProtocol::queueshow(GameObject& host, engine::Node::Ptr dialog, ShowAction show) {
  host.call("queueshow", std::move(dialog), std::move(show));
}

void uiQueueProtocol::ondialogclose(GameObject& host) { host.call("ondialogclose"); }

bool uiQueueProtocol::isShowing(const GameObject& host) {
  const HostQueue* q = stateOf(host);
  return q && q->isshowing_;
}

int uiQueueProtocol::size(const GameObject& host) {
  const HostQueue* q = stateOf(host);
  return q ? q->queue_.size() : 0;
}
