#pragma once
// What the tutorial control needs of the tutorial scene it steers.

#include <memory>
#include <optional>
#include <string>

class GameConf;
class mGame;
namespace engine {
class Node;
}

class NewbieHost {
 public:
  virtual ~NewbieHost() = default;
  // The mode's rule table: the very object the model deals from.
  virtual GameConf* newbieGameconf() const = 0;
  virtual std::shared_ptr<mGame> newbieGame() const = 0;
  virtual int newbieGamemode() const = 0;
  // Drops the saved tutorial game, so the next game starts from the opening board.
  virtual void clearGameData() = 0;
  // The scene's own swipe handling.
  virtual void newbieSwipe(const std::string& direction, std::optional<double> speed) = 0;
  // The scene's own restart.
  virtual void newbieOwnReplay() = 0;
  virtual void umOnFirstTimeEnterGame(const std::string& step) = 0;
  // The scene node the lesson's layers, hand and tips go on.
  virtual engine::Node& newbieNode() = 0;
};
