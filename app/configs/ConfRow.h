#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// One row of a game-data table: an immutable record built from one JSON
// object of the table's file. It keeps exactly the fields its row class lists;
// other keys of the object are dropped. A listed field that the object lacks,
// or whose value is false (or null), reads as absent.
class ConfRow {
 public:
  // Thrown while a table loads when an object cannot be a row (not an
  // object, or no numeric whole-number id); the loader turns it into a
  // failed load.
  class BadRow : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  virtual ~ConfRow() = default;

  // The nine-digit item id that keys the row.
  int id() const { return id_; }

  // The field's JSON value, or nullptr when the field is absent or is not one
  // of the row class's fields.
  const nlohmann::json* field(std::string_view name) const;
  bool has(std::string_view name) const { return field(name) != nullptr; }

  // The kept fields as one JSON object (absent fields are missing from it).
  const nlohmann::json& data() const { return data_; }

  // Typed reads with the value to use when the field is absent or of
  // another kind.
  std::int64_t number(std::string_view name, std::int64_t absent = 0) const;
  int integer(std::string_view name, int absent = 0) const;
  std::string text(std::string_view name, std::string_view absent = {}) const;
  // A flag is set when the field equals the number 1.
  bool flag(std::string_view name) const;
  // An array of whole numbers; absent (or not an array) gives an empty list.
  std::vector<int> integers(std::string_view name) const;

 protected:
  ConfRow(const nlohmann::json& object, std::span<const std::string_view> fields);

 private:
  int id_ = 0;
  nlohmann::json data_;
};
