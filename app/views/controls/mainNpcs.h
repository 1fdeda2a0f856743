#pragma once
// The little figures of the palace map (every node named "btnNpc", each a
// button inside a building frame): they pace back and forth in their frame
// with small hops, and a tapped one says a line of its building's character
// as a toast, now and then with a voice.
//
// Only engine actions move them (a pause, the hops, a call that starts the
// next leg); nothing runs per frame. A figure walks for as long as its node
// lives: a rebuilt map brings new figures with new speeds.
//
// A figure whose frame has no lines (Chuner's) says nothing; a voice the
// package lacks is skipped and the line still shows.

#include <string>
#include <vector>

#include "engine/Node.h"

namespace mainNpcs {

// Starts every figure's walk from its place in its frame and binds its tap.
void _makeNpcAlive(const std::vector<engine::Node*>& npcs);

// Walks the node back and forth for ever, starting on `side` ('l' walks
// right first, 'r' left) over `distance`.
void actL2R(engine::Node* node, char side, float distance, float pauseLow, float pauseHigh, float speed,
            float hopLength, float hopHeight);
// One leg: stops what the node runs, mirrors it when it walks right, waits a
// pause drawn between the bounds, hops along the leg, then calls `done`.
void _actL2R(engine::Node* node, char side, float distance, float pauseLow, float pauseHigh, float speed,
             float hopLength, float hopHeight, std::function<void()> done);

// The figure of `frame` speaks: a random line of the frame's list as a
// toast, and its voice when the line has one and the file is there.
void _onClickNpc(engine::Node* node, const std::string& frame);

// Whether the figure is drawn mirrored (facing right).
bool isMirrored(const engine::Node* node);

}  // namespace mainNpcs
