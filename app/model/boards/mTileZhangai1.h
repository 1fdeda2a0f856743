#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/model/boards/mTile.h"

// The obstacle of mode 13 (key 20): an immovable tile with five lives kept in
// its user data as the record {life}. Tiles that run into it take a life; at
// 0 it leaves the board. Because the life record is the user data, the saved
// tile record carries it, and a record made from the obstacle (the undo
// snapshot) shares it.
class mTileZhangai1 : public mTile {
 public:
  static constexpr int kMaxLife = 5;

  // A new obstacle with five lives.
  mTileZhangai1(int x, int y, std::string value);
  static std::shared_ptr<mTileZhangai1> create(int x, int y, std::string value);
  // An obstacle with the cell, type, mark and life record of `tile` (the life
  // record shared). A record without a usable life gets five lives; more
  // than five count as five.
  static std::shared_ptr<mTileZhangai1> from(const mTile& tile);

  std::string_view oftype() const override { return "mTileZhangai1"; }
  bool isObstacle() const override { return true; }
  void onHit() override { decreaseLife(); }
  bool dead() const override { return life() <= 0; }

  int life() const;
  void decreaseLife();
  // One life more, at most five.
  void increaseLife();
  // Raises the global event "sGame13_onTileZhangai1Dead".
  void die();

 protected:
  bool isMovable() const override { return false; }

 private:
  void setLife(int n);
};
