#pragma once
// The collection screens' world: the player-data world with mode 0's eleven
// cards (odd indexes pay 5 gold, card 11 is the god) and mode 14's four,
// taps through the engine's touch dispatch, and the count of dialog closes.

#include <string>

#include "engine/Node.h"
#include "support/RequestTestSupport.h"

namespace collectiontest {

class CollectionWorld : public requesttest::RequestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Node* findIn(const engine::Node* root, const std::string& name) const;
  std::string textOf(const engine::Node* root) const;
  bool owns(long long itemid) const;
  int closes() const { return closes_; }

 private:
  int closes_ = 0;
  unsigned long long closeListener_ = 0;
};

}  // namespace collectiontest
