#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// What the local request handler and the game-mode rules report to the
// analytics bridges, and the device-integrity test they consult. The bridges
// install their own implementation with setAnalyticsLink; until then a
// stand-in reports nothing and finds the device unmodified.
class AnalyticsLink {
 public:
  // Source codes of item flows.
  static constexpr int BUY_DAOJU = 6;      // an item bought with gold
  static constexpr int BUY_DAOJUPACK = 7;  // an item pack bought with gold

  virtual ~AnalyticsLink() = default;

  // Primary channel.
  virtual void bonusDaoju(const std::string& item, long long amount, double price, int source) = 0;
  virtual void recordGuankaUnlockMode(const std::string& modeName, const std::string& how) = 0;
  virtual void unlockGodness(const std::string& name) = 0;
  // True when the device failed the integrity test (scores are then neither
  // sent nor copied back).
  virtual bool isDeviceModified() const = 0;

  // Secondary channel.
  virtual void buyDaoju(long long itemId, long long amount, long long price) = 0;
  virtual void buyDaojuPack(const nlohmann::json& items, long long price) = 0;
  virtual void buyGuanka(long long guankaItemId, long long price) = 0;
};

class SilentAnalyticsLink : public AnalyticsLink {
 public:
  void bonusDaoju(const std::string&, long long, double, int) override {}
  void recordGuankaUnlockMode(const std::string&, const std::string&) override {}
  void unlockGodness(const std::string&) override {}
  bool isDeviceModified() const override { return false; }
  void buyDaoju(long long, long long, long long) override {}
  void buyDaojuPack(const nlohmann::json&, long long) override {}
  void buyGuanka(long long, long long) override {}
};

// The installed link (the stand-in until the bridges set their own).
AnalyticsLink& analyticsLink();
// Installs a link; nullptr puts the stand-in back.
void setAnalyticsLink(std::shared_ptr<AnalyticsLink> link);
