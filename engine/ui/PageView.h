#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

// Horizontal pages of the view's size. A drag longer than the turn threshold
// (a fraction of the view's width, 30 % unless set) turns to the next or the
// previous page; a shorter one glides back. Every page reached by a glide is
// announced as a page turn.
class PageView : public ScrollView {
 public:
  enum class EventType { TURNING };
  using PageCallback = std::function<void(PageView* sender, EventType type)>;

  static std::shared_ptr<PageView> create();
  PageView();

  void addPage(const std::shared_ptr<Widget>& page);
  void removeAllPages();
  std::size_t getPageCount() const { return pages_.size(); }
  Widget* getPage(std::size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }

  long getCurrentPageIndex() const { return current_; }
  // Without animation.
  void setCurrentPageIndex(long index);
  // Glides to the page in `time` seconds.
  void scrollToPage(long index, float time = 0.3f);

  // Fraction of the width a drag must cover to turn (0.3 by default).
  void setTurnThreshold(float fraction) { threshold_ = fraction; }
  void addPageEventListener(PageCallback cb) { pageCallback_ = std::move(cb); }

  void setContentSize(const Size& size) override;
  void update(float dt) override;

 protected:
  void onDragEnded() override;
  // A wheel turn turns one page.
  bool scrollByWheel(Vec2 delta) override;

 private:
  void layoutPages();
  float pageX(long index) const;

  std::vector<std::shared_ptr<Widget>> pages_;
  long current_ = 0;
  float threshold_ = 0.3f;
  float dragStartX_ = 0;
  bool turning_ = false;
  PageCallback pageCallback_;
};

}  // namespace engine::ui
