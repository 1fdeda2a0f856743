#pragma once
// How a little figure of the palace map walks: it paces between its place in
// its building's frame and the far side of the frame, pausing before each
// leg and hopping along it. Plain numbers, no nodes; the view turns a leg
// into engine actions.

namespace mNpcWalk {

inline constexpr float kPauseLow = 0.5f;  // seconds
inline constexpr float kPauseHigh = 4.f;  // the upper bound of the draw
inline constexpr int kSpeedLow = 10;      // px per second
inline constexpr int kSpeedHigh = 20;
inline constexpr float kHopLength = 15.f;  // px
inline constexpr float kHopHeight = 2.5f;  // px
inline constexpr float kMarginRight = 70.f;
inline constexpr float kMarginLeft = 50.f;

// 'l': the figure stands on the left and walks right next; 'r' the other way.
struct Leg {
  char side;
  float distance;
};

// The first leg of a figure at x in a frame w wide: from the left half it
// walks right to 70 px before the right edge; from the right half it walks
// left to x = 50. A frame too narrow for the margins gives a leg of 0, never
// a negative one.
Leg start(float x, float w);
// The side the figure stands on once a leg from `side` is walked.
char other(char side);

// The pause before a leg for u in [0, 1): low + floor(u (high - low + 1)),
// so 0.5, 1.5, 2.5, 3.5 or 4.5 s with the default bounds.
float pause(double u, float low = kPauseLow, float high = kPauseHigh);
// A pause drawn from the process's random engine.
float drawPause(float low = kPauseLow, float high = kPauseHigh);
// A walking speed drawn from the process's random engine (10 to 20).
int drawSpeed();

// Seconds a leg takes at a speed; whole hops over it (the fraction dropped).
float legSeconds(float distance, float speed);
int hops(float distance, float hopLength = kHopLength);

}  // namespace mNpcWalk
