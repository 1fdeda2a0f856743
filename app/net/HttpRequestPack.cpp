/*
 * Runs several requests in sequence through one queue entry: start() queues the pack, execute()
 * forwards to the current request, and onDone() moves on and puts the pack back at the queue's
 * front.
 */
#include "app/net/HttpRequestPack.h"

#include <algorithm>

#include "app/net/HttpQueue.h"

std::shared_ptr<HttpRequestPack> HttpRequestPack::create(std::vector<std::shared_ptr<HttpRequest>> reqs) {
  // With at least one request and no null among them, reqs_.at(cur_ - 1) is valid from cur_ = 1
  // on.
  if (reqs.empty() || std::any_of(reqs.begin(), reqs.end(), [](const auto& r) { return !r; })) return nullptr;
  return std::shared_ptr<HttpRequestPack>(new HttpRequestPack(std::move(reqs)));
}

HttpRequestPack::HttpRequestPack(std::vector<std::shared_ptr<HttpRequest>> reqs) : reqs_(std::move(reqs)) {}

void HttpRequestPack::takeCurrent() {
  const auto& r = reqs_.at(cur_ - 1);
  paras_ = r->paras();
  sync_ = r->isSync();
  desc_ = r->desc();
  packId_ = "[pack " + std::to_string(r->id()) + "]";
}

void HttpRequestPack::start() {
  cur_ = 1;
  takeCurrent();
  HttpQueue::getInstance().pushRequest(std::static_pointer_cast<HttpRequest>(shared_from_this()));
}

void HttpRequestPack::execute(Deliver deliver) { reqs_.at(cur_ - 1)->execute(std::move(deliver)); }

void HttpRequestPack::onDone(const HttpResponse& response) {
  reqs_.at(cur_ - 1)->onDone(response);
  // With three requests cur_ goes 1, 2, 3, and the pack is not queued again after the third.
  if (cur_ >= reqs_.size()) return;
  ++cur_;
  takeCurrent();
  HttpQueue::getInstance().insertRequestAtFirst(std::static_pointer_cast<HttpRequest>(shared_from_this()));
}
