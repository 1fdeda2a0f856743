/*
 * Shows queued dialogs one at a time, using a Queue component that it adds to itself at binding.
 * queueshow wraps dialog, callback and key into an entry and stores it; showNext copies the front
 * entry and runs its callback while showing_ holds back others. The close event removes the front
 * entry and starts the next, so queueshow needs a bound component.
 */
#include "app/components/ui/UIQueue.h"

#include "app/components/behavior/Queue.h"
#include "app/utilities/qvLog.h"
#include "engine/Director.h"

namespace components {
namespace {

// The function-local static is built on first use, so an installer may be set during start-up in
// any order.
UIQueue::Installer& installer() {
  static UIQueue::Installer fn;
  return fn;
}

}  // namespace

void UIQueue::setCloseNotifierInstaller(Installer fn) { installer() = std::move(fn); }
bool UIQueue::hasCloseNotifierInstaller() { return static_cast<bool>(installer()); }

UIQueue::UIQueue() {
  defineMethod("queueshow", [this](qv::MethodArgs& args) -> std::any {
    auto dialog = qv::detail::takeArg<std::shared_ptr<engine::Node>>(args, 0);
    auto showFn = qv::detail::takeArg<ShowFn>(args, 1);
    std::optional<std::string> key;
    if (args.size() > 2 && args[2].has_value()) key = qv::detail::takeArg<std::string>(args, 2);
    int position = args.size() > 3 && args[3].has_value() ? qv::detail::takeArg<int>(args, 3) : -1;
    queueshow(std::move(dialog), std::move(showFn), std::move(key), position);
    return {};
  });
}

UIQueue::~UIQueue() {
  if (closeListener_) uifunc::removeListener(closeListener_);
}

void UIQueue::onBind_() {
  addComponent(Queue::kName);
  showing_ = false;
  // The listener holds a weak pointer, so it neither keeps the component alive nor calls one
  // already destroyed.
  std::weak_ptr<Component> self = weak_from_this();
  closeListener_ = uifunc::addListener("QVDialog_onClose", [self](const qv::QvEvent&) {
    if (auto alive = self.lock()) static_cast<UIQueue*>(alive.get())->onDialogClosed();
  });
}

void UIQueue::onUnbind_() {
  if (closeListener_) uifunc::removeListener(closeListener_);
  closeListener_ = 0;
}

int UIQueue::size() const {
  auto* q = component<Queue>();
  return q ? q->size() : 0;
}

void UIQueue::queueshow(std::shared_ptr<engine::Node> dialog, ShowFn showFn, std::optional<std::string> key,
                        int position) {
  auto* q = component<Queue>();
  if (!q) {
    qv::log::error("UIQueue - queueshow before binding");
    return;
  }
  if (key) {
    bool found = false;
    q->traverse([&](const std::any& item) {
      if (auto* e = std::any_cast<Entry>(&item); e && e->key == key) found = true;
    });
    if (found) {
      qv::log::debug("相同key已存在", *key);
      return;
    }
  }
  // Runs after the key check, so a dialog dropped as a duplicate gets no notifier.
  if (dialog && installer()) installer()(*dialog);
  Entry entry{std::move(dialog), std::move(showFn), std::move(key)};
  if (position == -1) {
    q->push(std::move(entry));
  } else {
    q->insertAt(std::move(entry), position);
  }
  showNext();
}

void UIQueue::showNext() {
  auto* q = component<Queue>();
  if (!q || q->isEmpty()) {
    qv::log::debug("没有要显示的对话框");
    if (target && target->hasMember("onUiQueueEmpty")) target->call("onUiQueueEmpty");
    return;
  }
  if (showing_) {
    qv::log::debug("已经有对话框在显示，需要等待");
    return;
  }
  qv::log::debug("显示下一个对话框");
  // Set before the callback runs, so a queueshow made from inside it only queues its dialog.
  showing_ = true;
  // The copy shares ownership of the dialog, so it outlives a removal of the queued entry during
  // the callback.
  std::any front = q->top();
  if (auto* e = std::any_cast<Entry>(&front); e && e->showFn)
    e->showFn(engine::Director::getInstance()->getRunningScene());
}

void UIQueue::onDialogClosed() {
  if (auto* q = component<Queue>()) q->pop();  // releases the dialog it kept
  // Must be cleared before showNext, which otherwise returns at its showing_ check.
  showing_ = false;
  showNext();
}

}  // namespace components

QV_REGISTER_COMPONENT(components::UIQueue)
