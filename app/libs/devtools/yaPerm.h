#pragma once
// A key-value store held in one JSON file, "yaPerm.json" in the writable
// folder: one object mapping keys to values. Changes stay in memory until
// flush writes the whole map over the file. Nothing in the game uses it.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class yaPerm {
 public:
  static yaPerm& getInstance();

  // Makes the writable folder when missing, creates the file as "{}" when
  // missing, reads it and logs "self.data " with the data. A file that does
  // not hold a JSON object is logged and the store starts empty (the file is
  // left as it is until the next flush).
  void init();
  // The stored value, or the fallback when the key is absent, its value is
  // false or no key is given.
  nlohmann::json get(const std::string& key, nlohmann::json fallback = nullptr) const;
  // Stores the value when both are given (a null value is none).
  void set(const std::string& key, nlohmann::json value);
  // Writes the whole map as JSON over the file; false when it cannot.
  bool flush();

  const nlohmann::json& data() const { return data_; }
  std::string filePath() const;

 private:
  yaPerm() = default;
  nlohmann::json data_ = nlohmann::json::object();
};
