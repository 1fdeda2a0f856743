/*
 * Sets up and takes down the state the leaderboard screens run on, and plays the server's part for
 * them. Calls made by the screens collect in sdk in the order they were made. The answer and fail
 * helpers search that list from its end and send a reply through a callback handle stored with the
 * call, so a screen must have made its request before a helper can answer it. The node lookups
 * then read what the answer changed in the scene.
 */
#include "RanksWorld.h"

#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "app/components/behavior/Event.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/model/screens/mRankData.h"
#include "app/utilities/TimedCache.h"
#include "app/utilities/cloudKV.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace rankstest {

namespace {

// Which board ids are filled depends on the mode. Mode 9 with "huangzi" gets "huangzi_zongbang"
// and both weekly ids but keeps rankIdLg empty; mode 12 with "moshen" gets just "princess_moshen";
// mode 14 gets none.
nlohmann::json rankRow(int mode, int order, const std::string& word) {
  nlohmann::json row{{"id", 101013000 + mode},
                     {"cnName", "榜" + word},
                     {"gamemode", mode},
                     {"order", order},
                     {"iconNm", "zongbang_" + word},
                     {"iconLg", "lenggongbang_" + word},
                     {"iconPr", "zongbang_" + word},
                     {"iconWkNormal", "zongbang_" + word},
                     {"iconWkSkill", "zongbang_" + word}};
  // The five id keys are written as empty strings first, so a mode without a given board still
  // carries the key.
  for (const char* f : {"rankIdNm", "rankIdLg", "rankIdPr", "rankIdWkNormal", "rankIdWkSkill"}) row[f] = "";
  if (mode == 12) {
    row["rankIdPr"] = "princess_" + word;
  } else if (mode != 14) {
    row["rankIdNm"] = word + "_zongbang";
    row["rankIdWkNormal"] = "wk_" + word;
    row["rankIdWkSkill"] = "wk_skill_" + word;
    if (mode != 9) row["rankIdLg"] = "lg_" + word;
  }
  return row;
}

}  // namespace

void RanksWorld::SetUp() {
  RequestWorld::SetUp();
  // The rows are deliberately not stored by their order field: sorted by it, the modes run 14, 2,
  // 0, 9, 12, while the table lists 0, 2, 9, 12, 14.
  setTable("client_config/rankData.json",
           nlohmann::json::array({rankRow(0, 2, "davuduzi"), rankRow(2, 1, "huafei"), rankRow(9, 3, "huangzi"),
                                  rankRow(12, 4, "moshen"), rankRow(14, 0, "xinxiu")}));
  sdktest::installSdk(
      sdk, {"login", "needToLogin", "downloadCloudArchive", "uploadCloudArchive", "reportScore", "getLeaderboard",
            "getMyLeaderboardRank", "getUserRangeRank", "getServerTs", "setNickname"});
  bridges::setToastSink([](const std::string&, float, const std::string&) {});
  cloudKV::getInstance().init();
  TimedCache::getInstance().cleanAll();
  registerPlayer();
  app = std::make_unique<AppBase>();
  runScene();
}

void RanksWorld::TearDown() {
  // The screens leave while the world they read still stands.
  director().replaceScene(engine::Scene::create());
  // Zero-length frames let the scene change happen without moving time on, so the old screens are
  // gone before app and the fake SDK are.
  tick(0.f, 2);
  app.reset();
  // These singletons outlive the fixture; a listener or cached value left behind would reach into
  // the next test.
  mRankData::getInstance().events()->removeAllEventListeners();
  TimedCache::getInstance().cleanAll();
  cloudKV::getInstance().init();
  bridges::setToastSink(nullptr);
  sdktest::removeSdk();
  RequestWorld::TearDown();
}

// The board must equal the call's first argument exactly. An empty board is no wildcard here,
// unlike in lastFor.
int RanksWorld::countOf(const std::string& method, const std::string& board) const {
  int n = 0;
  for (const SdkCall& c : sdk) {
    if (c.method == method && c.text(0) == board) ++n;
  }
  return n;
}

// Walks backwards so that a repeated request hides the older ones; an empty board matches any call
// of the method. The pointer aims into the sdk vector, so use it before another call is recorded.
const SdkCall* RanksWorld::lastFor(const std::string& method, const std::string& board) const {
  for (auto it = sdk.rbegin(); it != sdk.rend(); ++it) {
    if (it->method == method && (board.empty() || it->text(0) == board)) return &*it;
  }
  return nullptr;
}

// Argument 4 of a page request is its success handle. The own-rank request is looked up only after
// the rows were delivered, so one made in response to them is found too. A failed ASSERT leaves
// this helper, not the calling test.
void RanksWorld::answerBoard(const std::string& board, const nlohmann::json& items, long long myRank,
                             long long myScore) {
  const SdkCall* page = lastFor("getLeaderboard", board);
  ASSERT_NE(page, nullptr) << board;
  ASSERT_TRUE(invoke(page->handle(4), items.dump()));
  answerMyRank(board, myRank, myScore);
}

void RanksWorld::answerMyRank(const std::string& board, long long rank, long long score) {
  const SdkCall* mine = lastFor("getMyLeaderboardRank", board);
  ASSERT_NE(mine, nullptr) << board;
  ASSERT_TRUE(invoke(mine->handle(2), nlohmann::json{{"rank", rank}, {"score", score}}.dump()));
}

// The failure handle is argument 5, right after the success one, and receives a code and a message
// instead of rows.
void RanksWorld::failBoard(const std::string& board, const std::string& code, const std::string& msg) {
  const SdkCall* page = lastFor("getLeaderboard", board);
  ASSERT_NE(page, nullptr) << board;
  ASSERT_TRUE(invoke(page->handle(5), nlohmann::json{{"code", code}, {"msg", msg}}.dump()));
}

void RanksWorld::answerLogin() {
  const SdkCall* login = lastFor("login", "");
  ASSERT_NE(login, nullptr);
  ASSERT_TRUE(
      invoke(login->handle(1),
             nlohmann::json{{"loginType", 1}, {"loginData", {{"user_id", "me"}, {"nickname", "小主"}}}}.dump()));
  // Two frames give work that the login callback put off a chance to run before the test looks at
  // the scene.
  tick(0.1f, 2);
}

// The reply is the bare nickname, not JSON as in the other answers.
void RanksWorld::answerNickname(const std::string& nickname) {
  const SdkCall* call = lastFor("setNickname", "");
  ASSERT_NE(call, nullptr);
  ASSERT_TRUE(invoke(call->handle(0), nickname));
  tick(0.1f, 2);
}

void RanksWorld::settle(int frames) { tick(1.f / 60, frames); }

// A null root gives null, so a failed lookup can be passed straight on, as textOf does.
engine::Node* RanksWorld::findIn(const engine::Node* root, const std::string& name) const {
  return root ? root->findDescendantByName(name) : nullptr;
}

engine::Node* RanksWorld::find(const std::string& name) const {
  return findIn(engine::Director::getInstance()->getRunningScene(), name);
}

// Collects matches depth first, each parent before its children. The root itself is not tested,
// and a null root gives an empty list.
std::vector<engine::Node*> RanksWorld::findAll(const engine::Node* root, const std::string& name) const {
  std::vector<engine::Node*> out;
  if (!root) return out;
  std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
    for (const auto& c : n->getChildren()) {
      if (c->getName() == name) out.push_back(c.get());
      walk(c.get());
    }
  };
  walk(root);
  return out;
}

std::string RanksWorld::textOf(const engine::Node* root, const std::string& name) const {
  auto* label = dynamic_cast<engine::Label*>(findIn(root, name));
  return label ? label->getString() : std::string("<none>");
}

void RanksWorld::shoot(const std::string& name) {
  const char* dir = std::getenv("PALACE_SHOTS");
  if (!dir) return;
  auto renderer = engine::Renderer::createOffscreen(720, 1280);
  director().setRenderer(renderer.get());
  renderer->render(director(), false);
  renderer->saveScreenshot(std::string(dir) + "/" + name + ".png");
  // The renderer is local to this function, so the director must drop its raw pointer before the
  // function returns.
  director().setRenderer(nullptr);
}

}  // namespace rankstest
