#pragma once
// The small decisions of the tap scenes (mode 11's tap-group board and mode
// 7's tap-converge lattice), apart from their nodes: the tap gate, the board
// geometry, the animation times and the score floater.

#include <string>

#include "app/model/boards/mTile.h"
#include "engine/Types.h"

namespace tapSceneRules {

// A tap reaches the model only while taps are on, no step is playing and the
// disk has taken the last step's save (savePace).
bool tapAccepted(bool touchEnabled, bool pause);

// The key of a cell in a scene's sprite map: "row_column".
std::string cellKey(CellPoint cell);

// The larger of the row and the column distance.
int stepDistance(CellPoint a, CellPoint b);

// Slide time of the tap-converge lattice over d steps: 0.12 d up to two
// steps, 0.04 d for three or four, 0.03 d beyond.
float convergeSlideTime(int d);
// The same with 0.1 d up to two steps: the cold-palace lattice, and the swap
// of the tap-group board.
float shortSlideTime(int d);
// A fall of the tap-group board over d rows: max(0.07 d, 0.21).
float fallTime(int d);

// A score floater: "+n" or "-n" and its colour; a delta of 0 shows nothing.
std::string floaterText(long long delta);
engine::Color3B floaterColor(long long delta);

// The boxes of a board (laid out by uiGrid): a cell 150 x 110 times the
// scale, a band above and below each row `band` times the scale high (30 on
// the tap-group board, 35 on the lattice, 40 in the cold palaces); no band
// between columns.
struct Geometry {
  int rows = 5;
  int cols = 5;
  double scale = 1.0;
  double band = 30;
  engine::Size cell() const;
  engine::Size border() const;
  bool onBoard(CellPoint c) const { return c.x >= 1 && c.x <= rows && c.y >= 1 && c.y <= cols; }
};

// The invisible button over a cell: (cell width + half the border width,
// which is 0) by
// `heightFactor` cell heights (1.75 on the tap-group board, 1.5 in its cold
// palace), or the box itself on the lattice (heightFactor 1), scaled once
// more by the scale.
engine::Size cellButtonSize(const Geometry& g, double heightFactor);

}  // namespace tapSceneRules
