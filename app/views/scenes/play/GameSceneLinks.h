#pragma once
// The game scenes' links to the parts of other screens that they reach: the
// live rank label, the next-level label, the collection in play, the unlock
// celebration, the first game-over guide, the level menu with its restart
// confirmation, the replay lottery, the leaderboard detail and the god
// killer.
//
// Each link is a small interface whose own methods are the stand-in: they do
// nothing (or the plainest thing that keeps the scene usable, as said at each
// link). The part itself, where it is built, installs its maker with the
// link's setter in an install() of its own, which the game's start-up calls
// from installSceneLinks() (app/installSceneLinks.h), the one list of them:
//
//   void rankSceneLinks::install() {
//     GameSceneLinks::setRankTip(
//         [](GameBaseScene& scene) -> std::shared_ptr<GameSceneLinks::RankTip> { ... });
//   }
//
// A scene asks for its links when it binds them (see GameBaseScene), so a
// maker installed later serves the next scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/model/boards/mTile.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class RichText;
}
}  // namespace engine
class GameBaseScene;

namespace GameSceneLinks {

// The live rank label under the best score.
struct RankTip {
  virtual ~RankTip() = default;
  virtual void setRankTipLabel(engine::ui::RichText* /*label*/) {}
  // A best score: reported when it beats the best the label has seen.
  virtual void refreshRankTipLabel(long long /*score*/) {}
  // The scene leaves (the plug-in's unbinding).
  virtual void unbind() {}
};

// The label of the points still needed for the next level.
struct UnlockGuankaTip {
  virtual ~UnlockGuankaTip() = default;
  virtual bool hasNextGuanka() const { return false; }
  virtual void setUnlockGuankaTipLabel(engine::ui::RichText* /*label*/) {}
  virtual void refreshUnlockGuankaTipOnScoreUpdate(long long /*score*/) {}
  virtual void refreshUnlockGuankaTipOnNewGuankaUnlock() {}
};

// The character collection in play.
struct CharIllustrated {
  virtual ~CharIllustrated() = default;
  virtual bool doesSupportIllustrated() const { return false; }
  // The progress bar above the board, or null.
  virtual std::shared_ptr<engine::Node> createIllustratedProgressBar() { return nullptr; }
  // A tile came onto the board (new or merged): its card may be collected.
  virtual void tryUnlockCharIllustrated(int /*gamemode*/, const TilePtr& /*tile*/, engine::Sprite* /*sprite*/) {}
};

// The celebration of a newly unlocked level. The stand-in is an empty node
// that leaves the scene as soon as it is shown, so that the dialog queue
// moves on.
struct UnlockCelebration {
  virtual ~UnlockCelebration() = default;
  virtual std::shared_ptr<engine::Node> node() = 0;
  virtual void setGoToNewLevelCallback(std::function<void()> /*callback*/) {}
  virtual void show() = 0;
};

// The first game-over guide.
struct GameOverGuide {
  virtual ~GameOverGuide() = default;
  virtual bool timeToGiveUserHDH() const { return false; }
  virtual void beginGameOverGuide() {}
};

// What the level menu's buttons do.
struct LevelMenuActions {
  std::function<void()> back;
  std::function<void()> replay;
  std::function<void()> rank;
};

// The replay lottery's box over a swipe scene (a restart from the game-over
// dialog). The scene listens, adds node() over itself, shows it, flies its
// characters into it and then loads their tiles; on a selection it restarts
// with the drawn key and dismisses the box.
struct ReplayLottery {
  virtual ~ReplayLottery() = default;
  virtual std::shared_ptr<engine::Node> node() = 0;
  // onShow: the pop-in has ended; onSelect(key, image): start with that key,
  // the new tile flying in from the image.
  virtual void listen(std::function<void()> onShow,
                      std::function<void(int key, std::shared_ptr<engine::Node> image)> onSelect) = 0;
  virtual void show() = 0;
  virtual void loadTiles(int gamemode, const std::vector<TilePtr>& tiles) = 0;
  virtual void dismiss() = 0;
};

using RankTipMaker = std::function<std::shared_ptr<RankTip>(GameBaseScene&)>;
using UnlockGuankaTipMaker = std::function<std::shared_ptr<UnlockGuankaTip>(GameBaseScene&)>;
using CharIllustratedMaker = std::function<std::shared_ptr<CharIllustrated>(GameBaseScene&)>;
using UnlockCelebrationMaker = std::function<std::shared_ptr<UnlockCelebration>(GameBaseScene&, int mode)>;
using GameOverGuideMaker = std::function<std::shared_ptr<GameOverGuide>(GameBaseScene&)>;
// Opens the level menu as a child of the scene. Stand-in: a confirmation
// "保存并回宫？" whose confirm button goes back (so that every game scene has
// a way back).
using LevelMenuOpener = std::function<void(GameBaseScene&, LevelMenuActions)>;
// Opens the restart confirmation as a child of the scene; onConfirm restarts.
// Stand-in: the common confirmation dialog "重新开始？".
using RestartConfirmOpener = std::function<void(GameBaseScene&, std::function<void()> onConfirm)>;
// Opens the leaderboard detail as a child of the scene: game type, mode, the
// score report to run first (may be empty), and what to run when it quits.
// Gives false when nothing was opened (the stand-in).
using LeaderboardOpener = std::function<bool(GameBaseScene&, const std::string& gameType, int mode,
                                             std::function<void()> report, std::function<void()> onQuit)>;
// The god-killer button for the item bar, or null (the stand-in: no button).
using GodKillerMaker = std::function<std::shared_ptr<engine::Node>(GameBaseScene&)>;
// The replay lottery, or null (the stand-in: no lottery, every restart takes
// the plain road).
using ReplayLotteryMaker = std::function<std::shared_ptr<ReplayLottery>(GameBaseScene&)>;

bool setRankTip(RankTipMaker maker);
bool setUnlockGuankaTip(UnlockGuankaTipMaker maker);
bool setCharIllustrated(CharIllustratedMaker maker);
bool setUnlockCelebration(UnlockCelebrationMaker maker);
bool setGameOverGuide(GameOverGuideMaker maker);
bool setLevelMenu(LevelMenuOpener opener);
bool setRestartConfirm(RestartConfirmOpener opener);
bool setLeaderboard(LeaderboardOpener opener);
bool setGodKiller(GodKillerMaker maker);
bool setReplayLottery(ReplayLotteryMaker maker);
// Back to the stand-ins (tests).
void resetAll();

// Which link holds a part of its own (not the stand-in).
enum class Link {
  RankTip,
  UnlockGuankaTip,
  CharIllustrated,
  UnlockCelebration,
  GameOverGuide,
  LevelMenu,
  RestartConfirm,
  Leaderboard,
  GodKiller,
  ReplayLottery
};
bool isLinked(Link link);

std::shared_ptr<RankTip> rankTip(GameBaseScene& scene);
std::shared_ptr<UnlockGuankaTip> unlockGuankaTip(GameBaseScene& scene);
std::shared_ptr<CharIllustrated> charIllustrated(GameBaseScene& scene);
std::shared_ptr<UnlockCelebration> unlockCelebration(GameBaseScene& scene, int mode);
std::shared_ptr<GameOverGuide> gameOverGuide(GameBaseScene& scene);
void openLevelMenu(GameBaseScene& scene, LevelMenuActions actions);
void openRestartConfirm(GameBaseScene& scene, std::function<void()> onConfirm);
bool openLeaderboard(GameBaseScene& scene, const std::string& gameType, int mode, std::function<void()> report,
                     std::function<void()> onQuit);
std::shared_ptr<engine::Node> godKillerButton(GameBaseScene& scene);
std::shared_ptr<ReplayLottery> replayLottery(GameBaseScene& scene);

}  // namespace GameSceneLinks
