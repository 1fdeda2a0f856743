#pragma once
// One request of the older serial HTTP client. The executor performs it and
// delivers the raw response ({status, body}); the queue (HttpQueue) wraps that
// in an HttpResponse and hands it to the callback. Ids count the requests of
// the process in creation order, from 1.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/net/HttpResponse.h"

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  using Deliver = std::function<void(const nlohmann::json& raw)>;
  using Executor = std::function<void(const nlohmann::json& paras, Deliver deliver)>;
  using Callback = std::function<void(const HttpResponse& response)>;

  static std::shared_ptr<HttpRequest> create();
  virtual ~HttpRequest() = default;

  // An absent executor or callback does nothing when called.
  void setExecuter(Executor exe);
  void setCallback(Callback cb);
  void setParas(nlohmann::json paras) { paras_ = std::move(paras); }
  void setName(std::string name) { name_ = std::move(name); }
  void setSync(bool sync) { sync_ = sync; }
  bool isSync() const { return sync_; }

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  const nlohmann::json& paras() const { return paras_; }

  virtual void execute(Deliver deliver);
  virtual void onDone(const HttpResponse& response);
  // To the back of the queue / to its front.
  void send();
  void sendImmediately();

  // "<HttpRequest - ID[1]NAME[login]>".
  virtual std::string desc() const;

 protected:
  HttpRequest();
  virtual const char* className() const { return "HttpRequest"; }

  int id_;
  std::string name_;
  nlohmann::json paras_ = nlohmann::json::object();
  Executor exe_;
  Callback cb_;
  bool sync_ = false;
};
