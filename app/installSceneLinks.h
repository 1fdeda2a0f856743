#pragma once
// The one list of what screens take from outside: every opener, maker,
// factory and link that a scene, a dialog queue, a layer below the views or
// the application object is handed by the part that builds it. Each row
// names the link, says when the start-up installs it, installs the real part,
// empties the link again and tells whether the link holds a part of its own
// (not empty, not the stand-in).
//
// The start-up installs the rows in two stages:
//   - Loads (installSceneLinks(), the first of gameMain::serviceLoads, before
//     any scene exists): the lower layers' links (player notices, answer
//     merger, button maker), the game scenes' links (GameSceneLinks), the
//     halls' help and the tower's locked floor, the dialog queues' close
//     notifier, the loading factory, the bridges' notice sinks, the
//     achievement banner and the no-network notice;
//   - Services (installServiceLinks(), in gameMain::serviceStartSteps once
//     the managers run): the analytics link and the page views, the native
//     activity's toast, the publisher link and its service hooks, the
//     new-install test of the analytics plug-in.
//
// A new link gets a row here; the start-up test fails on a row whose link the
// real start-up leaves empty.

#include <vector>

namespace sceneLinks {

enum class Stage { Loads, Services };

struct Row {
  const char* name;
  Stage stage;
  void (*install)();
  void (*clear)();
  bool (*linked)();
};

const std::vector<Row>& rows();

}  // namespace sceneLinks

// The rows of the Loads stage, in order (a shared install runs once).
void installSceneLinks();
// The rows of the Services stage, in order.
void installServiceLinks();
