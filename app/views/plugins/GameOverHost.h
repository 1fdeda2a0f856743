#pragma once
// What the game-over plug-in (pluginOnGameOver) needs of the game scene that
// binds it. The scene implements this interface; the plug-in finds it on its
// host when it is bound and adds the game-over dialogs to the host's node.
//
//   class sGame : public GameBaseScene, public DaojuDelegate, public GameOverHost { ... };
//   addComponent(pluginOnGameOver::kName);            // when the enter transition ends
//   component<pluginOnGameOver>()->popupGameOverTip(countIt, maxTile);

#include <string>

class GameOverHost {
 public:
  virtual ~GameOverHost() = default;
  // One of the kvq::GAMETYPE_... texts.
  virtual std::string getGameType() const = 0;
  // The scene's game mode (its field gamemode).
  virtual int getGamemode() const = 0;
  // A new game; the game-over dialog passes "gameover_replay".
  virtual void onReplay(const std::string& reason) = 0;
  // The in-level purchase of an item that ran out.
  virtual void onDaojuRunOut(int itemId) = 0;
};
