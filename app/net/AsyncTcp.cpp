/*
 * Carries one HTTP request at a time through a chain of scheduler pollers that share this object's
 * socket, buffers and parse state. conn() resets that state, resolves the host and starts
 * connecting; from there the path leads through the TLS handshake, or directly, to sendRequest(),
 * which only fills out_. receiveSelect() flushes out_, reads into in_ and calls parse() after each
 * successful read. A result goes out through finish(), which stops the pollers and closes the
 * socket before it dispatches, while checkTimeout() watches the waits in between.
 */
#include "app/net/AsyncTcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fmt/format.h>

#include "app/utilities/qvLog.h"
#include "engine/Clock.h"

namespace {

constexpr float kPollInterval = 0.01f;
constexpr long long kTimeoutSeconds = 10;
constexpr const char* kDoneEvent = "onReceiveDone";

std::string& trustedFile() {
  static std::string file;
  return file;
}

// "content-length" -> "Content-Length".
std::string headerCase(const std::string& name) {
  std::string out = name;
  bool start = true;
  for (char& c : out) {
    c = start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
              : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    start = (c == '-');
  }
  return out;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isIpLiteral(const std::string& host) {
  unsigned char buf[16];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

// A code without a text of its own stays a number, so fail(404, "") with an empty body gives
// {"message":404}.
nlohmann::json defaultMessage(int code) {
  if (code == 500) return "EI_INTERNAL_SERVER_ERROR";
  if (code == 502) return "EHTTP_CONNECTION";
  return code;
}

// For these the request ends at the blank line after the headers, without waiting for a body that
// Content-Length may announce, as it can in an answer to HEAD.
bool carriesNoBody(const std::string& method, int code) {
  return method == "HEAD" || code == 204 || code == 304 || (code >= 100 && code < 200) || code == 500;
}

std::string sslErrors() {
  std::string text;
  while (unsigned long e = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    text += buf;
  }
  return text;
}

}  // namespace

// SSL_set_fd does not hand over the socket, so freeing this leaves fd_ open; finish() and reset()
// close it afterwards.
struct AsyncTcp::Tls {
  SSL_CTX* ctx = nullptr;
  SSL* ssl = nullptr;
  ~Tls() {
    if (ssl) SSL_free(ssl);
    if (ctx) SSL_CTX_free(ctx);
  }
};

AsyncTcp& AsyncTcp::getInstance() {
  static AsyncTcp* instance = [] {
    // A peer that closes early must end the request, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    return new AsyncTcp();
  }();
  return *instance;
}

void AsyncTcp::setTrustedCertificates(std::string pemFile) { trustedFile() = std::move(pemFile); }

// Replaces a running poller of the same name; overwriting its handle would leave it running with
// no way to stop it.
void AsyncTcp::startPoller(const std::string& name, std::function<void()> fn) {
  stopPoller(name);
  pollers_[name] = scheduler::scheduleGlobal([fn = std::move(fn)](float) { fn(); }, kPollInterval);
}

void AsyncTcp::stopPoller(const std::string& name) {
  auto it = pollers_.find(name);
  if (it == pollers_.end()) return;
  scheduler::unscheduleGlobal(it->second);
  pollers_.erase(it);
}

void AsyncTcp::stopAll() {
  for (auto& [name, handle] : pollers_) scheduler::unscheduleGlobal(handle);
  pollers_.clear();
}

void AsyncTcp::restartTimeout() {
  timeoutStart_ = engine::clock::wallMillis() / 1000;
  if (!isRunning("schedule_timeout")) startPoller("schedule_timeout", [this] { checkTimeout(); });
}

// Drops a request in progress without a result: its listener is removed and delivered_ turns true,
// so its callback does not run.
void AsyncTcp::reset() {
  stopAll();
  if (listener_) uifunc::removeListener(listener_);
  listener_ = 0;
  delete tls_;
  tls_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  delivered_ = true;
  out_.clear();
  in_.clear();
  stage_ = Stage::Status;
  code_ = 0;
  statusLine_.clear();
  headers_ = nlohmann::json::object();
  body_.clear();
  contentLength_ = 0;
}

void AsyncTcp::conn(const Request& request, Callback callback, std::optional<TlsParams> tls) {
  reset();
  req_ = request;
  if (req_.method.empty()) req_.method = "GET";
  // A step of 0 would make recv() return 0, which receiveSelect() takes for a closed connection.
  if (req_.step == 0) req_.step = 8192;
  https_ = tls.has_value();
  // Has to be set before the first fail() below, which does nothing while delivered_ is true.
  delivered_ = false;
  if (callback) {
    listener_ = uifunc::addListener(kDoneEvent, [callback](const qv::QvEvent& e) {
      const nlohmann::json& r = e.json();
      if (!r.is_object()) return;
      callback(r.value("code", 500), r.value("headers", nlohmann::json::object()), r.value("status", std::string()),
               r.value("body", std::string()));
    });
  }

  // Names resolve to IPv4 first, then IPv6.
  addrinfo* found = nullptr;
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  const std::string port = std::to_string(req_.port);
  hints.ai_family = AF_INET;
  if (getaddrinfo(req_.host.c_str(), port.c_str(), &hints, &found) != 0) {
    hints.ai_family = AF_INET6;
    if (getaddrinfo(req_.host.c_str(), port.c_str(), &hints, &found) != 0) found = nullptr;
  }
  if (!found) {
    qv::log::error("AsyncTcp - host not found", req_.host);
    fail(502, "EHTTP_CONNECTION");
    return;
  }
  fd_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    freeaddrinfo(found);
    fail(502, "EHTTP_CONNECTION");
    return;
  }
  const int rc = ::connect(fd_, found->ai_addr, found->ai_addrlen);
  // Saved at once, since freeaddrinfo() may change errno.
  const int err = errno;
  freeaddrinfo(found);
  if (rc == 0) {
    onConnected();
    return;
  }
  // EINPROGRESS is the normal answer of a non-blocking socket; checkConn() picks up the outcome.
  if (err != EINPROGRESS) {
    qv::log::error("AsyncTcp - connect failed", std::string(std::strerror(err)));
    fail(502, "EHTTP_CONNECTION");
    return;
  }
  startPoller("schedule_check_conn", [this] { checkConn(); });
  restartTimeout();
}

void AsyncTcp::checkConn() {
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0) return;
  // A socket turns writable on failure as well as on success; SO_ERROR tells which.
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  if (err == EINPROGRESS || err == EALREADY) return;
  stopPoller("schedule_check_conn");
  if (err != 0 && err != EISCONN) {
    qv::log::error("AsyncTcp - connect failed", std::string(std::strerror(err)));
    fail(502, "EHTTP_CONNECTION");
    return;
  }
  onConnected();
}

void AsyncTcp::onConnected() {
  if (!https_) {
    sendRequest();
    return;
  }
  tls_ = new Tls();
  tls_->ctx = SSL_CTX_new(TLS_client_method());
  bool ready = tls_->ctx != nullptr;
  if (ready) {
    SSL_CTX_set_min_proto_version(tls_->ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(tls_->ctx, SSL_OP_ALL);
    // With SSL_VERIFY_PEER the handshake fails when the certificate chain does not verify, so the
    // request is not sent.
    SSL_CTX_set_verify(tls_->ctx, SSL_VERIFY_PEER, nullptr);
    ready = trustedFile().empty() ? SSL_CTX_set_default_verify_paths(tls_->ctx) == 1
                                  : SSL_CTX_load_verify_locations(tls_->ctx, trustedFile().c_str(), nullptr) == 1;
  }
  if (ready) tls_->ssl = SSL_new(tls_->ctx);
  ready = ready && tls_->ssl && SSL_set_fd(tls_->ssl, fd_) == 1;
  if (ready) {
    // An address is matched against the certificate's IP entries; a name is matched as a host name
    // and also sent as SNI, which does not carry addresses.
    if (isIpLiteral(req_.host)) {
      ready = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls_->ssl), req_.host.c_str()) == 1;
    } else {
      ready = SSL_set_tlsext_host_name(tls_->ssl, req_.host.c_str()) == 1 &&
              SSL_set1_host(tls_->ssl, req_.host.c_str()) == 1;
    }
  }
  if (!ready) {
    qv::log::error("AsyncTcp - TLS set-up failed", sslErrors());
    fail(502, "EHTTP_CONNECTION");
    return;
  }
  startPoller("schedule_handshake", [this] { handshake(); });
  restartTimeout();
}

void AsyncTcp::handshake() {
  // SSL_get_error() also looks at the thread's error queue, so leftovers of an earlier call would
  // distort its answer.
  ERR_clear_error();
  const int rc = SSL_connect(tls_->ssl);
  if (rc == 1) {
    stopPoller("schedule_handshake");
    stopPoller("schedule_send_select");
    sendRequest();
    return;
  }
  const int e = SSL_get_error(tls_->ssl, rc);
  if (e == SSL_ERROR_WANT_READ) {
    // Wait for the server's part, then shake on.
    stopPoller("schedule_handshake");
    startPoller("schedule_send_select", [this] { sendSelect(); });
    return;
  }
  if (e == SSL_ERROR_WANT_WRITE) return;
  const long verify = SSL_get_verify_result(tls_->ssl);
  qv::log::error("AsyncTcp - TLS handshake failed",
                 verify != X509_V_OK ? std::string(X509_verify_cert_error_string(verify)) : sslErrors());
  fail(502, "EHTTP_CONNECTION");
}

void AsyncTcp::sendSelect() {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return;
  stopPoller("schedule_send_select");
  // Started before the call because handshake() stops this poller itself on success or when it
  // must wait for input again.
  startPoller("schedule_handshake", [this] { handshake(); });
  handshake();
}

// Builds the whole message in memory; nothing is sent until receiveSelect() runs. Apart from
// Transfer-Encoding, the headers are the caller's own, so Host has to be among them.
void AsyncTcp::sendRequest() {
  out_ = fmt::format("{} {} HTTP/1.1\r\n", req_.method, req_.uri);
  bool hasLength = false;
  bool hasEncoding = false;
  for (const auto& [name, value] : req_.headers) {
    const std::string key = lower(name);
    hasLength = hasLength || key == "content-length";
    hasEncoding = hasEncoding || key == "transfer-encoding";
    out_ += headerCase(name) + ": " + value + "\r\n";
  }
  // A body of undeclared length goes out in chunks: a piece of 26 bytes becomes the line "1a", its
  // bytes and a line end.
  const bool chunked = req_.source && !hasLength;
  if (chunked && !hasEncoding) out_ += "Transfer-Encoding: chunked\r\n";
  out_ += "\r\n";
  if (req_.source) {
    while (auto piece = req_.source()) {
      // An empty chunk would mark the end of the body too early.
      if (piece->empty()) continue;
      if (chunked)
        out_ += fmt::format("{:x}\r\n{}\r\n", piece->size(), *piece);
      else
        out_ += *piece;
    }
    if (chunked) out_ += "0\r\n\r\n";
  }
  startPoller("schedule_receive_select", [this] { receiveSelect(); });
  restartTimeout();
}

// True means no error, not that all is sent: when the socket is full the rest stays in out_, and
// the caller tests for that. After a blocked SSL_write() the next call must repeat the same data,
// which holds because out_ is cut only after a successful write.
bool AsyncTcp::flushOut() {
  while (!out_.empty()) {
    long n;
    if (tls_) {
      ERR_clear_error();
      n = SSL_write(tls_->ssl, out_.data(), static_cast<int>(out_.size()));
      if (n <= 0) {
        const int e = SSL_get_error(tls_->ssl, static_cast<int>(n));
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return true;
        return false;
      }
    } else {
      n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
      if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
    out_.erase(0, static_cast<std::size_t>(n));
  }
  return true;
}

void AsyncTcp::receiveSelect() {
  if (!out_.empty()) {
    if (!flushOut()) {
      qv::log::error("AsyncTcp - send failed");
      readFailed();
      return;
    }
    if (!out_.empty()) return;
  }
  // Bytes that OpenSSL has already decrypted no longer show on the socket, so poll() alone could
  // wait for data that is already here.
  const bool pending = tls_ && SSL_pending(tls_->ssl) > 0;
  if (!pending) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return;
  }
  std::string buf(req_.step, '\0');
  long n;
  if (tls_) {
    ERR_clear_error();
    n = SSL_read(tls_->ssl, buf.data(), static_cast<int>(buf.size()));
    if (n <= 0) {
      const int e = SSL_get_error(tls_->ssl, static_cast<int>(n));
      if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return;
      // An orderly TLS close counts as 0, like the end of a plain connection; other errors become
      // -1. Both end in readFailed().
      n = (e == SSL_ERROR_ZERO_RETURN) ? 0 : -1;
    }
  } else {
    n = ::recv(fd_, buf.data(), buf.size(), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  }
  if (n <= 0) {
    qv::log::error("AsyncTcp - read failed",
                   n == 0 ? std::string("connection closed") : std::string(std::strerror(errno)));
    readFailed();
    return;
  }
  in_.append(buf.data(), static_cast<std::size_t>(n));
  restartTimeout();
  parse();
}

// Takes whole lines from in_ and leaves a partial one for the next read, so it can stop and resume
// between reads. After finish() or fail() it must return at once, as the callback may have started
// a new request in the same fields.
bool AsyncTcp::parse() {
  while (stage_ != Stage::Body) {
    const auto eol = in_.find('\n');
    if (eol == std::string::npos) return false;
    std::string line = in_.substr(0, eol);
    in_.erase(0, eol + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (stage_ == Stage::Status) {
      if (line.rfind("HTTP/", 0) != 0) continue;
      statusLine_ = line;
      const auto sp = line.find(' ');
      code_ = 0;
      // For "HTTP/1.1 200 OK" the space is at 8, so positions 9 to 11 give 200; anything but three
      // digits leaves code_ at 0.
      if (sp != std::string::npos && line.size() >= sp + 4) {
        const std::string digits = line.substr(sp + 1, 3);
        if (std::isdigit(static_cast<unsigned char>(digits[0])) &&
            std::isdigit(static_cast<unsigned char>(digits[1])) && std::isdigit(static_cast<unsigned char>(digits[2])))
          code_ = std::stoi(digits);
      }
      stage_ = Stage::Headers;
      continue;
    }
    if (line.empty()) {
      if (carriesNoBody(req_.method, code_)) {
        fail(code_, "");
        return true;
      }
      contentLength_ = 0;
      if (headers_.contains("content-length")) {
        try {
          contentLength_ = std::max(0LL, std::stoll(headers_["content-length"].get<std::string>()));
        } catch (const std::exception&) {
          contentLength_ = 0;
        }
      }
      stage_ = Stage::Body;
      break;
    }
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      qv::log::error("malformed reponse headers", line);
      continue;
    }
    const std::string name = lower(line.substr(0, colon));
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    if (headers_.contains(name))
      headers_[name] = headers_[name].get<std::string>() + ", " + value;
    else
      headers_[name] = value;
  }
  body_ += in_;
  in_.clear();
  // The body is complete once every byte the length names has come.
  if (static_cast<long long>(body_.size()) < contentLength_) return false;
  // Cuts off bytes past the length: with 12 received and a length of 10, 10 remain.
  body_.resize(static_cast<std::size_t>(contentLength_));
  if (code_ == 200 || code_ == 400 || code_ == 401)
    finish(code_, body_);
  else
    fail(code_, "");
  return true;
}

// The body argument may be body_ itself, so the result is copied before the dispatch. Clearing
// listener_ first lets the callback call conn(): the handle kept here then removes the old
// listener and not the new one.
void AsyncTcp::finish(int code, const std::string& body) {
  delivered_ = true;
  stopAll();
  delete tls_;
  tls_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  nlohmann::json result{{"code", code}, {"headers", headers_}, {"status", statusLine_}, {"body", body}};
  const uifunc::ListenerHandle handle = listener_;
  listener_ = 0;
  uifunc::dispatchEvent(kDoneEvent, result);
  if (handle) uifunc::removeListener(handle);
}

// A status code already read wins over the code passed in, and 500 is used when both are 0. Body
// bytes already received win over the message in the same way.
void AsyncTcp::fail(int code, const std::string& message) {
  if (delivered_) return;
  const int c = code_ ? code_ : (code ? code : 500);
  std::string body = body_;
  if (body.empty())
    body = nlohmann::json{{"message", message.empty() ? defaultMessage(c) : nlohmann::json(message)}}.dump();
  finish(c, body);
}

void AsyncTcp::readFailed() {
  if (delivered_) return;
  finish(code_ ? code_ : 500, body_.empty() ? std::string("{}") : body_);
}

// Both times are cut to whole seconds, so a wait can end up to a second early: started at 5.9 s it
// counts from 5 and ends at 15.0 s, after 9.1 s.
void AsyncTcp::checkTimeout() {
  if (engine::clock::wallMillis() / 1000 - timeoutStart_ < kTimeoutSeconds) return;
  qv::log::error("AsyncTcp - timed out", req_.host, req_.port);
  fail(500, "EHTTP_TIMEOUT");
}
