/*
 * Holds one request's executor, parameters and callback, and queues the request itself; HttpQueue
 * calls execute() and later onDone() with the answer.
 */
#include "app/net/HttpRequest.h"

#include <fmt/format.h>

#include "app/net/HttpQueue.h"

namespace {
int nextId() {
  static int counter = 0;
  return ++counter;
}
}  // namespace

HttpRequest::HttpRequest() : id_(nextId()) {
  setExecuter({});
  setCallback({});
}

std::shared_ptr<HttpRequest> HttpRequest::create() { return std::shared_ptr<HttpRequest>(new HttpRequest()); }

void HttpRequest::setExecuter(Executor exe) {
  // Calling an empty std::function throws, hence the do-nothing one. It delivers nothing, so the
  // queue stays busy until HttpQueue::clear().
  exe_ = exe ? std::move(exe) : Executor([](const nlohmann::json&, Deliver) {});
}

void HttpRequest::setCallback(Callback cb) {
  cb_ = cb ? std::move(cb) : Callback([](const HttpResponse&) {});
}

void HttpRequest::execute(Deliver deliver) { exe_(paras_, std::move(deliver)); }

void HttpRequest::onDone(const HttpResponse& response) { cb_(response); }

// shared_from_this() needs an owning shared_ptr, which create() provides.
void HttpRequest::send() { HttpQueue::getInstance().pushRequest(shared_from_this()); }

void HttpRequest::sendImmediately() { HttpQueue::getInstance().insertRequestAtFirst(shared_from_this()); }

std::string HttpRequest::desc() const { return fmt::format("<{} - ID[{}]NAME[{}]>", className(), id_, name_); }
