#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// What the player-data side needs of the publisher's game-services bridge:
// whether the player is logged in, sending a best score to a leaderboard, and
// the archive-changed mark. The bridge installs its own implementation with
// setPublisherLink; until then a stand-in answers "not logged in", so score
// reports are announced at once.
class PublisherLink {
 public:
  using OnOk = std::function<void()>;
  using OnFail = std::function<void(const nlohmann::json& error)>;

  virtual ~PublisherLink() = default;

  virtual bool isLoggedIn() const = 0;
  // On success the bridge sends its own report-success event, then calls onOk.
  virtual void reportScore(const std::string& leaderboardId, long long score, OnOk onOk, OnFail onFail) = 0;
  virtual bool isUploadDirty() const = 0;
  virtual void setUploadDirty(bool dirty) = 0;
};

// The stand-in: never logged in, reports nothing, keeps the archive-changed
// mark in memory.
class OfflinePublisherLink : public PublisherLink {
 public:
  bool isLoggedIn() const override { return false; }
  void reportScore(const std::string& leaderboardId, long long score, OnOk onOk, OnFail onFail) override;
  bool isUploadDirty() const override { return dirty_; }
  void setUploadDirty(bool dirty) override { dirty_ = dirty; }

 private:
  bool dirty_ = false;
};

// The installed link (the stand-in until the bridge sets its own).
PublisherLink& publisherLink();
// Installs a link; nullptr puts the stand-in back.
void setPublisherLink(std::shared_ptr<PublisherLink> link);
