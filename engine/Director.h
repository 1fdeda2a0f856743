#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

namespace engine {

class Renderer;

// How the design resolution fills the window: FixedHeight keeps all 1280
// design points of height and widens or narrows the visible width with the
// window's shape; FixedWidth keeps the 720 points of width.
enum class ResolutionPolicy { FixedHeight, FixedWidth };

// The one director of the process: the scene stack, the frame's time and the
// services every node uses (scheduler, actions, events).
//
// Scene changes (run, replace, push, pop) take effect at the start of the
// next tick, never in the middle of a callback. On a change without a
// transition the old scene gets "exit" first, then the new one "enter" and
// "enterTransitionFinish". With a transition (a kind such as "fade" or
// "crossFade" and a time in seconds), the new scene gets "enter" when the
// change starts, the old one "exit" and the new one "enterTransitionFinish"
// when the time has run out; new touches are not delivered in between.
// A scene covered by a push gets "exit", and "enter" plus
// "enterTransitionFinish" again when the scene above it is popped.
class Director {
 public:
  static constexpr float kDesignWidth = 720.f;
  static constexpr float kDesignHeight = 1280.f;

  static Director* getInstance();

  void runWithScene(ScenePtr scene);
  void replaceScene(ScenePtr scene, const std::string& transition = "", float time = 0.f);
  void pushScene(ScenePtr scene, const std::string& transition = "", float time = 0.f);
  // Popping the last scene ends the program (isEnding).
  void popScene();
  void popToRootScene();

  Scene* getRunningScene() const;
  // The scene that will run after the pending change, or nullptr.
  Scene* getNextScene() const;
  std::size_t getSceneCount() const { return stack_.size(); }
  bool isInTransition() const { return transitionTime_ > 0; }

  // One frame without drawing: pending scene change, finished asynchronous
  // texture loads, scheduler, actions, transition. dt in seconds.
  void tick(float dt);
  // One frame with drawing when a renderer is attached.
  void mainLoop(float dt);
  // Draws the running scene (and a transition's two scenes) now.
  void drawScene();

  // Asks the frame loop to stop.
  void end() { ending_ = true; }
  bool isEnding() const { return ending_; }

  Scheduler& getScheduler() { return scheduler_; }
  ActionManager& getActionManager() { return actionManager_; }
  EventDispatcher& getEventDispatcher() { return eventDispatcher_; }

  // --- screen -------------------------------------------------------------
  // Sets the window (frame) size in pixels and the policy; recomputes the
  // visible rectangle. The default is a 720 x 1280 frame.
  void setFrameSize(int width, int height, ResolutionPolicy policy = ResolutionPolicy::FixedHeight);
  Size getFrameSize() const { return frameSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // The design size after the policy: one side is fixed, the other follows
  // the window's shape.
  Size getWinSize() const { return winSize_; }
  Size getVisibleSize() const { return winSize_; }
  Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }
  Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
  // Window pixels per design point.
  float getFrameScale() const { return frameScale_; }
  // Window pixel (y down) to design point (y up), and back.
  Vec2 convertToGL(Vec2 pixel) const;
  Vec2 convertToUI(Vec2 point) const;

  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* getRenderer() const { return renderer_; }

  // Total time ticked since the start (or the last reset), and frames.
  double getTotalTime() const { return totalTime_; }
  std::uint64_t getTotalFrames() const { return frames_; }

  // Draw order for touches: recomputed when the scene graph changed.
  void refreshVisitOrder();

  // Back to a fresh start (tests): every scene exits and is dropped; the
  // scheduler, actions and listeners are emptied; time and screen reset.
  void reset();

 private:
  Director();
  struct Change {
    enum class Kind { None, Run, Replace, Push, Pop, PopToRoot } kind = Kind::None;
    ScenePtr scene;
    std::string transition;
    float time = 0.f;
  };
  void applyChange();
  void finishTransition();

  Scheduler scheduler_;
  ActionManager actionManager_;
  EventDispatcher eventDispatcher_;
  std::vector<ScenePtr> stack_;
  Change change_;
  // Transition in progress: the scene leaving (null on a pop's cover) and
  // whether it stays on the stack (push).
  ScenePtr outgoing_;
  bool outgoingStays_ = false;
  std::string transitionKind_;
  float transitionTime_ = 0.f;
  double transitionElapsed_ = 0.0;

  Renderer* renderer_ = nullptr;
  Size frameSize_{kDesignWidth, kDesignHeight};
  Size winSize_{kDesignWidth, kDesignHeight};
  ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
  float frameScale_ = 1.f;

  double totalTime_ = 0.0;
  std::uint64_t frames_ = 0;
  std::uint64_t visitVersion_ = ~std::uint64_t{0};
  bool ending_ = false;

 public:
  // The transition's progress in [0, 1] and kind, for drawing.
  float getTransitionProgress() const;
  const std::string& getTransitionKind() const { return transitionKind_; }
  Scene* getOutgoingScene() const { return outgoing_.get(); }
};

}  // namespace engine
