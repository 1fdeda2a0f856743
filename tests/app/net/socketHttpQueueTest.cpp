// The older serial HTTP client: queue order, the token stall, the request
// chain and the response record, with executors that deliver when the test
// says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/net/HttpQueue.h"
#include "app/net/HttpRequest.h"
#include "app/net/HttpRequestPack.h"
#include "app/net/HttpResponse.h"

namespace {

using nlohmann::json;

// Requests whose executors park their deliver functions here, so the test
// decides when each answers.
class HttpQueueTest : public ::testing::Test {
 protected:
  // The queue is a singleton shared by all tests. It is cleared afterwards too, because requests
  // still queued hold lambdas that point into this fixture.
  void SetUp() override { HttpQueue::getInstance().clear(); }
  void TearDown() override { HttpQueue::getInstance().clear(); }

  // Builds a request that records its start in executed and its callback in done. It stays in
  // flight until answer() calls the deliver function that its executor parked.
  std::shared_ptr<HttpRequest> make(const std::string& name) {
    auto r = HttpRequest::create();
    r->setName(name);
    r->setParas({{"name", name}});
    r->setExecuter([this, name](const json& paras, HttpRequest::Deliver deliver) {
      EXPECT_EQ(paras["name"], name);
      executed.push_back(name);
      pending.push_back(std::move(deliver));
    });
    r->setCallback([this, name](const HttpResponse& resp) {
      done.push_back(name);
      statuses.push_back(resp.getStatus());
    });
    return r;
  }
  // Answers the oldest parked delivery.
  void answer(int status, const std::string& body) {
    ASSERT_FALSE(pending.empty());
    // Taken out of the list before the call, because delivering can start the next request, whose
    // executor adds to pending.
    auto deliver = pending.front();
    pending.erase(pending.begin());
    deliver(json{{"status", status}, {"body", body}});
  }

  // executed lists starts and done lists callbacks; a request that is retried appears twice in the
  // first and once in the second.
  std::vector<std::string> executed, done;
  std::vector<int> statuses;
  std::vector<HttpRequest::Deliver> pending;
};

TEST_F(HttpQueueTest, OneInFlightInQueueOrderAndFrontInsertRunsNext) {
  make("a")->send();
  make("b")->send();
  make("c")->send();
  EXPECT_EQ(executed, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(HttpQueue::getInstance().isBusy());

  // Goes ahead of b and c but does not interrupt a, so nothing new has started yet.
  make("urgent")->sendImmediately();  // while a is in flight
  EXPECT_EQ(executed.size(), 1u);

  // One delivery does both steps: it runs the callback of a and then starts the next request,
  // before returning.
  answer(200, "{}");
  EXPECT_EQ(done, (std::vector<std::string>{"a"}));
  EXPECT_EQ(executed.back(), "urgent");
  answer(200, "{}");
  answer(200, "{}");
  answer(200, "{}");
  EXPECT_EQ(done, (std::vector<std::string>{"a", "urgent", "b", "c"}));
  EXPECT_FALSE(HttpQueue::getInstance().isBusy());
  EXPECT_EQ(HttpQueue::getInstance().size(), 0);
}

TEST_F(HttpQueueTest, SecondRequestRunsOnlyAfterTheFirstCallback) {
  auto first = make("first");
  // Replaces the callback from make(). While it runs, executed may hold only the first request.
  first->setCallback([this](const HttpResponse&) {
    done.push_back("first");
    EXPECT_EQ(executed.size(), 1u) << "the second ran before the first's callback";
  });
  first->send();
  make("second")->send();
  answer(200, "{}");
  EXPECT_EQ(executed, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HttpQueueTest, ExpiredTokenStallsUntilTheNextRequestIsQueued) {
  make("stalled")->send();
  // This answer reaches no callback. The request stays at the head of the queue, which is idle
  // with a size of 1.
  answer(403, R"({"message":"ETOKEN_EXPIRED"})");
  EXPECT_TRUE(done.empty());
  EXPECT_FALSE(HttpQueue::getInstance().isBusy());
  EXPECT_EQ(HttpQueue::getInstance().size(), 1);

  // Queuing another request restarts the stalled one first, so "stalled" is executed twice before
  // "next" gets its turn.
  make("next")->send();
  EXPECT_EQ(executed, (std::vector<std::string>{"stalled", "stalled"}));
  answer(200, "{}");
  answer(200, "{}");
  EXPECT_EQ(done, (std::vector<std::string>{"stalled", "next"}));
}

TEST_F(HttpQueueTest, ALateOrRepeatedDeliveryIsDropped) {
  make("a")->send();
  // Copied now, because answer() removes the parked function from the list.
  auto deliver = pending.front();
  answer(200, "{}");
  deliver(json{{"status", 200}, {"body", "{}"}});  // the same request answering twice
  EXPECT_EQ(done, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(HttpQueue::getInstance().isBusy());
}

TEST_F(HttpQueueTest, RequestsWithoutExecutorOrCallbackAndTheirDescription) {
  auto bare = HttpRequest::create();
  auto later = HttpRequest::create();
  EXPECT_EQ(later->id(), bare->id() + 1);
  bare->setName("login");
  EXPECT_EQ(bare->desc(), "<HttpRequest - ID[" + std::to_string(bare->id()) + "]NAME[login]>");
  EXPECT_FALSE(bare->isSync());
  bare->setSync(true);
  EXPECT_TRUE(bare->isSync());
  // Calling an empty std::function throws, so execute() and onDone() below show that empty ones
  // are tolerated.
  bare->setExecuter({});
  bare->setCallback({});
  bare->execute([](const json&) {});  // the do-nothing executor: nothing happens
  bare->onDone(HttpResponse::create(json{{"status", 200}, {"body", "{}"}}));
}

TEST_F(HttpQueueTest, PackRunsItsRequestsBackToBackAheadOfOthers) {
  auto p1 = make("p1");
  auto p2 = make("p2");
  auto pack = HttpRequestPack::create({p1, p2});
  ASSERT_TRUE(pack);
  // An empty list gives no pack, so callers of create have to check the result.
  EXPECT_FALSE(HttpRequestPack::create({}));
  make("before")->send();
  // Started while "before" is in flight, so the pack has to wait for it. Both of its requests must
  // still finish before "after", which is queued later.
  pack->start();
  make("after")->send();
  EXPECT_EQ(pack->packId(), "[pack " + std::to_string(p1->id()) + "]");
  EXPECT_EQ(pack->desc(), p1->desc());
  answer(200, "{}");  // before
  answer(200, "{}");  // p1
  // With p1 answered and p2 in flight, cur() is 2, one past the zero-based index of p2, while
  // paras() already gives those of p2.
  EXPECT_EQ(pack->cur(), 2u);
  EXPECT_EQ(pack->paras()["name"], "p2");
  answer(200, "{}");  // p2, ahead of "after"
  answer(200, "{}");
  EXPECT_EQ(done, (std::vector<std::string>{"before", "p1", "p2", "after"}));
}

TEST(HttpResponseTest, StatusBodyAndErrcode) {
  struct Case {
    int status;
    std::string body;
    bool ok;
    // A json value because the code can be text or a whole object, as the third case shows.
    json errcode;
    json data;
  };
  // A success has an empty code and its body as data. A failure has null data, and its code is the
  // message field if there is one, otherwise the whole body: {"detail":1} stays an object and
  // "EDENIED" stays text.
  const std::vector<Case> cases = {
      {200, R"({"uid":7})", true, "", json{{"uid", 7}}},
      {404, R"({"message":"ENOT_FOUND"})", false, "ENOT_FOUND", nullptr},
      {500, R"({"detail":1})", false, json{{"detail", 1}}, nullptr},
      {403, R"("EDENIED")", false, "EDENIED", nullptr},
  };
  for (const auto& c : cases) {
    auto r = HttpResponse::create(json{{"status", c.status}, {"body", c.body}});
    EXPECT_EQ(r.ok(), c.ok) << c.body;
    EXPECT_EQ(r.getStatus(), c.status);
    EXPECT_EQ(r.getErrcode(), c.errcode) << c.body;
    EXPECT_EQ(r.getRawData(), c.data) << c.body;
  }
}

// A body that is not JSON: logged and a failure, never a success with no data.
TEST_F(HttpQueueTest, BadJsonBodyTakesTheFailurePath) {
  // Not JSON at all, empty, and cut off after the colon: the status is 200 each time, so only the
  // body can cause the failure.
  for (const std::string body : {"<html>oops</html>", "", "{\"uid\":"}) {
    auto r = HttpResponse::create(json{{"status", 200}, {"body", body}});
    EXPECT_FALSE(r.ok()) << body;
    EXPECT_EQ(r.getErrcode(), "EHTTP_BAD_JSON") << body;
    EXPECT_TRUE(r.getRawData().is_null());
  }
  bool failed = false;
  auto req = HttpRequest::create();
  // This executor delivers before it returns, so the whole cycle ends inside send() and the queue
  // must already be idle when send() comes back.
  req->setExecuter([](const json&, HttpRequest::Deliver d) { d(json{{"status", 200}, {"body", "not json"}}); });
  req->setCallback([&](const HttpResponse& r) { failed = !r.ok(); });
  req->send();
  EXPECT_TRUE(failed);
  EXPECT_FALSE(HttpQueue::getInstance().isBusy());
}

}  // namespace
