#pragma once
// The main screen's guides to new buildings: the five guides in the order
// they are tried, whether each one's building is open, which one runs next,
// and whether a guide is stored as done.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mMainSceneGuide {

struct Guide {
  const char* key;
  const char* tip;
  const char* voice;
};

// In the order they are tried.
const std::vector<Guide>& guides();

// "MainGuide_" + key.
std::string doneKey(const std::string& key);
// Only a stored true counts as done; anything else (absent, or a value no
// guide writes) is read as not done, so that guide runs.
bool isDone(const std::string& key);

// The building of the guide is open to the player (the player data).
bool isOpen(const std::string& key);

// The first guide in order that is not done and whose building is open.
std::optional<Guide> nextGuide(const std::function<bool(const std::string&)>& done,
                               const std::function<bool(const std::string&)>& open);
std::optional<Guide> nextGuide();

}  // namespace mMainSceneGuide
