/*
 * Reads sprite sheets into a map from frame name to frame and remembers which names each sheet
 * added. The addSpriteFramesWithFile forms differ in where the image comes from and meet in
 * addFrom, which checks the document and the image before it touches either map, then takes the
 * frames one by one. Each entry also records its sheet. Removal by sheet compares that record, so
 * a sheet's name list may hold names that are gone, repeated or taken over by another sheet.
 */
#include "engine/SpriteFrameCache.h"

#include <cmath>

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Keeps the trailing slash so that a file name can be appended directly: "ui/menu.plist" gives
// "ui/", and a bare file name gives an empty string.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot before the last slash belongs to a folder, not to an extension: "ui/menu.plist" becomes
// "ui/menu.png", but "v1.2/menu" becomes "v1.2/menu.png".
std::string withPng(const std::string& plist) {
  auto dot = plist.rfind('.');
  auto slash = plist.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
  return plist.substr(0, dot) + ".png";
}

// Clears ok on a missing or non-numeric field and never sets it, so one flag can gather the result
// of several calls.
float num(const nlohmann::json& d, const char* key, bool& ok) {
  auto it = d.find(key);
  if (it == d.end() || !it->is_number()) {
    ok = false;
    return 0;
  }
  return it->get<float>();
}

std::string str(const nlohmann::json& d, const char* key) {
  auto it = d.find(key);
  return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag(const nlohmann::json& d, const char* key) {
  auto it = d.find(key);
  return it != d.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  // Allocated once and never deleted, so the cache stays usable while other static objects are
  // destroyed at exit.
  static SpriteFrameCache* instance = new SpriteFrameCache();
  return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addFrom(plist, nullptr, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  return addFrom(plist, &textureFile, nullptr);
}

// Rejects null here because addFrom takes a null texture to mean that it must find the image
// itself.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, TexturePtr texture) {
  if (!texture) {
    log::warn("sprite sheet " + plist + ": no texture given");
    return false;
  }
  return addFrom(plist, nullptr, std::move(texture));
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const { return sheets_.count(plist) > 0; }

bool SpriteFrameCache::addFrom(const std::string& plist, const std::string* textureFile, TexturePtr texture) {
  auto text = FileUtils::getInstance()->getStringFromFile(plist);
  if (!text) {
    log::warn("sprite sheet not found: " + plist);
    return false;
  }
  std::string error;
  auto doc = plist::parse(*text, &error);
  if (!doc || !doc->is_object()) {
    log::error("sprite sheet " + plist + " is malformed: " + (doc ? "not a dictionary" : error));
    return false;
  }
  auto framesIt = doc->find("frames");
  if (framesIt == doc->end() || !framesIt->is_object()) {
    log::error("sprite sheet " + plist + " is malformed: no \"frames\" dictionary");
    return false;
  }
  // Format 0 also stands for a sheet with no metadata or no integer format field.
  int format = 0;
  std::string imageName;
  if (auto meta = doc->find("metadata"); meta != doc->end() && meta->is_object()) {
    if (auto f = meta->find("format"); f != meta->end() && f->is_number_integer()) format = f->get<int>();
    imageName = str(*meta, "textureFileName");
    if (imageName.empty()) imageName = str(*meta, "realTextureFileName");
  }
  if (format < 0 || format > 3) {
    log::error("sprite sheet " + plist + ": unsupported format " + std::to_string(format));
    return false;
  }
  // The image is chosen in order: the texture passed in, the file passed in, the name in the
  // metadata taken relative to the sheet's folder, then the sheet's own name with ".png".
  if (!texture) {
    std::string image;
    if (textureFile) {
      image = *textureFile;
    } else if (!imageName.empty()) {
      image = folderOf(plist) + imageName;
    } else {
      image = withPng(plist);
    }
    texture = TextureCache::getInstance()->addImage(image);
    if (!texture) {
      log::warn("sprite sheet " + plist + ": its image " + image + " does not load");
      return false;
    }
  }

  // Creating this entry is what marks the sheet as loaded, so it comes after the last failing
  // return. A sheet whose frames are all skipped still counts as loaded. Loading a sheet again
  // appends to the same list, and the repeated names do no harm on removal.
  std::vector<std::string>& names = sheets_[plist];
  for (const auto& [name, d] : framesIt->items()) {
    if (!d.is_object()) {
      log::warn("sprite sheet " + plist + ": frame " + name + " is not a dictionary");
      continue;
    }
    bool ok = true;
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    std::vector<std::string> aliases;
    if (format == 0) {
      rect = Rect(num(d, "x", ok), num(d, "y", ok), num(d, "width", ok), num(d, "height", ok));
      // The offset and original size have flags of their own, so their absence does not reject the
      // frame as a missing rect field does. A missing offset part reads as 0, and without both
      // original sizes the frame counts as untrimmed.
      bool okOffset = true;
      offset = Vec2(num(d, "offsetX", okOffset), num(d, "offsetY", okOffset));
      bool okOrig = true;
      original = Size(std::abs(num(d, "originalWidth", okOrig)), std::abs(num(d, "originalHeight", okOrig)));
      if (!okOrig) original = rect.size;
    } else if (format == 1 || format == 2) {
      auto r = plist::parseRect(str(d, "frame"));
      auto o = plist::parsePair(str(d, "offset"));
      auto s = plist::parsePair(str(d, "sourceSize"));
      // Only the rectangle is required. A missing offset stays zero and a missing source size
      // falls back to the rect's size.
      ok = r.has_value();
      if (r) rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
      if (o) offset = Vec2((*o)[0], (*o)[1]);
      original = s ? Size((*s)[0], (*s)[1]) : rect.size;
      // A "rotated" field in a format 1 sheet is ignored.
      rotated = format == 2 && flag(d, "rotated");
    } else {
      auto r = plist::parseRect(str(d, "textureRect"));
      auto o = plist::parsePair(str(d, "spriteOffset"));
      auto s = plist::parsePair(str(d, "spriteSourceSize"));
      ok = r.has_value();
      if (r) rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
      if (o) offset = Vec2((*o)[0], (*o)[1]);
      original = s ? Size((*s)[0], (*s)[1]) : rect.size;
      rotated = flag(d, "textureRotated");
      if (auto a = d.find("aliases"); a != d.end() && a->is_array()) {
        for (const auto& alias : *a) {
          if (alias.is_string()) aliases.push_back(alias.get<std::string>());
        }
      }
    }
    // Numbers a texture can have: finite and within its largest size (a nan
    // or a huge value would reach the renderer's integer rectangles).
    auto sane = [](float v) { return std::isfinite(v) && std::fabs(v) <= 65536.0f; };
    const bool numbersOk = sane(rect.origin.x) && sane(rect.origin.y) && sane(rect.size.width) &&
                           sane(rect.size.height) && sane(offset.x) && sane(offset.y) && sane(original.width) &&
                           sane(original.height);
    // A width or height of zero passes; Sprite::draw draws nothing for such a frame.
    if (!ok || !numbersOk || rect.size.width < 0 || rect.size.height < 0) {
      log::warn("sprite sheet " + plist + ": frame " + name + " has a bad rectangle; skipped");
      continue;
    }
    auto frame = SpriteFrame::create(texture, rect, rotated, offset, original);
    // Aliases share the one frame object, so a lookup by either name returns the same pointer.
    for (const std::string& n : aliases) {
      frames_[n] = {frame, plist};
      names.push_back(n);
    }
    // Overwrites an entry of the same name, whichever sheet it came from. The earlier sheet keeps
    // the name in its list, but the entry now records this sheet.
    frames_[name] = {frame, plist};
    names.push_back(name);
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
  if (!frame || name.empty()) return;
  // The empty sheet name marks a frame added by hand. It can replace a sheet's frame, which then
  // no longer goes when that sheet is removed.
  frames_[name] = {std::move(frame), std::string()};
}

// Returns a shared reference, so the caller's frame outlives its removal from the cache.
SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.frame;
}

std::string SpriteFrameCache::getSheetForFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? std::string() : it->second.sheet;
}

// The name stays in its sheet's list, and the sheet still counts as loaded even if this was its
// last frame.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto it = sheets_.find(plist);
  if (it == sheets_.end()) return;
  for (const std::string& n : it->second) {
    // The lookup can fail, because the name may have been removed singly or may appear twice in
    // the list.
    auto f = frames_.find(n);
    // A frame name taken over by a later sheet stays.
    if (f != frames_.end() && f->second.sheet == plist) frames_.erase(f);
  }
  sheets_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second.frame.use_count() == 1) {
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
  // A sheet none of whose frames remain is no longer loaded.
  for (auto s = sheets_.begin(); s != sheets_.end();) {
    // A name that another sheet has taken over does not count for this one. A sheet that added no
    // frames has nothing to find and is dropped too.
    bool any = std::any_of(s->second.begin(), s->second.end(), [&](const std::string& n) {
      auto f = frames_.find(n);
      return f != frames_.end() && f->second.sheet == s->first;
    });
    // erase returns the iterator after the removed sheet, so the loop advances once on either
    // path.
    s = any ? std::next(s) : sheets_.erase(s);
  }
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  sheets_.clear();
}

// Compares pointers, so a separate frame with the same region is not a match.
std::string SpriteFrameCache::nameOfFrame(const SpriteFrame* frame) const {
  if (!frame) return {};
  std::string found;
  for (const auto& [name, entry] : frames_) {
    // The smallest name, so that a frame kept under two names reads the same
    // on every run.
    if (entry.frame.get() == frame && (found.empty() || name < found)) found = name;
  }
  return found;
}

}  // namespace engine
