#pragma once
// The paced load of the loading scene: nine steps 0.1 s apart, each with its
// share of the work and the progress it shows ("加载%d%%" with tenths x 10).
// Step k runs (k - 1) x 0.1 s after loading began, the last step's wait ends
// at 0.9 s (then the main scene is asked for) and the main scene is entered
// at 1.0 s.
//
// The progress of a step is its base plus a whole number drawn from 0 to its
// spread; steps that show nothing new have no progress. The ranges of
// consecutive steps meet end to end (20-30, 30-50, 50-70, 70-90, 90-100, 100)
// so the percentage never goes down.

#include <optional>

namespace sLoadGameSteps {

inline constexpr int kCount = 9;
inline constexpr float kGap = 0.1f;
// When the main scene is asked for, and when it replaces the loading scene,
// in seconds after loading began.
inline constexpr float kPlayAt = kCount * kGap;
inline constexpr float kEnterAt = kPlayAt + kGap;
// The longest wait for a required login before the scene goes on as on the
// background road.
inline constexpr float kLoginWait = 10.f;

struct Progress {
  int base;
  int spread;
};

// The progress of step 1..9, or nothing when the step shows none.
std::optional<Progress> progress(int step);
// The tenths shown by a step for a drawn whole number (clamped into 0..spread).
std::optional<int> tenths(int step, int drawn);
// When step k runs, in seconds after loading began.
inline float stepAt(int step) { return (step - 1) * kGap; }

}  // namespace sLoadGameSteps
