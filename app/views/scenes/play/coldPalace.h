#pragma once
// What the cold-palace scenes (the swipe one and the two tap ones) share:
// they get no loading screen, so each loads its mode's sprite sheets itself;
// a finished game is announced to the achievements with its number of moves
// and ends in the cold-palace panel, whose "replay" and "back2main" run the
// scene's onReplay and onBack.

class GameBaseScene;
class GameConf;

namespace coldPalace {

constexpr const char* kMusic = "music/yashanai";
constexpr const char* kCellImage = "lenggong/zhuwang";

// The mode's sheets and "spsheet/levelmenu"; a sheet the package lacks is
// skipped (its frames show as labelled squares).
void loadSheets(const GameConf& gameconf);

// The global game-over event of the cold palace: [level row, moves].
void announceGameOver(const GameBaseScene& scene, long long moves);

// The counted analytics event and the plug-in's game-over call.
void countGameOver(GameBaseScene& scene, long long moves);

// The panel with the number of moves, centred on the scene above the board.
void openGameOverPanel(GameBaseScene& scene, long long moves);

}  // namespace coldPalace
