#pragma once
// The clothes shop over the player's home: every clothes (tab 1) and hair
// (tab 2) row of the game data as a piece button drawn by its state (owned,
// on sale, locked), a detail of the selected piece on a preview figure that
// wears the pieces chosen in both tabs, and a buy button that sells the
// piece for gold in one step. A touch outside the panel closes it.
//
// Events on its event component: "onTabSelected" (tab index),
// "onItemSelected" and "refreshItemUi" (the piece's row, a
// std::shared_ptr<const ConfRow>).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/QVView.h"
#include "app/model/screens/mHuanzhuang.h"

class ConfRow;
class GameObject;
class huanzhuangTabs;
class mRadioGroup;
class uiCharacter;

namespace engine::ui {
class ScrollView;
}

class uiHuanzhuangShop : public QVView {
 public:
  using Row = std::shared_ptr<const ConfRow>;
  static constexpr float kPanelWidth = 700.f;
  static constexpr float kPanelHeight = 1000.f;
  static constexpr float kPieceWidth = 220.f;
  static constexpr float kPieceHeight = 300.f;
  static constexpr float kRowGap = 10.f;

  static std::shared_ptr<uiHuanzhuangShop> create();
  ~uiHuanzhuangShop() override;

  void selectTab(int index);
  void onBuy(const Row& row);
  void onClose();

  std::string addEventListener(const std::string& name, qv::QvListener handler);

  int currentTab() const { return tab_; }
  const mHuanzhuang::Preview& preview() const { return preview_; }
  const Row& selectedRow() const { return selected_; }
  engine::Node* panel() const { return panel_; }
  engine::Node* detail() const { return detail_; }
  engine::ui::ScrollView* grid() const { return grid_; }
  // The piece button of an id on the current tab, or nullptr.
  engine::Node* pieceButton(long long id) const;
  uiCharacter* previewFigure() const { return figure_; }

 protected:
  void afterCreate() override;

 private:
  struct Piece {
    Row row;
    std::unique_ptr<GameObject> host;  // carries the radio plug-in
    engine::Node* button = nullptr;
  };

  // The steps of the build.
  void buildBackdrop(const engine::Size& visible);
  void buildPanel();
  void listenForSelection();

  void onTabSelected(int index);
  void rebuildGrid();
  void layOutGrid(std::size_t n);
  void addPiece(const Row& row, const engine::Vec2& at);
  void watchPiece(const Piece& piece);
  void drawPiece(const Piece& piece, bool selected) const;
  void onPieceSelected(const Row& row);
  void drawDetail(const Row& row);
  void buildPreviewFigure();
  std::vector<engine::Node::Ptr> detailColumn(const Row& row);
  engine::Node::Ptr buyButton(const Row& row);
  void redrawAll(const Row& row);
  void dispatch(const char* name, const Row& row);

  int tab_ = 1;
  mHuanzhuang::Preview preview_{{}};
  Row selected_;
  std::vector<Piece> pieces_;
  std::shared_ptr<mRadioGroup> pieceGroup_;
  std::unique_ptr<huanzhuangTabs> tabs_;
  // What the last rebuild of the grid and of the detail took away: a button
  // may still be answering its touch. Each is let go at the next rebuild.
  std::vector<engine::Node::Ptr> retiredGrid_;
  engine::Node::Ptr retiredDetail_;
  engine::Node* panel_ = nullptr;
  engine::Node* frame_ = nullptr;
  engine::Node* detail_ = nullptr;
  engine::ui::ScrollView* grid_ = nullptr;
  uiCharacter* figure_ = nullptr;
  bool closing_ = false;
};
