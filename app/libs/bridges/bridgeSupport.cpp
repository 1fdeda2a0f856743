/*
 * Helpers for calls to native code: they turn answers into JSON or numbers, let one answer through
 * per call, and send notices to a replaceable sink or else the log. Unusable input gives no value
 * instead of an exception.
 */
#include "app/libs/bridges/bridgeSupport.h"

#include <cmath>
#include <utility>

#include "app/utilities/qvLog.h"
#include "engine/JsonReader.h"

namespace bridges {

namespace {
// A static inside a function is made on first use, so a sink can be set even during another file's
// static initialisation.
ToastSink& toastSink() {
  static ToastSink sink;
  return sink;
}
GoldTipSink& goldTipSink() {
  static GoldTipSink sink;
  return sink;
}
}  // namespace

std::string nativeClassPath(std::string_view className) {
  return "com/palace/merge/Taverlind/" + std::string(className);
}

std::optional<nlohmann::json> decodeAnswer(const std::string& text, std::string_view where) {
  if (text.empty()) {
    qv::log::error("native answer is empty", std::string(where));
    return std::nullopt;
  }
  nlohmann::json doc = engine::json::parse(text);
  if (doc.is_discarded()) {
    qv::log::error("native answer is not JSON", std::string(where), text);
    return std::nullopt;
  }
  return doc;
}

std::optional<double> toNumber(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (s.empty()) return std::nullopt;
    try {
      std::size_t used = 0;
      double d = std::stod(s, &used);
      // The whole text must be used up: "12" passes, "12px" stops after 2 of 4 characters and
      // gives no value. stod also reads "inf" and "nan", which the finite test refuses.
      if (used != s.size() || !std::isfinite(d)) return std::nullopt;
      return d;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<long long> toInteger(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<long long>();
  auto d = toNumber(value);
  // The limit lies below the largest long long (about 9.22e18), so the cast cannot overflow. It
  // cuts towards zero: 12.9 gives 12, -12.9 gives -12.
  if (!d || std::fabs(*d) > 9.0e18) return std::nullopt;
  return static_cast<long long>(*d);
}

// Const because the flag lives in the shared state: copies held by two callbacks see the same one.
bool OneShot::take() const {
  if (state_->used) {
    qv::log::warn("native answer after the call was answered, dropped", state_->what);
    return false;
  }
  state_->used = true;
  return true;
}

void toast(const std::string& text, float seconds, const std::string& key) {
  if (toastSink()) {
    toastSink()(text, seconds, key);
    return;
  }
  qv::log::info("TOAST", text);
}

void goldTip(long long amount) {
  if (goldTipSink()) {
    goldTipSink()(amount);
    return;
  }
  qv::log::info("goldTip", amount);
}

void setToastSink(ToastSink sink) { toastSink() = std::move(sink); }
void setGoldTipSink(GoldTipSink sink) { goldTipSink() = std::move(sink); }
bool hasToastSink() { return static_cast<bool>(toastSink()); }
bool hasGoldTipSink() { return static_cast<bool>(goldTipSink()); }

}  // namespace bridges
