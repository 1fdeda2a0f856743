#pragma once
// The endings gallery: every ending of the game in pages of 4 rows of 3
// cells, smallest id first. An earned ending shows its word and opens its
// story; one not yet earned shows a question mark and opens a card telling
// how to earn it. Arrows and drags turn the pages. Pushed with no options;
// leaves by popping.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/views/scenes/BaseScene.h"
#include "engine/Types.h"

class JiejuConf;

namespace engine::ui {
class PageView;
class Widget;
}  // namespace engine::ui

class sEnding : public BaseScene {
 public:
  using Row = std::shared_ptr<const JiejuConf>;
  static constexpr float kCardTime = 0.3f;

  void onEnterTransitionDidFinish() override;

  void onBack();
  void displayUnlockedInfo(engine::ui::Widget* cell, const Row& row);
  void displayLockedInfo(engine::ui::Widget* cell, const Row& row);
  void onPrevPage();
  void onNextPage();

  static bool isEarned(const JiejuConf& row);

  engine::ui::PageView* pageView() const { return pages_; }
  engine::Node* prevArrow() const { return prev_; }
  engine::Node* nextArrow() const { return next_; }
  // The card now on screen (condition or image), or nullptr.
  engine::Node* card() const;

 protected:
  // What the older gallery draws differently.
  struct Style {
    std::string title;
    std::string cellImage;
    std::optional<engine::Size> cellSize;  // a button of that size holding the image, or the image's own
    std::string questionMark;
    std::optional<engine::Color4B> cardColor;  // the card's ground; none: the light paper pattern
    unsigned textColor;
    unsigned nameColor;
  };
  virtual Style style() const;
  virtual void addWayBack();
  // What an earned cell shows over its image.
  virtual engine::Node::Ptr earnedFace(const JiejuConf& row) const;
  virtual void onEarnedTapped(engine::ui::Widget* cell, const Row& row);
  // Opens a card holding the content: grows in kCardTime behind a blocker,
  // then the cell is enabled again and a tap shrinks and removes the card.
  void openCard(engine::ui::Widget* cell, const engine::Node::Ptr& content);
  // The cell image with the question mark on it.
  engine::Node::Ptr lockedCell() const;

 private:
  void draw();
  // The pages of the cells, their title, the arrows between them.
  void addPages();
  engine::Node::Ptr cellLine(const std::vector<Row>& rows, const std::vector<std::size_t>& positions);
  void addTitle();
  void addArrows();
  void updateArrows();
  std::shared_ptr<engine::ui::Widget> makeCell(const Row& row);

  engine::ui::PageView* pages_ = nullptr;
  engine::Node* prev_ = nullptr;
  engine::Node* next_ = nullptr;
  std::weak_ptr<engine::Node> card_;
  int pageCount_ = 1;
};
