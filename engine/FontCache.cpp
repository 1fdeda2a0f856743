#include "engine/FontCache.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <tuple>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

bool ensureTtf() {
  static bool ok = TTF_WasInit() || TTF_Init() == 0;
  if (!ok) log::error(std::string("cannot start the font library: ") + TTF_GetError());
  return ok;
}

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
  resolved_[fontFile] = path;
  return path;
}

TTF_Font* FontCache::getFont(const std::string& fontFile, int size, int outline) {
  if (size <= 0 || !ensureTtf()) return nullptr;
  std::string path = resolve(fontFile);
  if (path.empty()) return nullptr;
  auto key = std::make_tuple(path, size, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font && path != fallbackFontPath() && !fallbackFontPath().empty()) {
    log::warn("font " + path + " does not open (" + TTF_GetError() + "); using the fallback");
    font = TTF_OpenFont(fallbackFontPath().c_str(), size);
  }
  if (!font) {
    log::error("no usable font for " + fontFile);
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fonts_[key] = font;
  return font;
}

void FontCache::clear() {
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  resolved_.clear();
}

}  // namespace engine
