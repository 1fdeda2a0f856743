// The non-blocking HTTP/1.1 client against a server this test runs on
// loopback, plain and over TLS with a certificate authority made here at run
// time. The client is driven by ticking the director; the server answers from
// its own thread.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/net/AsyncTcp.h"
#include "app/utilities/GlobalEventBus.h"
#include "engine/Clock.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

// ---- throw-away certificates ----

EVP_PKEY* newKey() { return EVP_EC_gen("P-256"); }

// Builds and signs one certificate, which the caller must free. A null issuer makes it
// self-signed: its own subject becomes the issuer name and its own key signs.
X509* newCert(EVP_PKEY* key, const std::string& cn, X509* issuer, EVP_PKEY* issuerKey, bool ca,
              const std::string& san) {
  X509* x = X509_new();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(x, 2);
  // Static, so that two certificates from the same issuer never share a serial number within a
  // run.
  static long serial = 1;
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context gives the extension code the certificate it works on. The "hash" key identifier
  // below is computed from its public key, so the key has to be set before this.
  X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
  auto add = [&](int nid, const std::string& value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    // X509_add_ext stores a copy, so ext is still ours to free.
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
  };
  add(NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
  add(NID_key_usage, ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
  add(NID_subject_key_identifier, "hash");
  if (!san.empty()) add(NID_subject_alt_name, san);
  // The signature covers all fields and extensions, so anything changed after this line would make
  // it invalid.
  X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256());
  return x;
}

// A certificate authority and a server certificate it signed.
struct Pki {
  // Members are initialised in the order of declaration, and each certificate needs the keys above
  // it: caKey, then ca, then key, then cert. Reordering them would pass uninitialised pointers to
  // newCert.
  EVP_PKEY* caKey = newKey();
  X509* ca = newCert(caKey, "palace test ca", nullptr, nullptr, true, "");
  EVP_PKEY* key = newKey();
  X509* cert;
  explicit Pki(const std::string& san) : cert(newCert(key, "server", ca, caKey, false, san)) {}
  ~Pki() {
    X509_free(cert);
    EVP_PKEY_free(key);
    X509_free(ca);
    EVP_PKEY_free(caKey);
  }
  // Writes only the authority's certificate, in the PEM form that the tests pass to
  // setTrustedCertificates.
  void writeCa(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "w");
    PEM_write_X509(f, ca);
    std::fclose(f);
  }
};

// ---- the loopback server: one connection, one scripted answer ----

class LoopbackServer {
 public:
  // answer == nullopt: accept nothing (the connection waits in the backlog).
  LoopbackServer(std::optional<std::string> answer, const Pki* pki = nullptr) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the kernel choose a free one; getsockname then reads it
    // back. Listening starts in the constructor, so a client can connect as soon as it returns.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Without a Pki ctx_ stays null, and serve() takes that to mean plain TCP.
    if (pki) {
      ctx_ = SSL_CTX_new(TLS_server_method());
      SSL_CTX_use_certificate(ctx_, pki->cert);
      SSL_CTX_use_PrivateKey(ctx_, pki->key);
    }
    // Started last, because serve() uses the socket and the TLS context at once.
    if (answer_) thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    // Stop, join, then release: the thread notices the flag within one 50 ms poll, and it must
    // have ended before its socket and context go away.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
    if (ctx_) SSL_CTX_free(ctx_);
  }
  int port() const { return port_; }
  // What the client sent (complete once the result has come).
  std::string received() {
    // request_ has no lock; joining ends its only writer before the text is read. A second call
    // finds nothing to join and returns the same text.
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  bool waitReadable(int fd) {
    // 100 polls of 50 ms make the 5 s, and the short slices let the destructor interrupt the wait.
    for (int i = 0; i < 100 && !stop_; ++i) {  // at most 5 s
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }
  // Decides when the client has finished sending: by Content-Length, by the closing zero chunk, or
  // at the blank line if neither header is present. The search is case-sensitive and relies on the
  // client capitalising header names.
  bool requestComplete() const {
    const auto end = request_.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const std::string head = request_.substr(0, end);
    const auto cl = head.find("Content-Length: ");
    // 16 is the length of "Content-Length: " and 4 that of the blank line. For a length of 7 the
    // request is complete at end + 11 bytes.
    if (cl != std::string::npos) return request_.size() >= end + 4 + std::stoul(head.substr(cl + 16));
    if (head.find("Transfer-Encoding: chunked") != std::string::npos)
      return request_.find("0\r\n\r\n", end + 4) != std::string::npos;
    return true;
  }
  void serve() {
    if (!waitReadable(fd_)) return;
    int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    SSL* ssl = nullptr;
    if (ctx_) {
      // TLS reads below do not go through waitReadable, so this receive timeout is what keeps the
      // handshake and SSL_read from blocking forever.
      timeval tv{5, 0};
      ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, c);
      // request_ is still empty on this path, which is how a test can tell that no request reached
      // a refused server.
      if (SSL_accept(ssl) != 1) {  // the client refused us
        SSL_free(ssl);
        ::close(c);
        return;
      }
    }
    char buf[4096];
    // OpenSSL may already hold decrypted bytes that poll on the socket cannot see, so only plain
    // connections wait here.
    while (!requestComplete() && (ssl ? true : waitReadable(c))) {
      const int n = ssl ? SSL_read(ssl, buf, sizeof buf) : static_cast<int>(::recv(c, buf, sizeof buf, 0));
      // Zero means the peer closed, a negative value an error or timeout. The scripted answer is
      // still sent after either.
      if (n <= 0) break;
      request_.append(buf, static_cast<std::size_t>(n));
    }
    if (ssl) {
      SSL_write(ssl, answer_->data(), static_cast<int>(answer_->size()));
      SSL_shutdown(ssl);
      SSL_free(ssl);
    } else {
      ::send(c, answer_->data(), answer_->size(), MSG_NOSIGNAL);
    }
    ::close(c);
  }

  // No value and an empty string differ: without a value no thread runs and nothing is accepted,
  // while an empty string takes the request and hangs up without a byte.
  std::optional<std::string> answer_;
  int fd_ = -1;
  int port_ = 0;
  SSL_CTX* ctx_ = nullptr;
  std::thread thread_;
  // Atomic because the test's thread sets it while the server thread polls it.
  std::atomic<bool> stop_{false};
  std::string request_;
};

struct Result {
  int code = 0;
  json headers;
  std::string status;
  std::string body;
};

// Drives the one shared client with ticks and a wall clock that the test controls. conn() starts a
// request, run() ticks until its callback has filled last, and results counts the callbacks.
class AsyncTcpTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The source captures this fixture, so TearDown has to remove it again before the fixture is
    // destroyed.
    engine::clock::setWallMillisSource([this] { return wallMs; });
    AsyncTcp::setTrustedCertificates(tmp_.file("none.pem"));
  }
  void TearDown() override {
    // The client is a singleton: a request left over from one test would keep a callback into a
    // destroyed fixture.
    AsyncTcp::getInstance().reset();
    AsyncTcp::setTrustedCertificates("");
    engine::clock::setWallMillisSource({});
    EngineTest::TearDown();
  }

  void conn(const AsyncTcp::Request& req, std::optional<json> tls = std::nullopt) {
    // Cleared first, so that run() waits for this request and does not stop at the result of an
    // earlier one.
    results = 0;
    AsyncTcp::getInstance().conn(
        req,
        [this](int code, const json& headers, const std::string& status, const std::string& body) {
          // Counted instead of flagged, so that a callback running twice is noticed.
          ++results;
          last = {code, headers, status, body};
        },
        tls);
  }
  // Ticks until the result came, for at most a few seconds of real time
  // (the server answers from its own thread).
  void run() {
    // The limit uses the real steady clock, because the server works in real time and wallMs does
    // not move by itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (results == 0 && std::chrono::steady_clock::now() < until) {
      tick(0.01f);
      std::this_thread::yield();
    }
    // A failed ASSERT leaves only run(), so the calling test goes on with its own checks.
    ASSERT_EQ(results, 1);
  }
  AsyncTcp::Request local(int port) {
    AsyncTcp::Request r;
    r.host = "127.0.0.1";
    r.port = port;
    r.uri = "/stage?id=3";
    return r;
  }

  // Moves only when a test adds to it, so a slow machine cannot trigger the client's wall clock
  // timeout.
  long long wallMs = 1'700'000'000'000;
  int results = 0;
  Result last;
};

TEST_F(AsyncTcpTest, GetReadsStatusHeadersAndTheWholeBody) {
  const std::string body = R"({"uid":42,"name":"lan"})";
  // The reply holds a repeated header, which must be joined in order, and a line without a colon,
  // which must be skipped without losing the headers after it.
  LoopbackServer server(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: a=1\r\n"
      "Set-Cookie: b=2\r\nbroken header line\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body);
  auto req = local(server.port());
  req.headers = {{"accept", "application/json"}, {"x-game-token", "t"}};
  conn(req);
  run();
  EXPECT_EQ(last.code, 200);
  EXPECT_EQ(last.status, "HTTP/1.1 200 OK");
  // Every byte the length names, the last one too.
  EXPECT_EQ(last.body, body);
  EXPECT_EQ(last.headers["content-type"], "application/json");
  EXPECT_EQ(last.headers["set-cookie"], "a=1, b=2");
  EXPECT_FALSE(last.headers.contains("broken header line"));
  const std::string sent = server.received();
  // rfind with position 0 can match only at the start, so this checks how the request begins.
  EXPECT_EQ(sent.rfind("GET /stage?id=3 HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_NE(sent.find("Accept: application/json\r\n"), std::string::npos);
  EXPECT_NE(sent.find("X-Game-Token: t\r\n"), std::string::npos);
  EXPECT_EQ(uifunc::listenerCount("onReceiveDone"), 0);
}

TEST_F(AsyncTcpTest, BodyFromTheSourceGoesAsIsWithALengthAndChunkedWithout) {
  for (bool withLength : {true, false}) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    auto req = local(server.port());
    req.method = "POST";
    std::vector<std::string> pieces = {"{\"a\":", "1}"};
    std::size_t next = 0;
    // The lambda owns its pieces and its position, hence mutable. It gives one piece per call, and
    // nullopt tells the client that the body is over.
    req.source = [pieces, next]() mutable -> std::optional<std::string> {
      if (next == pieces.size()) return std::nullopt;
      return pieces[next++];
    };
    // 7 is the sum of the pieces, 5 and 2 bytes.
    if (withLength) req.headers["content-length"] = "7";
    conn(req);
    run();
    EXPECT_EQ(last.code, 200);
    const std::string sent = server.received();
    const std::string body = sent.substr(sent.find("\r\n\r\n") + 4);
    if (withLength)
      EXPECT_EQ(body, "{\"a\":1}");
    else {
      EXPECT_NE(sent.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
      // Each piece becomes one chunk with its size in front, 5 and then 2, and a chunk of size 0
      // ends the body.
      EXPECT_EQ(body, "5\r\n{\"a\":\r\n2\r\n1}\r\n0\r\n\r\n");
    }
  }
}

TEST_F(AsyncTcpTest, CodesOutsideTwoHundredFourHundredAndFourOhOneAreErrorResults) {
  struct Case {
    std::string reply;
    int code;
    std::string body;
  };
  // The 401 and 404 replies keep their own body, while 204 and 500 get a generated one. A body cut
  // short is passed on as far as it came, and a hang-up without any reply gives 500 with an empty
  // object.
  const std::vector<Case> cases = {
      {"HTTP/1.1 401 Unauthorized\r\nContent-Length: 4\r\n\r\nnope", 401, "nope"},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n{\"m\":404}", 404, "{\"m\":404}"},
      // No body is read for these codes.
      {"HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\nhello", 204, R"({"message":204})"},
      {"HTTP/1.1 500 Oops\r\nContent-Length: 3\r\n\r\nbad", 500, R"({"message":"EI_INTERNAL_SERVER_ERROR"})"},
      // The server hangs up before the body is complete.
      {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"partial", 200, "{\"partial"},
      {"", 500, "{}"},
  };
  for (const auto& c : cases) {
    LoopbackServer server(c.reply);
    conn(local(server.port()));
    run();
    EXPECT_EQ(last.code, c.code) << c.reply;
    EXPECT_EQ(last.body, c.body) << c.reply;
  }
}

TEST_F(AsyncTcpTest, ARefusedConnectionIsAConnectionError) {
  int port;
  {
    // Leaving the scope closes the listening socket, so its port was valid a moment ago and now
    // has no listener.
    LoopbackServer gone(std::nullopt);
    port = gone.port();
  }
  conn(local(port));
  run();
  EXPECT_EQ(last.code, 502);
  EXPECT_EQ(json::parse(last.body)["message"], "EHTTP_CONNECTION");
}

// The server never takes the connection: ten seconds of wall clock later the
// request fails, once.
TEST_F(AsyncTcpTest, ServerThatNeverAnswersTimesOutAfterTenSeconds) {
  LoopbackServer silent(std::nullopt);
  conn(local(silent.port()));
  // The kernel completes the connection from the backlog, so the client connects but hears
  // nothing. These ticks add up to only half a second, so the timeout has to come from wallMs.
  for (int i = 0; i < 50; ++i) tick(0.01f);
  wallMs += 9'000;
  tick(0.01f, 3);
  EXPECT_EQ(results, 0);
  // This brings the total to exactly 10,000 ms: the limit itself already counts as expired, while
  // 9,000 did not.
  wallMs += 1'000;
  tick(0.01f, 3);
  ASSERT_EQ(results, 1);
  EXPECT_EQ(last.code, 500);
  EXPECT_EQ(json::parse(last.body)["message"], "EHTTP_TIMEOUT");
  tick(0.01f, 10);
  EXPECT_EQ(results, 1);
  EXPECT_FALSE(AsyncTcp::getInstance().isRunning("schedule_timeout"));
}

// A new conn resets the client: the first request's callback never runs.
TEST_F(AsyncTcpTest, ANewConnForgetsTheOneBefore) {
  LoopbackServer silent(std::nullopt);
  bool firstCalled = false;
  // Calls the client directly, because the fixture's conn() would count this callback in results
  // as well.
  AsyncTcp::getInstance().conn(local(silent.port()),
                               [&](int, const json&, const std::string&, const std::string&) { firstCalled = true; });
  LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  conn(local(server.port()));
  run();
  EXPECT_FALSE(firstCalled);
  EXPECT_EQ(last.body, "ok");
}

class AsyncTcpTlsTest : public AsyncTcpTest {};

TEST_F(AsyncTcpTlsTest, VerifiedServerAnswersOverTls) {
  // Both entries are needed: a host given as an address is matched against IP entries, a host name
  // against DNS entries.
  Pki pki("DNS:localhost,IP:127.0.0.1");
  pki.writeCa(tmp_.file("ca.pem"));
  AsyncTcp::setTrustedCertificates(tmp_.file("ca.pem"));
  for (const std::string host : {"localhost", "127.0.0.1"}) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n{\"tls\":true}", &pki);
    auto req = local(server.port());
    req.host = host;
    conn(req, json{{"verify", "none"}});  // the caller's settings do not loosen the check
    run();
    EXPECT_EQ(last.code, 200) << host;
    EXPECT_EQ(last.body, "{\"tls\":true}") << host;
    EXPECT_EQ(server.received().rfind("GET /stage?id=3 HTTP/1.1\r\n", 0), 0u);
  }
}

TEST_F(AsyncTcpTlsTest, UntrustedChainOrWrongNameIsRefused) {
  // Each server has one fault only. The first has a trusted chain but another name; the second has
  // the right name, but its authority is not in the trusted file.
  Pki trusted("DNS:other.example");
  Pki stranger("DNS:localhost");
  trusted.writeCa(tmp_.file("ca.pem"));
  AsyncTcp::setTrustedCertificates(tmp_.file("ca.pem"));
  for (const Pki* pki : {&trusted, &stranger}) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", pki);
    auto req = local(server.port());
    req.host = "localhost";
    // An empty object is still a value, unlike the nullopt default that stands for a plain
    // connection.
    conn(req, json::object());
    run();
    EXPECT_EQ(last.code, 502);
    EXPECT_EQ(json::parse(last.body)["message"], "EHTTP_CONNECTION");
    EXPECT_TRUE(server.received().empty()) << "the request went to an unverified server";
  }
}

}  // namespace
