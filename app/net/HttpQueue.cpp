/*
 * Runs queued requests one after another: pushing or inserting calls trySend(), which starts the
 * front request unless one is in flight, and onDelivered() completes it and calls trySend() again.
 * The running request stays in the queue until its answer comes. attempt_ ties an answer to its
 * execution, so one from before clear() is dropped.
 */
#include "app/net/HttpQueue.h"

#include <any>
#include <vector>

#include "app/components/behavior/Queue.h"
#include "app/utilities/qvLog.h"

HttpQueue& HttpQueue::getInstance() {
  static HttpQueue* instance = new HttpQueue();
  return *instance;
}

HttpQueue::HttpQueue() { addComponent(components::Queue::kName); }

components::Queue& HttpQueue::queue() { return *component<components::Queue>(); }

int HttpQueue::size() const { return const_cast<HttpQueue*>(this)->queue().size(); }

void HttpQueue::clear() {
  queue().clear();
  isbusy_ = false;
  inFlight_.reset();
  ++attempt_;
}

void HttpQueue::pushRequest(std::shared_ptr<HttpRequest> request) {
  queue().push(std::move(request));
  trySend();
}

void HttpQueue::insertRequestAtFirst(std::shared_ptr<HttpRequest> request) {
  queue().insertAtFirst(std::move(request));
  trySend();
}

void HttpQueue::trySend() {
  if (queue().isEmpty()) {
    qv::log::debug("All requests done!");
    return;
  }
  if (isbusy_) {
    qv::log::debug("Busy, try another time.");
    return;
  }
  auto front = std::any_cast<std::shared_ptr<HttpRequest>>(queue().top());
  // Busy state and attempt are set before execute(), since an executor may deliver before it
  // returns.
  isbusy_ = true;
  inFlight_ = front;
  const unsigned attempt = ++attempt_;
  qv::log::infof("%s - Sending:%s", "HttpQueue", front->desc());
  auto delivered = std::make_shared<bool>(false);
  front->execute([this, attempt, delivered](const nlohmann::json& raw) {
    if (*delivered) {
      qv::log::error("HttpQueue - a response was delivered twice, dropped");
      return;
    }
    *delivered = true;
    onDelivered(attempt, raw);
  });
}

void HttpQueue::onDelivered(unsigned attempt, const nlohmann::json& raw) {
  if (attempt != attempt_ || !isbusy_) {
    qv::log::warn("HttpQueue - a response came for a request no longer in flight, dropped");
    return;
  }
  HttpResponse response = HttpResponse::create(raw);
  // The request is still in the queue and trySend() is not called, so it waits for the next push
  // or insert.
  if (!response.ok() && response.getErrcode() == "ETOKEN_EXPIRED") {
    inFlight_.reset();
    isbusy_ = false;
    return;
  }
  // The request in flight leaves the queue; one put at the front while it
  // ran stays ahead of it and goes next.
  auto done = inFlight_;
  inFlight_.reset();
  std::vector<std::any> ahead;
  while (!queue().isEmpty()) {
    auto r = std::any_cast<std::shared_ptr<HttpRequest>>(queue().pop());
    if (r == done) break;
    ahead.push_back(r);
  }
  // Put back last to first, so B and C ahead of the finished request stay in the order B, C.
  for (auto it = ahead.rbegin(); it != ahead.rend(); ++it) queue().insertAtFirst(*it);
  // Still busy here, so a request queued by the callback waits for the trySend() below.
  done->onDone(response);
  isbusy_ = false;
  trySend();
}
