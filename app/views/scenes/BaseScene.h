#pragma once
// The base of every full scene except the loading and debug scenes. On top
// of QVView's hooks it adds:
//   - Android back key, Escape on the desktop (between onEnter and onExit):
//     the first release shows the toast "再按一次退出程序", a second within
//     2 s (whole seconds of the wall clock) ends the app
//     (AppActivity.terminateProcess; the desktop's closes the window);
//   - the analytics page view of the scene class, begun when the enter
//     transition ends and ended at exit;
//   - the paper background bg_ ("pattern_sajinxuanzhi_bai" tiled over the
//     visible screen), made when the enter transition ends; a scene builds its
//     own content after calling BaseScene::onEnterTransitionDidFinish, so its
//     content lies over the paper;
//   - enableTouchEffect(): a ring of particles where each touch begins;
//   - scroll positions kept in the memory layer of the settings store.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/QVView.h"
#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/ui/ScrollView.h"

class BaseScene : public QVView {
 public:
  explicit BaseScene(AppBase* app = nullptr, std::optional<std::string> name = std::nullopt);

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  void enableTouchEffect();
  void _saveScrollViewPosition(engine::ui::ScrollView* sv, const std::string& key);
  void _loadScrollViewPosition(engine::ui::ScrollView* sv, const std::string& key);
  // Runs the layout's timeline on the scene from frame 0, when it has one.
  void _runTimelineIfAny(const std::string& file);
  void onKeyEvent(engine::KeyCode key, engine::Event* event);

  engine::Node* bg() const { return bg_.get(); }
  std::int64_t backTime() const { return backTime_; }

  // The analytics page view (begin, end) of a class name; the analytics
  // module installs its calls here.
  struct PageViewReporter {
    std::function<void(const std::string&)> begin;
    std::function<void(const std::string&)> end;
  };
  static void setPageViewReporter(PageViewReporter reporter);
  static bool hasPageViewReporter();

  // The exit hint and the native activity's methods.
  static constexpr const char* kExitHint = "再按一次退出程序";

 protected:
  engine::Node::Ptr bg_;
  std::int64_t backTime_ = 0;
  std::shared_ptr<engine::EventListenerKeyboard> keypadListener;
};
