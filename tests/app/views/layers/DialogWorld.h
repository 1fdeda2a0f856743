#pragma once
// A real player on a running scene, for the off-screen tests of the level
// dialogs: taps through the normal touch path and lookups of labels.

#include <string>

#include "app/components/behavior/Event.h"
#include "app/model/player/InfoManager.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/utilities/TimedCache.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/RichText.h"
#include "support/RequestTestSupport.h"

namespace dialogtest {

class DialogWorld : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();  // 100 gold, 2 delete items
    mTimedDaojuManager::getInstance().init();
    InfoManager::getInstance().init();
    TimedCache::getInstance().cleanAll();
    scene_ = runScene();
    Toast::reset();
  }
  void TearDown() override {
    TimedCache::getInstance().cleanAll();
    Toast::reset();
    RequestWorld::TearDown();
  }
  void tap(engine::Vec2 p) {
    tick(0.f);
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(++touch_, p);
    d.handleTouchEnded(touch_, p);
  }
  // The centre of a node in world space.
  static engine::Vec2 centre(const engine::Node* n) {
    const engine::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  // Labels and rich texts under root that read the text.
  static int shown(engine::Node* root, const std::string& text) {
    return int(uifunc::findNodes(root, [&](engine::Node* n) {
                 if (auto* l = dynamic_cast<engine::Label*>(n)) return l->getString() == text;
                 if (auto* r = dynamic_cast<engine::ui::RichText*>(n)) return r->getString() == text;
                 return false;
               }).size());
  }
  static std::string textOf(engine::Node* n) {
    if (auto* l = dynamic_cast<engine::Label*>(n)) return l->getString();
    if (auto* r = dynamic_cast<engine::ui::RichText*>(n)) return r->getString();
    return "?";
  }
  void cacheRank(const std::string& board, long long rank) {
    TimedCache::getInstance().set("myrank_" + board, rank, 60);
  }
  void cachePrev(const std::string& board, long long score) {
    TimedCache::getInstance().set("prev_score_" + board, score, 60);
  }
  static nlohmann::json game(long long best, long long cur) {
    return {{"bestscore", best},
            {"curscore", cur},
            {"layout", nlohmann::json::array()},
            {"maxtile", nlohmann::json::object()}};
  }

  engine::Scene* scene_ = nullptr;
  int touch_ = 0;
};

}  // namespace dialogtest
