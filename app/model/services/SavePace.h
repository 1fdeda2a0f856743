#pragma once

// The pace of a game's steps against the disk. A step's save waits until
// the disk holds the step before it, so the board is never more than the one
// step in flight ahead of the disk; so that this wait never falls inside a
// frame, the swipe or tap that would start a step is dropped while the disk
// has not yet taken every commit so far (as one during a step's animation
// is). A replay (a fixed start seed) and a run of fixed-length frames
// (headless, or a counted number of frames) wait for the disk instead, so
// they play the same game on any disk.
//
// Off (every step ready) until the game turns it on when it starts; tests
// that drive the scenes themselves play at their own pace.

namespace savePace {

bool readyForStep();
void setGated(bool on);

}  // namespace savePace
