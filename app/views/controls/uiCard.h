#pragma once
// A two-faced card. open() flips it to its other face in 1 s: the face shown
// turns edge-on and hides over the first half, the hidden face shows and
// turns back to full width over the second; then the faces exchange roles and
// the open callback hears whether the face now shown is the one hidden at
// creation. Each open() flips once more. A plain node of the shown face's
// size, with no life-cycle hooks.

#include <functional>
#include <memory>

#include "engine/Node.h"

class uiCard : public engine::Node {
 public:
  static std::shared_ptr<uiCard> create(engine::Node::Ptr hidden, engine::Node::Ptr shown);

  void setCbOnOpen(std::function<void(bool)> cb) { cb_ = std::move(cb); }
  void open();

  engine::Node* layerOut() const { return layerOut_; }
  engine::Node* layerIn() const { return layerIn_; }

 private:
  engine::Node* layerOut_ = nullptr;  // the face shown
  engine::Node* layerIn_ = nullptr;   // the face hidden
  engine::Node* origLayerIn_ = nullptr;
  std::function<void(bool)> cb_;
};
