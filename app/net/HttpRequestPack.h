#pragma once
// A chain of requests sent one after another through the serial queue: the
// pack takes on the current request's parameters, executor, description and
// sync flag, goes to the back of the queue at the start and to its front after
// each advance, so the chain runs without other requests in between.
#include <memory>
#include <vector>

#include "app/net/HttpRequest.h"

class HttpRequestPack : public HttpRequest {
 public:
  // Null when the list is empty or holds a null request.
  static std::shared_ptr<HttpRequestPack> create(std::vector<std::shared_ptr<HttpRequest>> reqs);

  // Puts the pack at the back of the queue, as its first request.
  void start();
  // "[pack <id of the current request>]".
  const std::string& packId() const { return packId_; }
  // Position of the current request, from 1.
  std::size_t cur() const { return cur_; }

  void execute(Deliver deliver) override;
  // Hands the response to the current request, then advances.
  void onDone(const HttpResponse& response) override;
  std::string desc() const override { return desc_; }

 private:
  explicit HttpRequestPack(std::vector<std::shared_ptr<HttpRequest>> reqs);
  const char* className() const override { return "HttpRequestPack"; }
  void takeCurrent();

  std::vector<std::shared_ptr<HttpRequest>> reqs_;
  std::size_t cur_ = 1;
  std::string packId_;
  std::string desc_;
};
