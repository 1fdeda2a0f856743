/*
 * Moves a swap along a chain of states: each accepted tile goes into the next state's constructor,
 * and StateJiaohuan acts on entry, without another tap.
 */
#include "app/views/controls/uiDaojuJHStates.h"

TilePtr StateBase::pick(int x, int y) {
  TilePtr tile = context_.modelTileAt(x, y);
  // A cell without a model tile is refused just like an obstacle.
  if (tile && tile->deletable()) return tile;
  context_.toast(kRefused);
  context_.cancel();
  return nullptr;
}

void StateWait4One::onEnter() { context_.toast("选择要交换的人物~"); }

void StateWait4One::addTileAt(int x, int y) {
  TilePtr tile = pick(x, y);
  if (!tile) return;
  context_.pulseTile(tile);
  context_.changeToState(std::make_shared<StateWait4Two>(context_, tile));
}

void StateWait4Two::onEnter() { context_.toast("再选择一个~"); }

void StateWait4Two::addTileAt(int x, int y) {
  TilePtr tile = pick(x, y);
  if (!tile) return;
  context_.changeToState(std::make_shared<StateJiaohuan>(context_, first_, tile));
}

void StateJiaohuan::onEnter() {
  SwapContext& context = context_;
  // Compares pointers, so two different tiles that look alike still swap.
  if (a_ == b_) {
    context.toast("交换同一个没有意义哟~");
    context.disableMask();
    // Captures the context rather than this, as the state may be replaced before the delay ends.
    context.later([&context] { context.cancel(); }, kEndDelay);
    return;
  }
  context.switchTiles(a_, b_);
  context.disableMask();
  context.later([&context] { context.done(); }, kEndDelay);
}
