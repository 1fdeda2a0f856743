#pragma once
// The daily worship of the gods' platform and the princess hall, without a
// node: which hall keeps which keys and says which texts, when worship is
// due, the gold it grants, the rollback count a visit moves, the tip under
// the worship button and what a tap on it does.
//
// Times are seconds. "now" is the server time of the time service (it does
// not run while the app runs); the rollback checkpoint is read and kept on
// the device's wall clock alone, so one visit's reading is only ever
// compared with another reading of the same clock.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace mWorship {

inline constexpr double kInterval = 86400;
inline constexpr double kShichen = 7200;
inline constexpr int kGoldPerFigure = 5;

struct Hall {
  std::string title;
  std::string layout;
  std::string helpKey;
  std::string lastWorshipKey;
  std::string checkpointKey;
  std::string violationKey;
  std::string noFigureToast;
  std::string refusalToast;
  std::string prompt;
  std::string pageName;
  std::string prayClick;
};
const Hall& godness();
const Hall& princess();

// The last worship as kept in the player's store: a number of seconds; an
// absent value is 0; anything else is logged and read as 0.
double readLastWorship(const nlohmann::json& stored);

bool isDue(double now, double lastWorship);
int gold(int figureCount);

// A visit: the violation count after it (one more when the checkpoint lies
// after this reading of the same clock).
int violationsAfterVisit(double checkpoint, double reading, int violations);

// Shichen still to wait, to the nearest whole one, and its text: Chinese
// numerals, or the plain number when it is beyond what they can write.
long long waitShichen(double now, double lastWorship);
std::string waitText(double now, double lastWorship);

struct Tip {
  enum class Kind { None, Refused, Prompt, Wait };
  Kind kind = Kind::None;
  // Refused: "心不诚则不灵"; Prompt: the hall's prompt; Wait: "距离吉时"
  // and "%s个时辰".
  std::string line1;
  std::string line2;
  // Violation count 1: the two warning toasts after 1 s and 2.5 s.
  bool warn = false;
};
Tip tip(const Hall& hall, int violations, int figureCount, double now, double lastWorship);

enum class Tap { Refuse, NoFigures, NotDue, Grant };
Tap tap(int violations, int figureCount, double now, double lastWorship);

inline constexpr const char* kNotDueToast = "吉时未到";
inline constexpr const char* kOfflineText = "您必须联网才能拜神";
inline constexpr const char* kGrantToast = "获得%d元宝，一天后可再来拜神";
inline constexpr const char* kWarnToast1 = "修改过时间了吧~";
inline constexpr const char* kWarnToast2 = "如果心意不诚，神将不会接受你的朝拜哦~";
inline constexpr const char* kRefusedTip = "心不诚则不灵";

}  // namespace mWorship
