#pragma once
// The process-wide dialog queue: one dialog at a time on a parent node (the
// running scene when none is given), with two stock pop-ups. Like every
// dialog queue it moves on at each "QVDialog_onClose" on the global bus,
// whichever dialog sent it.
//
// Showing: an idle queue shows its first entry at once; while one counts as
// shown the others wait. An entry whose parent is the running scene and no
// scene runs stays first ("Wait for scene enter"): the queue counts as
// showing until the next close or onSceneEnter retries. The queue keeps every
// dialog (and the parent it was given) alive until the dialog is shown.
//
// Dialogs given to queueshow are put on screen as they are; the caller marks
// them with qv::ui::dialogExtends when their leaving is to move the queues on
// (the stock pop-ups mark their panel).

#include <memory>
#include <string>

#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/Queue.h"
#include "engine/Node.h"

class DialogQueue {
 public:
  static DialogQueue* getInstance();

  // Appends the dialog; parent nullptr stands for the running scene at the
  // time it is shown. A missing dialog is logged and ignored.
  void queueshow(engine::Node::Ptr dialog, engine::Node::Ptr parent = nullptr);
  // The same, ahead of every waiting entry (the dialog on screen stays).
  void queueshowFront(engine::Node::Ptr dialog, engine::Node::Ptr parent = nullptr);
  // Not showing any more; shows the next entry.
  void ondialogclose();
  void onSceneEnter();

  // Stock pop-ups, queued on the running scene. Each gives the queued node.
  engine::Node::Ptr popup(const std::string& text);
  engine::Node::Ptr popupAppError(const std::string& text);

  bool isShowing() const { return isshowing_; }
  int size() const { return queue_.size(); }
  // Empties the queue and marks it idle (tests start from scratch).
  void reset();

 private:
  DialogQueue();
  struct Entry {
    engine::Node::Ptr dialog;
    engine::Node::Ptr parent;  // nullptr: the running scene
  };
  void showNext();
  void queue(Entry entry, bool front);

  Queue<Entry> queue_;
  bool isshowing_ = false;
  bool initDone_ = false;
  uifunc::ListenerHandle closeListener_ = 0;
};
