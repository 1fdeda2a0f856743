/*
 * Holds the fixed table of decor figures as static data and the small pure functions that turn a
 * row into timings and a visibility answer. A caller takes a row from the table, asks whether it
 * shows by passing in its own unlock checks, and for each leg derives a wait, a duration and a hop
 * count from the row's numbers. Nothing here keeps state between calls or draws random numbers
 * itself: the random value and the unlock state come in as arguments, so the same input gives the
 * same result.
 */
#include "app/model/screens/mMainFigures.h"

#include <cmath>
#include <cstring>

namespace mMainFigures {

// The table is a function-local static, built on the first call and constant afterwards, so
// references and pointers to its rows stay valid for later calls. Callers may keep a Figure
// pointer instead of copying the row.
const std::vector<Figure>& figures() {
  // Rows are positional, so a field added in the middle of Figure shifts the values after it in
  // each row. The first row reads: shown always, no mode (-1), walks across from the left end over
  // 280 with no loop width, pause bound 3, speed 30, hops 15 long and 2.5 high, answers a tap.
  // Loop rows fill both distances: qianchao_huangzi_2 goes 150 down and 110 across. Still and Bob
  // rows leave the walk numbers at zero, which the functions below have to accept.
  static const std::vector<Figure> all = {
      {"yunyouke", Show::Always, -1, Walk::Across, 'l', 280, 0, 3, 30, 15, 2.5f, true},
      {"qingfengke", Show::Always, -1, Walk::Across, 'l', 200, 0, 2, 30, 15, 2.5f, true},
      {"maozhahei", Show::Always, -1, Walk::Across, 'r', 30, 0, 1, 30, 15, 2.5f, true},
      {"davuduzi", Show::Always, -1, Walk::UpDown, 't', 255, 0, 4, 30, 15, 2.5f, false},
      {"yahuan", Show::Always, -1, Walk::Across, 'r', 225, 0, 1, 30, 15, 2.5f, true},
      {"xiaojiangshi_1", Show::Always, -1, Walk::Across, 'l', 150, 0, 1, 40, 7, 5.f, true},
      {"xiaojiangshi_2", Show::Always, -1, Walk::UpDown, 't', 190, 0, 2, 40, 7, 5.f, true},
      {"xiaojiangshi_4", Show::Always, -1, Walk::Across, 'l', 80, 0, 1, 40, 7, 5.f, true},
      {"xiaojiangshi_6", Show::Always, -1, Walk::UpDown, 't', 150, 0, 1, 40, 5, 5.f, true},
      {"maozhahei_1", Show::Always, -1, Walk::Across, 'r', 150, 0, 1, 30, 15, 2.5f, true},
      {"yuhuayuan_davuduzi", Show::Always, -1, Walk::LoopTDR, 0, 110, 50, 1, 30, 15, 2.5f, true},
      {"lenggong_davuduzi", Show::Always, -1, Walk::UpDown, 'd', 50, 0, 4, 20, 15, 2.5f, false},
      {"lenggong_anlingrong", Show::ModeUnlocked, 1, Walk::Across, 'r', 100, 0, 4, 20, 15, 2.5f, true},
      {"anlingrong", Show::ModeUnlocked, 1, Walk::UpDown, 'd', 18, 0, 4, 20, 6, 2.5f, false},
      {"yuhuayuan_anlingrong", Show::ModeUnlocked, 1, Walk::Across, 'r', 75, 0, 1, 30, 15, 2.5f, false},
      {"xiaohuangzi_1", Show::ModeUnlocked, 1, Walk::UpDown, 't', 100, 0, 4, 30, 10, 2.5f, true},
      {"xiaohuangzi_2", Show::ModeUnlocked, 1, Walk::UpDown, 't', 700, 0, 4, 20, 15, 2.5f, true},
      {"lenggong_huafei", Show::ModeUnlocked, 2, Walk::LoopTDR, 0, 145, 50, 1, 30, 15, 2.5f, true},
      {"huafei", Show::ModeUnlocked, 2, Walk::UpDown, 't', 40, 0, 4, 30, 10, 2.5f, false},
      {"yuhuayuan_huafei", Show::ModeUnlocked, 2, Walk::UpDown, 'd', 100, 0, 1, 30, 15, 2.5f, true},
      {"xiaohuangzi_3", Show::ModeUnlocked, 2, Walk::Across, 'l', 50, 0, 4, 20, 15, 2.5f, true},
      {"xiaohuangzi_4", Show::ModeUnlocked, 2, Walk::Across, 'r', 50, 0, 4, 20, 15, 2.5f, true},
      {"lenggong_meizhuang", Show::ModeUnlocked, 3, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, false},
      {"meizhuang", Show::ModeUnlocked, 3, Walk::Across, 'l', 120, 0, 4, 20, 15, 2.5f, false},
      {"yuhuayuan_meizhuang", Show::ModeUnlocked, 3, Walk::Across, 'l', 70, 0, 1, 30, 15, 2.5f, true},
      {"xiaohuangzi_11", Show::ModeUnlocked, 3, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, true},
      {"xiaohuangzi_12", Show::ModeUnlocked, 3, Walk::UpDown, 't', 700, 0, 4, 20, 15, 2.5f, true},
      {"lenggong_wenyuan", Show::ModeUnlocked, 4, Walk::UpDown, 'd', 10, 0, 4, 20, 5, 2.5f, false},
      {"wenyuan", Show::ModeUnlocked, 4, Walk::Bob, 0, 0, 0, 0, 0, 0, 0.f, false},
      {"yuhuayuan_wenyuan", Show::ModeUnlocked, 4, Walk::UpDown, 'd', 20, 0, 4, 30, 10, 2.5f, true},
      {"xiaohuangzi_5", Show::ModeUnlocked, 4, Walk::UpDown, 't', 100, 0, 4, 20, 15, 2.5f, true},
      {"xiaohuangzi_6", Show::ModeUnlocked, 4, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, true},
      {"xiaohuangzi_7", Show::ModeUnlocked, 4, Walk::Across, 'r', 200, 0, 4, 20, 15, 2.5f, true},
      {"lenggong_huanghou", Show::ModeUnlocked, 7, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, true},
      {"huanghou", Show::ModeUnlocked, 7, Walk::Across, 'l', 170, 0, 4, 20, 15, 2.5f, false},
      {"yuhuayuan_huanghou", Show::ModeUnlocked, 7, Walk::Across, 'r', 50, 0, 1, 30, 15, 2.5f, false},
      {"xiaohuangzi_8", Show::ModeUnlocked, 7, Walk::UpDown, 'd', 120, 0, 4, 20, 15, 2.5f, true},
      {"xiaohuangzi_9", Show::ModeUnlocked, 7, Walk::UpDown, 't', 30, 0, 4, 20, 15, 2.5f, true},
      {"xiaohuangzi_10", Show::ModeUnlocked, 7, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, true},
      {"huangshang", Show::ModeUnlocked, 9, Walk::Across, 'l', 180, 0, 4, 30, 10, 2.5f, false},
      {"xiaohuangzi_13", Show::ModeUnlocked, 9, Walk::Across, 'l', 140, 0, 4, 20, 15, 2.5f, true},
      {"xiaohuangzi_14", Show::ModeUnlocked, 9, Walk::UpDown, 'd', 200, 0, 4, 20, 15, 2.5f, true},
      {"qianchao_huangzi_1", Show::ModeUnlocked, 9, Walk::Across, 'r', 190, 0, 4, 20, 15, 2.5f, true},
      {"qianchao_huangzi_2", Show::ModeUnlocked, 9, Walk::LoopLRD, 0, 150, 110, 4, 20, 15, 2.5f, true},
      {"qianchao_huangzi_3", Show::ModeUnlocked, 9, Walk::Across, 'r', 150, 0, 4, 20, 15, 2.5f, true},
      {"qianchao_huangzi_4", Show::ModeUnlocked, 9, Walk::UpDown, 't', 600, 0, 4, 20, 15, 2.5f, true},
      {"qianchao_huangzi_5", Show::ModeUnlocked, 9, Walk::LoopLRD, 0, 300, 130, 4, 20, 15, 2.5f, true},
      {"qianchao_huangzi_6", Show::ModeUnlocked, 9, Walk::UpDown, 't', 900, 0, 4, 20, 15, 2.5f, true},
      {"lenggong_yelanyi", Show::ModeUnlocked, 10, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, false},
      {"yelanyi", Show::ModeUnlocked, 10, Walk::Across, 'l', 120, 0, 4, 20, 15, 2.5f, true},
      {"yuhuayuan_yelanyi", Show::ModeUnlocked, 10, Walk::UpDown, 'd', 60, 0, 4, 30, 10, 2.5f, true},
      {"lenggong_yuyinger", Show::ModeUnlocked, 11, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, false},
      {"yuyinger", Show::ModeUnlocked, 11, Walk::Across, 'r', 70, 0, 4, 20, 15, 2.5f, true},
      {"yuhuayuan_yuyinger", Show::ModeUnlocked, 11, Walk::UpDown, 'd', 60, 0, 4, 30, 10, 2.5f, true},
      {"xiaojiangshi_5", Show::Mode11Locked, 11, Walk::Across, 'l', 147, 0, 1, 40, 7, 5.f, true},
      {"shenmo_davuduzi", Show::GodUnlocked, 0, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, false},
      {"shenmo_anlingrong", Show::GodUnlocked, 1, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, false},
      {"shenmo_huafei", Show::GodUnlocked, 2, Walk::UpDown, 't', 45, 0, 4, 20, 15, 2.5f, false},
      {"shenmo_meizhuang", Show::GodUnlocked, 3, Walk::UpDown, 't', 60, 0, 4, 20, 15, 2.5f, true},
      {"shenmo_wenyuan", Show::GodUnlocked, 4, Walk::Across, 'r', 80, 0, 4, 20, 15, 2.5f, false},
      {"shenmo_huanghou", Show::GodUnlocked, 7, Walk::Across, 'r', 120, 0, 4, 20, 15, 2.5f, true},
      {"shenmo_yelanyi", Show::GodUnlocked, 10, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, false},
      {"shenmo_yuyinger", Show::GodUnlocked, 11, Walk::Still, 0, 0, 0, 0, 0, 0, 0.f, false},
  };
  return all;
}

// Linear search by exact, case-sensitive name; the name must be a valid C string because strcmp
// reads it. The result points into the static table, so the caller does not own it, and an unknown
// name gives nullptr, which has to be checked.
const Figure* find(const char* name) {
  for (const Figure& f : figures())
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

// Picks one of several waits spaced one second apart, starting at the lower bound. With 0.5 and 3
// the span is 3.5, so floor gives 0 to 3 and the wait is 0.5, 1.5, 2.5 or 3.5 s. The last value is
// drawn half as often as the others, since only u from 6/7 up reaches it. With bound 1 the span is
// 1.5: u below 2/3 gives 0.5 s, the rest 1.5 s.
float pause(float lower, float upper, double u) {
  // Written as !(u >= 0) so that NaN is caught too, as every comparison with NaN is false. An
  // out-of-range u becomes 0, which yields the lower bound; without this a negative u could give a
  // wait below it.
  if (!(u >= 0) || u >= 1) u = 0;
  return lower + static_cast<float>(std::floor(u * (upper - lower + 1)));
}

// Zero speed, as in the Still and Bob rows, gives 0 seconds instead of a division by zero. The
// first row's leg lasts 280 / 30, about 9.33 s.
float legSeconds(float distance, float speed) { return speed > 0 ? distance / speed : 0.f; }

// Rounds down to whole hops, so the hop length is a minimum: 280 / 15 is 18.67 and gives 18 hops,
// each then covering a little over 15 when spread over the leg. A distance shorter than one hop
// gives 0.
int hops(float distance, float hopLength) {
  // The guard comes before the cast because dividing by zero would give infinity or NaN, and
  // converting either to int is undefined behaviour.
  return hopLength > 0 ? static_cast<int>(std::floor(distance / hopLength)) : 0;
}

// Calls at most one of the two checks, and neither for an Always row. The check a row needs must
// hold a callable, since invoking an empty std::function throws.
bool shown(const Figure& figure, const std::function<bool(int)>& modeUnlocked,
           const std::function<bool(int)>& godUnlocked) {
  switch (figure.show) {
    case Show::Always: return true;
    case Show::ModeUnlocked: return modeUnlocked(figure.mode);
    // Tests the literal mode 11 and not figure.mode. The one row of this kind also carries 11, so
    // changing the number in that row alone would have no effect here.
    case Show::Mode11Locked: return !modeUnlocked(11);
    // Leaves the switch for the return below it, which gives the function a final return on every
    // path.
    case Show::GodUnlocked: break;
  }
  return godUnlocked(figure.mode);
}

}  // namespace mMainFigures
