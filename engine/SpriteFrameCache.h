#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/SpriteFrame.h"

namespace engine {

// Named sprite frames, mostly from sprite sheets: a property-list file that
// names regions of one image (TexturePacker formats 0 to 3). A frame name
// belongs to the sheet that added it last.
class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  // The sheet's image is the one its metadata names (next to the sheet), or
  // the sheet's name with ".png". False, logged, when the sheet is missing or
  // malformed or its image does not load; nothing is added then. Frames with
  // bad fields are skipped with a warning.
  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, TexturePtr texture);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
  void addSpriteFrame(SpriteFramePtr frame, const std::string& name);

  // nullptr when no frame has that name.
  SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
  // The sheet (as given when added) that holds the frame, or empty.
  std::string getSheetForFrame(const std::string& name) const;
  // A name the frame is kept under, or empty (a search of every frame: for
  // tools, not for the frame loop).
  std::string nameOfFrame(const SpriteFrame* frame) const;

  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFramesFromFile(const std::string& plist);
  // Drops frames that no sprite shows (the cache holds the only reference).
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();
  std::size_t getSpriteFrameCount() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  bool addFrom(const std::string& plist, const std::string* textureFile, TexturePtr texture);

  struct Entry {
    SpriteFramePtr frame;
    std::string sheet;
  };
  std::unordered_map<std::string, Entry> frames_;
  std::map<std::string, std::vector<std::string>> sheets_;  // sheet -> frame names
};

}  // namespace engine
