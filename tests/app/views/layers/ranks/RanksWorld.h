#pragma once
// The leaderboard screens' world: the player-data world of the request
// tests, small rank data rows, and the publisher's SDK as the Android road
// reaches it, a fake native class that records each call and keeps its
// callback handles for the test to answer (log in, board pages, own ranks,
// failures). Screens are entered through a plain application object.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppBase.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "support/FakePublisherSdk.h"
#include "support/RequestTestSupport.h"

namespace rankstest {

using sdktest::SdkCall;

class RanksWorld : public requesttest::RequestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void logIn() { sdktest::logIn(); }
  std::vector<SdkCall> callsOf(const std::string& method) const { return sdktest::callsOf(sdk, method); }
  int countOf(const std::string& method, const std::string& board) const;
  // Answers the last page request of a board: its rows, then the own rank.
  void answerBoard(const std::string& board, const nlohmann::json& items, long long myRank, long long myScore);
  void failBoard(const std::string& board, const std::string& code, const std::string& msg);
  // Answers the last own-rank request of a board (the live rank label's).
  void answerMyRank(const std::string& board, long long rank, long long score);
  // Answers the last login or nickname request successfully.
  void answerLogin();
  void answerNickname(const std::string& nickname);

  // A tap in the middle of a node, through the engine's touch dispatch.
  // Ticks until the running scene has changed and settled.
  void settle(int frames = 3);
  engine::Node* find(const std::string& name) const;
  engine::Node* findIn(const engine::Node* root, const std::string& name) const;
  std::vector<engine::Node*> findAll(const engine::Node* root, const std::string& name) const;
  std::string textOf(const engine::Node* root, const std::string& name) const;
  // Writes a PNG of the running scene to $PALACE_SHOTS/<name>.png when set.
  void shoot(const std::string& name);

  std::unique_ptr<AppBase> app;
  std::vector<SdkCall> sdk;

 private:
  static bool invoke(int handle, const std::string& text) { return sdktest::answer(handle, text); }
  const SdkCall* lastFor(const std::string& method, const std::string& board) const;
};

}  // namespace rankstest
