#pragma once
// The event that both event channels hand to their listeners: the global bus
// (uifunc::addListener / dispatchEvent) and the event component of a host
// (components::Event). One listener body serves both.
//
// The payload stands in the field _usedata:
//   - a record of values (numbers, texts, truth values, records, lists) travels
//     as nlohmann::json;
//   - objects handed over by reference (tiles, dialogs) travel as a typed value,
//     as a rule a std::shared_ptr;
//   - no payload leaves _usedata empty.
// qv::toPayload turns what a sender passes into that form, so senders write
//   uifunc::dispatchEvent("SetTileScale", 0.8);            // JSON number
//   uifunc::dispatchEvent("onItemEquipped", itemId);        // JSON number
//   model.dispatchEvent("EvtNewTile", tilePtr);             // typed value
// and listeners read
//   e.json().get<double>()      or     e.data<std::shared_ptr<mTile>>()

#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace qv {

struct QvEvent {
  std::string name;
  std::any _usedata;

  bool hasData() const { return _usedata.has_value(); }
  // The payload as a value of type T, or nullptr when it holds something else.
  template <class T>
  const T* data() const {
    return std::any_cast<T>(&_usedata);
  }
  // The JSON payload; null when the payload is absent or not JSON.
  const nlohmann::json& json() const;
  // A JSON view of the payload for log lines: the JSON itself, or the type of
  // a typed value.
  nlohmann::json describe() const;
};

using QvListener = std::function<void(const QvEvent&)>;

// Data with a JSON form becomes nlohmann::json, a std::any stays as it is,
// anything else (objects by reference) is kept as its own type.
template <class T>
std::any toPayload(T&& value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, std::any>) {
    return std::forward<T>(value);
  } else if constexpr (std::is_same_v<D, nlohmann::json>) {
    return std::any(std::forward<T>(value));
  } else if constexpr (std::is_constructible_v<nlohmann::json, T>) {
    return std::any(nlohmann::json(std::forward<T>(value)));
  } else {
    return std::any(D(std::forward<T>(value)));
  }
}

}  // namespace qv
