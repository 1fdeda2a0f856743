#pragma once
// The serial request queue of the older HTTP client: one request in flight at
// a time, in queue order; a request put at the front while another is in
// flight runs right after it. A response whose errcode is "ETOKEN_EXPIRED" stalls
// the queue with the request still at the front; it runs again when the next
// request is queued. There is no time-out and no other retry.
#include <memory>

#include "app/components/GameObject.h"
#include "app/net/HttpRequest.h"

namespace components {
class Queue;
}

class HttpQueue : public GameObject {
 public:
  static HttpQueue& getInstance();

  void pushRequest(std::shared_ptr<HttpRequest> request);
  void insertRequestAtFirst(std::shared_ptr<HttpRequest> request);

  bool isBusy() const { return isbusy_; }
  int size() const;
  // Drops every waiting request and forgets the one in flight (its late
  // answer is ignored).
  void clear();

 private:
  HttpQueue();
  void trySend();
  void onDelivered(unsigned attempt, const nlohmann::json& raw);
  components::Queue& queue();

  bool isbusy_ = false;
  std::shared_ptr<HttpRequest> inFlight_;
  unsigned attempt_ = 0;  // counts executions; a delivery of an older one is stale
};
