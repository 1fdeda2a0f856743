/*
 * Keeps the whole store as one JSON object in memory, loaded by init() and written back by
 * flush(). Call init() before the first flush(), or the empty starting object replaces what the
 * file held.
 */
#include "app/libs/devtools/yaPerm.h"

#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"
#include "engine/JsonReader.h"

yaPerm& yaPerm::getInstance() {
  static yaPerm instance;
  return instance;
}

std::string yaPerm::filePath() const { return engine::FileUtils::getInstance()->getWritablePath() + "yaPerm.json"; }

void yaPerm::init() {
  auto* files = engine::FileUtils::getInstance();
  const std::string dir = files->getWritablePath();
  if (!files->isDirectoryExist(dir)) files->createDirectory(dir);
  const std::string path = filePath();
  if (!files->isFileExist(path)) files->writeStringToFile("{}", path);
  data_ = nlohmann::json::object();
  auto text = files->getStringFromFile(path);
  // A file that cannot be read becomes JSON null, which takes the same error branch as text that
  // is not an object.
  nlohmann::json decoded = text ? engine::json::parse(*text) : nlohmann::json();
  if (decoded.is_object()) {
    data_ = std::move(decoded);
  } else {
    qv::log::error("yaPerm - not a JSON object, starting empty", path);
  }
  qv::log::info("self.data ", data_);
}

nlohmann::json yaPerm::get(const std::string& key, nlohmann::json fallback) const {
  if (key.empty()) return fallback;
  auto it = data_.find(key);
  // After set("x", false), get("x", true) gives true; a stored 0 or empty string is returned as it
  // is.
  if (it == data_.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) return fallback;
  return *it;
}

void yaPerm::set(const std::string& key, nlohmann::json value) {
  // A null value leaves an earlier one in place, so set() cannot remove a key.
  if (key.empty() || value.is_null()) return;
  data_[key] = std::move(value);
}

bool yaPerm::flush() {
  // Invalid UTF-8 is written as the replacement character, where the default handler would throw.
  const std::string text = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (engine::FileUtils::getInstance()->writeStringToFile(text, filePath())) return true;
  qv::log::error("yaPerm - flush failed", filePath());
  return false;
}
