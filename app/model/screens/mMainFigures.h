#pragma once
// The decor figures of the free-scroll main map: when each is shown, how it
// walks, whether it answers a tap; and the numbers of a walk's legs.
//
// Walks: an across walk goes right and left, an up-down walk down and up,
// starting as `first` says ('l': from the left end, first leg to the right;
// 'r': first leg to the left; 't': from the top, first leg down; 'd': first
// leg up). The loops run down, right, left, up (LoopTDR) or right, down, up,
// left (LoopLRD). Bob moves 2 up in 0.5 s and 2 down in 0.5 s for ever.
//
// Before each leg the figure waits a pause drawn anew: with the lower bound
// 0.5 and the row's upper bound N, 0.5 + floor(u (N - 0.5 + 1)) seconds for
// u uniform in [0, 1), so 0.5, 1.5, ... N + 0.5 s. A leg lasts distance /
// speed seconds in floor(distance / hop length) hops of the row's height.

#include <functional>
#include <vector>

namespace mMainFigures {

enum class Show { Always, ModeUnlocked, Mode11Locked, GodUnlocked };
enum class Walk { Still, Across, UpDown, LoopTDR, LoopLRD, Bob };

struct Figure {
  const char* name;
  Show show;
  int mode;  // the mode Show refers to, -1 for Always
  Walk walk;
  char first;      // 'l', 'r', 't', 'd'; 0 for the loops and the still ones
  float distance;  // across or up-down; the down distance of a loop
  float across;    // the across distance of a loop
  float pause;     // upper pause bound
  float speed;
  float hopLength;
  float hopHeight;
  bool tap;
};

inline constexpr float kPauseLower = 0.5f;

const std::vector<Figure>& figures();
const Figure* find(const char* name);

// The pause before a leg for u in [0, 1).
float pause(float lower, float upper, double u);
float legSeconds(float distance, float speed);
int hops(float distance, float hopLength);

// Whether the figure shows for the player's unlock state.
bool shown(const Figure& figure, const std::function<bool(int mode)>& modeUnlocked,
           const std::function<bool(int mode)>& godUnlocked);

}  // namespace mMainFigures
