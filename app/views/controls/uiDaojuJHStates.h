#pragma once
// The selection states of the tile-swap item. The item button is their
// context: it shows the toasts, finds the model tiles, runs the swap on its
// scene and leaves its use mode; the states only decide.
//
//   StateWait4One   no tile chosen yet
//   StateWait4Two   the first tile chosen
//   StateJiaohuan   both chosen: the swap (or its refusal) is under way
//
// A tile that is not deletable (an obstacle) cannot be swapped: choosing one
// ends the use mode at once without a use. Choosing the same tile twice ends
// it 0.3 s later without a use; a real swap ends it 0.3 s later with one.

#include <functional>
#include <memory>
#include <string>

#include "app/model/boards/mTile.h"

class StateBase;

class SwapContext {
 public:
  virtual ~SwapContext() = default;
  virtual void toast(const std::string& text) = 0;
  // The model tile at a cell, or nullptr.
  virtual TilePtr modelTileAt(int x, int y) = 0;
  // The chosen tile stops wobbling and pulses.
  virtual void pulseTile(const TilePtr& tile) = 0;
  virtual void switchTiles(const TilePtr& a, const TilePtr& b) = 0;
  // The tap catcher takes no more taps.
  virtual void disableMask() = 0;
  // fn once after the delay (cancelled when the item leaves).
  virtual void later(std::function<void()> fn, float seconds) = 0;
  // The real use, then the end of use mode.
  virtual void done() = 0;
  // The end of use mode without a use.
  virtual void cancel() = 0;
  // Makes the state current and runs its onEnter.
  virtual void changeToState(std::shared_ptr<StateBase> state) = 0;
};

class StateBase {
 public:
  explicit StateBase(SwapContext& context) : context_(context) {}
  virtual ~StateBase() = default;
  virtual void onEnter() {}
  virtual void addTileAt(int /*x*/, int /*y*/) {}

  static constexpr float kEndDelay = 0.3f;
  static constexpr const char* kRefused = "这个不可以交换";

 protected:
  // The deletable model tile at the cell, or nullptr after the refusal
  // (toast and the end of use mode).
  TilePtr pick(int x, int y);
  SwapContext& context_;
};

class StateWait4One : public StateBase {
 public:
  using StateBase::StateBase;
  void onEnter() override;
  void addTileAt(int x, int y) override;
};

class StateWait4Two : public StateBase {
 public:
  StateWait4Two(SwapContext& context, TilePtr first) : StateBase(context), first_(std::move(first)) {}
  void onEnter() override;
  void addTileAt(int x, int y) override;
  const TilePtr& first() const { return first_; }

 private:
  TilePtr first_;
};

class StateJiaohuan : public StateBase {
 public:
  StateJiaohuan(SwapContext& context, TilePtr a, TilePtr b) : StateBase(context), a_(std::move(a)), b_(std::move(b)) {}
  void onEnter() override;
  // Ignored: the swap is under way.
  void addTileAt(int, int) override {}

 private:
  TilePtr a_, b_;
};
