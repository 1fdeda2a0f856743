#pragma once
// The board animator of the swipe scenes: turns the events of a swipe-family
// model into tile animations on the board widget and reports back to its
// scene through the controller callbacks (GameController.h).
//
// A plain object, not a node. The scene makes it with uiGame::create(),
// binds it in the order setUiGrid, setController, setTileScale, setGame, and
// keeps it for its own life. The animator follows the model without driving
// it; it keeps only weak references to the tile sprites (the scene's pool
// owns them).
//
// Times, in seconds, for a distance d in cells, times the time scale:
//   d <= 1: move 0.04, merge pop 0.1; d = 2: 0.05, 0.09; d >= 3: 0.06, 0.08.
// The time scale comes from the swipe speed v of "swipespeed" (2450 when the
// event has none): s = min(v, 3000) / 1000, scale = s^2 / 18 - 3s / 4 + 2.5,
// kept until the next swipe-speed event. Every other duration is fixed.
//
// A step that starts no animation and sends no "stepDone" would leave the
// scene waiting for an operationDone that never comes (a swipe that moves
// nothing on a full board of the modes whose rule tables name no normal
// tiles is reported as valid). The scene therefore brackets each step with
// beginStep() / endStep(): endStep reports operationDone itself when the step
// reported none and started no animation that will.

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/model/boards/mTile.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine
class GameController;
struct TileEvent;
class mGame;
class mGameLG;
class uiGrid;
namespace qv {
struct QvEvent;
}

class uiGame : public std::enable_shared_from_this<uiGame> {
 public:
  // Tag of the max-tile marker on a tile sprite.
  static constexpr int kMaxcatTag = 258;
  static constexpr const char* kMaxcatImage = "levelmenu/maomao";
  static constexpr const char* kMaxcatToast = "朕只跟在当前最高级铲屎官的身边";
  // The 24 model events the animator follows.
  static const std::array<const char*, 24>& events();

  static std::shared_ptr<uiGame> create();
  virtual ~uiGame();
  uiGame(const uiGame&) = delete;
  uiGame& operator=(const uiGame&) = delete;

  // --- binding --------------------------------------------------------------
  void setUiGrid(uiGrid* grid);
  // Reads the controller's cols.
  void setController(GameController* controller);
  void setTileScale(double scale) { tilescale_ = scale; }
  // Keeps the model and listens to its events (replacing any earlier model's
  // listeners).
  virtual void setGame(const std::shared_ptr<mGame>& game);
  // The cold-palace model speaks the same events.
  void setGame(const std::shared_ptr<mGameLG>& game);

  // --- reading the board -----------------------------------------------------
  // The sprite at a cell, or null (also for cells off the board).
  engine::Sprite* getTileAt(CellPoint cell) const;
  // Every tile sprite on the board, row by row.
  std::vector<engine::Sprite*> getAllChars() const;
  // fn(x, y, sprite or null) for every cell, rows from 1, columns from 1.
  template <class Fn>
  void traverse(Fn&& fn) const {
    for (int x = 1; x <= rows_; ++x)
      for (int y = 1; y <= cols_; ++y) fn(x, y, getTileAt({x, y}));
  }
  // Stops the sprite's actions and puts it back: rotation 0, the cell's
  // centre, the tile scale, the cell's z order. Nothing for an empty cell.
  void resetTileAt(int x, int y);
  // x * cols + y: lower rows draw over upper ones, right over left.
  int zOrder(CellPoint cell) const { return cell.x * cols_ + cell.y; }

  double timeScale() const { return timeScale_; }
  double tileScale() const { return tilescale_; }
  uiGrid* grid() const { return grid_; }
  engine::Node* maxcat() const;

  // --- steps -------------------------------------------------------------------
  // Brackets one model operation (a swipe); see the head of this file.
  void beginStep();
  void endStep();

  // --- times -------------------------------------------------------------------
  static double _timeForDistance(int d);
  static double _mergeTimeForDistance(int d);
  static double timeScaleForSpeed(std::optional<double> speed);

 protected:
  uiGame() = default;

  // Overridable by the variants.
  // The model events of events() this animator listens to (all of them here).
  virtual bool follows(const std::string& /*event*/) const { return true; }
  virtual void _removeTile(engine::Node* sprite);
  virtual void onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving);
  virtual void onUnMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving);
  virtual void onNewTile(const TilePtr& tile);
  // The eased move of a sprite to the centre of `to`, lasting T(d) scaled.
  virtual std::shared_ptr<engine::FiniteTimeAction> _moveAction(CellPoint from, CellPoint to);

  // One model event: the handler of its name (none for "combo", which has
  // nothing to show), given the event's tile payload or nullptr.
  void onEvent(const std::string& name, const qv::QvEvent& e);
  using EventHandler = void (*)(uiGame& self, const TileEvent* p);
  // Event name -> handler, built once.
  static const std::unordered_map<std::string_view, EventHandler>& eventHandlers();
  void onMove(const TilePtr& tile, CellPoint from, CellPoint to);
  void onDelete(const TilePtr& tile);
  void onSwitch(const TilePtr& a, const TilePtr& b);
  void onDeltaScore(long long delta, const TilePtr& tile);
  void onMaxcat(const TilePtr& tile);
  void onLottery(const TilePtr& tile, const std::any& target);
  void onQuickReset();

  // The map of cell -> sprite (weak).
  std::shared_ptr<engine::Sprite> at(CellPoint cell) const;
  void put(CellPoint cell, const std::shared_ptr<engine::Sprite>& sprite);
  bool onBoard(CellPoint cell) const { return cell.x >= 1 && cell.x <= rows_ && cell.y >= 1 && cell.y <= cols_; }
  // A new tile sprite from the controller, on the board at its cell.
  std::shared_ptr<engine::Sprite> placeNew(const TilePtr& tile);
  // An animation that will report operationDone has started / reports now.
  void started() { ++startedInStep_; }
  void done();
  std::shared_ptr<engine::FiniteTimeAction> doneAction();
  // Takes the sprite off the board, if both it and the animator still stand.
  std::shared_ptr<engine::FiniteTimeAction> removeAction(const std::shared_ptr<engine::Sprite>& sprite);
  // The sprite and its children wait, shrink to nothing over `time`; then the sprite goes.
  void shrinkAway(std::vector<std::shared_ptr<engine::FiniteTimeAction>>& branches,
                  const std::shared_ptr<engine::Sprite>& sprite, float wait, float time);
  // The end of a merge: an endless particle stops, the controller hears onMergeDone.
  std::shared_ptr<engine::FiniteTimeAction> mergeDoneAction(const TilePtr& merged,
                                                            const std::shared_ptr<engine::Sprite>& sprite,
                                                            const std::shared_ptr<std::weak_ptr<engine::Node>>& placed);
  // Puts the controller's merge particle on the cell and remembers it in `placed`.
  std::shared_ptr<engine::FiniteTimeAction> particleAction(CellPoint cell,
                                                           const std::shared_ptr<std::weak_ptr<engine::Node>>& placed);

  uiGrid* grid_ = nullptr;
  GameController* controller_ = nullptr;
  int cols_ = 0;
  int rows_ = 0;
  // Removes the listeners from the model that has them, if it is still there.
  std::function<void()> unlisten_;
  template <class Model>
  void listenTo(const std::shared_ptr<Model>& game);
  double tilescale_ = 1.0;
  double timeScale_ = 1.0;
  std::weak_ptr<engine::Node> maxcat_;
  std::vector<std::weak_ptr<engine::Sprite>> uitiles_;
  bool inStep_ = false;
  int startedInStep_ = 0;
  int doneInStep_ = 0;
};
