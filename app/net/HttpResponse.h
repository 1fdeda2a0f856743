#pragma once
// The response record of the older serial HTTP client: the raw response an
// executor delivers ({status, body}, the body a JSON text) decoded once.
#include <nlohmann/json.hpp>

class HttpResponse {
 public:
  // The raw response: `status` (the HTTP status code) and `body` (JSON text;
  // an already decoded record is taken as it is). A body that is not JSON is
  // logged and makes the response a failure with errcode "EHTTP_BAD_JSON",
  // whatever the status said.
  static HttpResponse create(const nlohmann::json& raw);

  bool ok() const { return status_ == 200 && decoded_; }
  int getStatus() const { return status_; }
  // "" for a good response, else the decoded body's message, or the decoded
  // body itself when it has none.
  const nlohmann::json& getErrcode() const { return errcode_; }
  // The decoded body of a good response, else null.
  const nlohmann::json& getRawData() const { return data_; }

 private:
  int status_ = 0;
  bool decoded_ = true;
  nlohmann::json data_;
  nlohmann::json errcode_ = "";
};
