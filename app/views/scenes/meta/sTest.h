#pragma once
// The developer's scene, entered only by its name ("sTest", e.g. with
// --scene sTest): a play button that enters the rich-colour main screen
// 1 s after each tap, whatever style the player chose, and exercises of the
// UI kit that a developer calls by hand while working on it: the queue
// component, shape samples on draw nodes and a draggable icon. It stands on
// the base view alone (no paper background, no page-view report) and
// prepares none of the player's data.

#include <vector>

#include "app/QVView.h"
#include "app/utilities/scheduler.h"

namespace engine {
class DrawNode;
}

class sTest : public QVView {
 public:
  static constexpr float kPlayScale = 1.4f;
  static constexpr float kPlayDelay = 1.f;

  void onEnterTransitionDidFinish() override;
  void onExit() override;

  void setupUi();
  void removeAndroidLaunchImage();
  void onPlay();
  void testQueueComponent();
  void _displayForumIcon();

  // Shape samples: each adds a new draw node at 20% of the width and half the
  // height, and draws one white shape on it.
  void _drawCardinalSpline();
  void _drawCatmullRom();
  void _drawCubicBeizer();
  void _drawQuadBeizer();
  void _drawSolidRect();
  void _drawPoly();
  void _drawRect();
  void _drawPoint();
  void _drawPoints();
  void _drawLine();
  void _drawRoundedRectangle();

 private:
  engine::DrawNode* newSample(float lineWidth);

  std::vector<scheduler::Handle> plays_;
};
