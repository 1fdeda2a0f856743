/*
 * Turns one raw response into a record that is either a success with data or a failure with an
 * errcode; a missing status stays 0 and so fails.
 */
#include "app/net/HttpResponse.h"

#include <string>

#include "app/utilities/qvLog.h"
#include "engine/JsonReader.h"

HttpResponse HttpResponse::create(const nlohmann::json& raw) {
  HttpResponse r;
  nlohmann::json body;
  if (raw.is_object()) {
    auto s = raw.find("status");
    if (s != raw.end() && s->is_number()) r.status_ = s->get<int>();
    auto b = raw.find("body");
    if (b != raw.end()) body = *b;
  }
  nlohmann::json decoded;
  if (body.is_string()) {
    // Parse errors come back as a discarded value, tested next, not as an exception.
    decoded = engine::json::parse(body.get<std::string>());
    if (decoded.is_discarded()) {
      qv::log::error("HttpResponse - the body is not JSON", r.status_, body.get<std::string>().substr(0, 200));
      r.decoded_ = false;
      r.errcode_ = "EHTTP_BAD_JSON";
      return r;
    }
  } else {
    decoded = body;
  }
  if (r.status_ == 200) {
    r.data_ = decoded;
    r.errcode_ = "";
  } else if (decoded.is_object() && decoded.contains("message")) {
    // For instance, status 500 with body {"message":"X"} gives errcode "X".
    r.errcode_ = decoded["message"];
  } else {
    r.errcode_ = decoded;
  }
  return r;
}
