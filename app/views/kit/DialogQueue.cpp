/*
 * Feeds waiting dialogs to the screen one by one and builds two stock pop-ups that go through the
 * same queue. Both queueshow calls end in queue, which stores the entry and calls showNext; a
 * close event or a scene entry clears isshowing_ and calls showNext again. The stock pop-ups share
 * popupFrame, which builds a full-size holder, a marked panel and a close button. Removing the
 * holder takes the marked panel off the screen with it.
 */
#include "app/views/kit/DialogQueue.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

DialogQueue* DialogQueue::getInstance() {
  static DialogQueue* instance = new DialogQueue();  // lives for the process
  return instance;
}

DialogQueue::DialogQueue() {
  // Capturing this is possible because the single instance is never deleted.
  closeListener_ = uifunc::addListener("QVDialog_onClose", [this](const qv::QvEvent&) { ondialogclose(); });
  initDone_ = true;
}

void DialogQueue::reset() {
  // Touches only the queue's own state: a dialog on screen stays there, and the close listener
  // stays registered.
  queue_.clear();
  isshowing_ = false;
}

void DialogQueue::queue(Entry entry, bool front) {
  // Turned away before it is stored, since showNext would otherwise pop an empty dialog and hand
  // it to addToCenter.
  if (!entry.dialog) {
    qv::log::error("DialogQueue - no dialog to queue");
    return;
  }
  if (front) {
    queue_.insertAtFirst(std::move(entry));
  } else {
    queue_.push(std::move(entry));
  }
  showNext();
}

void DialogQueue::queueshow(engine::Node::Ptr dialog, engine::Node::Ptr parent) {
  queue({std::move(dialog), std::move(parent)}, false);
}

void DialogQueue::queueshowFront(engine::Node::Ptr dialog, engine::Node::Ptr parent) {
  queue({std::move(dialog), std::move(parent)}, true);
}

void DialogQueue::ondialogclose() {
  isshowing_ = false;
  showNext();
}

void DialogQueue::onSceneEnter() { ondialogclose(); }

void DialogQueue::showNext() {
  if (queue_.isEmpty()) {
    qv::log::debug("DialogQueue - nothing to show");
    return;
  }
  if (isshowing_) return;  // the entry waits for the next close
  // Set before the parent is looked up, so without a scene the flag stays true and later calls
  // stop at the check above; ondialogclose clears it and tries again.
  isshowing_ = true;
  // Only peeked at here: without a parent the entry must keep its place at the front.
  engine::Node* parent = queue_.peek()->parent.get();
  if (!parent) parent = engine::Director::getInstance()->getRunningScene();
  if (!parent) {
    qv::log::debug("Wait for scene enter");
    return;
  }
  // The local entry keeps the dialog and its given parent alive while the dialog is being added.
  std::optional<Entry> entry = queue_.pop();  // the queue lets go of the dialog
  qv::ui::addToCenter(entry->dialog, parent);
}

namespace {

// The holder is what gets queued and removed; panel is a plain pointer that stays valid while the
// holder keeps its child.
struct PopupParts {
  std::shared_ptr<engine::ui::Button> holder;
  engine::Node* panel;
};

// A touch-taking button of the display's size holding a black panel of 80 %
// of it, marked as a dialog; the close button removes the holder.
PopupParts popupFrame(std::uint8_t opacity, engine::Size closeSize, const std::string& caption) {
  const engine::Size ds = engine::Director::getInstance()->getWinSize();
  // Covers the whole window, so touches beside the panel land on it and not on what lies below.
  auto holder = qv::ui::newButtonForSize(ds);
  auto panel = qv::ui::newLayerColor({ds.width * 0.8f, ds.height * 0.8f}, engine::Color4B{0, 0, 0, opacity});
  panel->setName("panel");
  qv::ui::dialogExtends(panel);
  qv::ui::addToCenter(panel, holder.get());

  auto box = qv::ui::newLayerColor(closeSize, kvq::COLOR_GRAY);
  if (!caption.empty()) {
    qv::ui::LabelParams p;
    p.text = caption;
    p.font = kvq::FONT_YUES;
    p.size = 40;
    p.color = engine::Color4B{0, 0, 0, 255};
    qv::ui::addToCenter(qv::ui::newTTFLabel(p), box.get());
  }
  // The holder owns the close button through the panel and the box, so a strong pointer in the
  // callback would be a cycle.
  std::weak_ptr<engine::ui::Button> weakHolder = holder;
  auto closer = qv::ui::newButtonForSize(closeSize, [weakHolder](engine::ui::Widget*, auto, const std::any&) {
    if (auto h = weakHolder.lock()) h->removeFromParent();
  });
  closer->setName("btnClose");
  qv::ui::addToCenter(closer, box.get());
  qv::ui::addToRelAp(box, panel.get(), kvq::AP_BC, engine::Vec2{0.5f, 0.1f});
  // Above the text: the error text's scroll view reaches down over the box.
  box->setLocalZOrder(1);
  return {holder, panel.get()};
}

qv::ui::LabelParams popupText(const std::string& text, float panelWidth) {
  qv::ui::LabelParams p;
  p.text = text;
  p.font = kvq::FONT_YUES;
  p.size = 25;
  p.color = engine::Color4B{255, 255, 255, 255};
  // Lines wrap at 90 % of the panel: with a window 1000 wide the panel is 800 and the text at most
  // 720.
  p.maxwidth = panelWidth * 0.9f;
  return p;
}

}  // namespace

engine::Node::Ptr DialogQueue::popup(const std::string& text) {
  auto parts = popupFrame(200, {200, 100}, "");
  const engine::Size ps = parts.panel->getContentSize();
  auto label = qv::ui::newTTFLabel(popupText(text, ps.width));
  label->setName("lblText");
  qv::ui::addToCenter(label, parts.panel);
  // The caller gets the holder back even when it still waits behind another dialog.
  queueshow(parts.holder);
  return parts.holder;
}

engine::Node::Ptr DialogQueue::popupAppError(const std::string& text) {
  auto parts = popupFrame(180, {300, 80}, "关闭");
  const engine::Size ps = parts.panel->getContentSize();
  auto label = qv::ui::newTTFLabel(popupText(text, ps.width));
  label->setName("lblText");
  // Long error texts scroll inside 80 % of the panel's height. A window 640 high gives a panel of
  // 512 and a scroll area of 409.6, which leaves 51.2 above and below it.
  qv::ui::ScrollOptions so;
  so.dir = "ver";
  so.size = engine::Size{ps.width, ps.height * 0.8f};
  so.clipping = true;
  auto scroll = qv::ui::wrapScrollView(label, so);
  scroll->setBounceEnabled(false);
  qv::ui::addToCenter(scroll, parts.panel);
  queueshow(parts.holder);
  return parts.holder;
}
