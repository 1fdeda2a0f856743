/*
 * Hands out fonts by file name, size and outline while keeping a single open copy per file. A
 * request goes from the name to a path, from the path to the open copy, and then that copy is
 * switched to the wanted size and outline. Results are remembered at each stage, including the
 * failed ones that led to the fallback. The cache owns the fonts, so callers must not close them.
 */
#include "engine/FontCache.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

bool ensureTtf() {
  // Initialised on the first call only: a failed start is not tried again, but is logged on each
  // call.
  static bool ok = TTF_WasInit() || TTF_Init() == 0;
  if (!ok) log::error(std::string("cannot start the font library: ") + TTF_GetError());
  return ok;
}

// Gives the font's file path, or an empty text on failure. The strings fontconfig returns belong
// to the matched pattern, so the path is copied before the pattern is destroyed.
std::string viaFontconfig(const char* family) {
  std::string out;
  if (!FcInit()) return out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pat) return out;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch) {
      // Only take the match when it is the family asked for (fontconfig
      // always answers with something).
      std::string got = reinterpret_cast<const char*>(fam);
      if (got.find("WenQuanYi") != std::string::npos || got.find("Micro Hei") != std::string::npos)
        out = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

}  // namespace

FontCache* FontCache::getInstance() {
  static FontCache* instance = new FontCache();
  return instance;
}

const std::string& FontCache::fallbackFontPath() {
  if (fallbackSearched_) return fallback_;
  // Set before searching, so a search that finds nothing is not repeated and its error is logged
  // once.
  fallbackSearched_ = true;
  fallback_ = viaFontconfig("WenQuanYi Micro Hei");
  if (fallback_.empty()) {
    for (const char* p :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
          "/usr/share/fonts/truetype/wqy-microhei/wqy-microhei.ttc"}) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(p, ec)) {
        fallback_ = p;
        break;
      }
    }
  }
  if (fallback_.empty()) log::error("no font with Chinese glyphs found (fonts-wqy-microhei)");
  return fallback_;
}

std::string FontCache::resolve(const std::string& fontFile) {
  if (auto it = resolved_.find(fontFile); it != resolved_.end()) return it->second;
  std::string path = fontFile.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(fontFile);
  if (path.empty()) {
    path = fallbackFontPath();
    if (!fontFile.empty()) log::warn("font " + fontFile + " not found; using " + path);
  }
  // Remembering the answer also limits the warning to one per name. Later changes to the search
  // paths have no effect on this name until clear().
  resolved_[fontFile] = path;
  return path;
}

// The size matters only when the file is opened here; a copy already open comes back at its
// current size, and getFont adjusts it.
FontCache::Open* FontCache::openFile(const std::string& path, int size) {
  if (auto it = opened_.find(path); it != opened_.end()) {
    auto open = fonts_.find(it->second);
    return open == fonts_.end() ? nullptr : &open->second;
  }
  std::string used = path;
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font && path != fallbackFontPath() && !fallbackFontPath().empty()) {
    log::warn("font " + path + " does not open (" + TTF_GetError() + "); using the fallback");
    used = fallbackFontPath();
    // The fallback may already be open for another name; then only the alias is recorded and no
    // second copy is made.
    if (auto open = fonts_.find(used); open != fonts_.end()) {
      opened_[path] = used;
      return &open->second;
    }
    font = TTF_OpenFont(used.c_str(), size);
  }
  if (!font) return nullptr;
  opened_[path] = used;
  // If "a.ttf" fails and "w.ttc" is used, both names now lead to "w.ttc", so a later request for
  // the fallback itself finds the open copy.
  if (used != path) opened_[used] = used;
  // The pointer stays valid while other fonts are added, because std::map does not move its
  // elements.
  return &(fonts_[used] = Open{font, size, 0});
}

TTF_Font* FontCache::getFont(const std::string& fontFile, int size, int outline) {
  if (size <= 0 || !ensureTtf()) return nullptr;
  std::string path = resolve(fontFile);
  if (path.empty()) return nullptr;
  Open* open = openFile(path, size);
  if (!open) {
    log::error("no usable font for " + fontFile);
    return nullptr;
  }
  outline = std::max(0, outline);
  // Changing size or outline throws away the glyphs SDL_ttf has rendered, so both are set only
  // when they differ.
  if (open->size != size) {
    if (TTF_SetFontSize(open->font, size) != 0) {
      log::error("font " + path + " cannot take size " + std::to_string(size) + ": " + TTF_GetError());
      return nullptr;
    }
    open->size = size;
  }
  if (open->outline != outline) {
    TTF_SetFontOutline(open->font, outline);
    open->outline = outline;
  }
  return open->font;
}

// Pointers given out by getFont are dead after this. The fallback search result is kept.
void FontCache::clear() {
  for (auto& [path, open] : fonts_) TTF_CloseFont(open.font);
  fonts_.clear();
  opened_.clear();
  resolved_.clear();
}

}  // namespace engine
