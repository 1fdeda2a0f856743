#pragma once
// A player, the level rows and a tap scene entered off screen with an
// optional saved game of its mode.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/game/GameConf.h"
#include "app/net/Request.h"
#include "app/views/layers/uiGameOverNm.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/Sprite.h"
#include "support/GameSceneFixture.h"
#include "support/SavedGameLayout.h"

namespace taptest {

using nlohmann::json;

class TapSceneWorld : public testsupport::GameSceneTest {
 protected:
  void chooseTables() override {
    // The test tables with a level row of mode 11 beside mode 7's.
    auto levels = requesttest::defaultTables()["client_config/guankaIOS.json"];
    for (const auto& row : levels)
      if (row["gamemode"] == 7) {
        json r11 = row;
        r11["id"] = 101004011;
        r11["gamemode"] = 11;
        r11["ename"] = "yuyinger";
        r11["cnName"] = "名yuyinger";
        levels.push_back(r11);
        break;
      }
    setTable("client_config/guankaIOS.json", levels);
    // Item rows with their icons (the weekly item chooser shows them).
    auto items = requesttest::defaultTables()["client_config/daojuIOS.json"];
    for (auto& row : items) row["icon"] = "daoju/" + row["shortename"].get<std::string>() + "_1";
    setTable("client_config/daojuIOS.json", items);
  }

  // A saved layout of the mode: rows of keys (0: empty), top row first.
  json saved(int mode, const std::vector<std::vector<int>>& keys, long long score = 0) {
    return testsupport::savedGame(mode, keys, score);
  }

  // Every model tile has a sprite of its key in its cell, no sprite stands
  // where the model has none, and every sprite on the board is pooled.
  // One game-over dialog of the normal type on the scene, above the board.
  template <class S>
  void expectOneGameOverDialog(S& s) {
    int dialogs = 0;
    for (const auto& c : s.getChildren())
      if (dynamic_cast<uiGameOverNm*>(c.get())) {
        ++dialogs;
        EXPECT_EQ(c->getLocalZOrder(), 100);
      }
    EXPECT_EQ(dialogs, 1);
  }

  template <class S>
  void expectBoardAgrees(S& s) {
    int sprites = 0;
    s.traverse([&](int x, int y, engine::Sprite* sp) {
      auto t = s.game->getTileAt({x, y});
      ASSERT_EQ(sp != nullptr, t != nullptr) << x << "," << y;
      if (!sp) return;
      ++sprites;
      EXPECT_EQ(tileOfSprite(sp)->key(), t->key()) << x << "," << y;
    });
    int pooled = 0;
    for (const auto& c : s.uigrid->getChildren()) pooled += s.board().pool().owns(c.get()) ? 1 : 0;
    EXPECT_EQ(pooled, sprites);
  }

  template <class S>
  S& enter(const std::string& name, int mode, json options = json::object()) {
    S& s = enterGame<S>(name, mode, std::move(options));
    tick(0.f);
    return s;
  }

  // Ticks of 10 ms for that long.
  void play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) tick(0.01f);
  }

  std::vector<json> seenOf(const std::string& name) const {
    std::vector<json> out;
    for (const auto& s : seen)
      if (s.name == name) out.push_back(s.payload);
    return out;
  }
};

}  // namespace taptest
