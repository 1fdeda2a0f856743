#pragma once
// What every native-service bridge shares: the class path of a class in the
// app's native package, reading native answers, a one-shot guard for a pair of
// success and failure callbacks, and the two player-facing notices the bridges
// show (a toast and the gold tip). The notices go through sinks the start-up
// points at the game's own toast and tip; until then they are logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bridges {

// "com/palace/merge/Taverlind/<className>".
std::string nativeClassPath(std::string_view className);

// Decodes a native answer text as JSON. An empty or malformed text is logged
// (with `where`) and gives no value.
std::optional<nlohmann::json> decodeAnswer(const std::string& text, std::string_view where);

// A whole number out of a number or a numeric text; no value otherwise.
std::optional<long long> toInteger(const nlohmann::json& value);
std::optional<double> toNumber(const nlohmann::json& value);

// Shared by the success and failure callbacks of one native call: the first
// answer wins, a later one is logged and dropped.
class OneShot {
 public:
  explicit OneShot(std::string what) : state_(std::make_shared<State>(State{std::move(what), false})) {}
  // True exactly once.
  bool take() const;

 private:
  struct State {
    std::string what;
    bool used;
  };
  std::shared_ptr<State> state_;
};

using ToastSink = std::function<void(const std::string& text, float seconds, const std::string& key)>;
using GoldTipSink = std::function<void(long long amount)>;

// Shows a toast for `seconds`; with a key, no second toast of that key while
// one is showing (the sink's rule).
void toast(const std::string& text, float seconds = 1.0f, const std::string& key = {});
void goldTip(long long amount);
// nullptr puts the logging default back.
void setToastSink(ToastSink sink);
void setGoldTipSink(GoldTipSink sink);
bool hasToastSink();
bool hasGoldTipSink();

}  // namespace bridges
