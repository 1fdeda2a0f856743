#pragma once
// The older client's non-blocking HTTP/1.1 connection on a raw socket,
// driven by the global scheduler: five pollers, each every 0.01 s while it
// runs, connect, shake hands (HTTPS), send, read and watch the time. Nothing
// blocks the frame. One request at a time: every conn() resets the client.
//
// Results go to the caller through the global bus: the client listens for
// "onReceiveDone" while a callback is waiting and dispatches the result there
// as {code, headers, status, body}; the callback runs once, for the first
// result. A time-out (10 s on the wall clock around every wait) gives code 500
// with the body {"message":"EHTTP_TIMEOUT"}.
//
// HTTPS runs TLS 1.2 or later and verifies the server's certificate chain
// against the trusted certificates and its name against the host; what the
// caller's TLS record holds does not change that.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/scheduler.h"

class AsyncTcp {
 public:
  struct Request {
    std::string host;
    int port = 80;
    std::string method = "GET";
    std::string uri = "/";
    std::map<std::string, std::string> headers;
    // Gives the body piece by piece, no value at its end; none: no body.
    std::function<std::optional<std::string>()> source;
    // Bytes read at most per read step.
    std::size_t step = 8192;
  };
  // Any record makes the connection HTTPS; its fields are not used.
  using TlsParams = nlohmann::json;
  using Callback =
      std::function<void(int code, const nlohmann::json& headers, const std::string& status, const std::string& body)>;

  static AsyncTcp& getInstance();

  void conn(const Request& request, Callback callback, std::optional<TlsParams> tls = std::nullopt);

  // The trusted certificates: a PEM file of certificate authorities; empty
  // for the system's own store (the default).
  static void setTrustedCertificates(std::string pemFile);

  // Stops everything and closes the socket (what every conn does first).
  void reset();
  bool isRunning(const std::string& poller) const { return pollers_.count(poller) != 0; }

 private:
  AsyncTcp() = default;
  struct Tls;

  void startPoller(const std::string& name, std::function<void()> fn);
  void stopPoller(const std::string& name);
  void stopAll();
  void restartTimeout();

  void checkConn();
  void handshake();
  void sendSelect();
  void receiveSelect();
  void checkTimeout();

  void onConnected();
  void sendRequest();
  bool flushOut();
  // Parses what was read; true when the request ended.
  bool parse();
  void finish(int code, const std::string& body);
  void fail(int code, const std::string& message);
  void readFailed();

  Request req_;
  bool https_ = false;
  int fd_ = -1;
  Tls* tls_ = nullptr;
  std::map<std::string, scheduler::Handle> pollers_;
  uifunc::ListenerHandle listener_ = 0;
  bool delivered_ = true;
  long long timeoutStart_ = 0;

  std::string out_;
  std::string in_;
  enum class Stage { Status, Headers, Body } stage_ = Stage::Status;
  int code_ = 0;
  std::string statusLine_;
  nlohmann::json headers_ = nlohmann::json::object();
  std::string body_;
  long long contentLength_ = 0;
};
