#pragma once

#include <map>
#include <tuple>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open TrueType fonts by file and size. A font file the package does not
// hold falls back to the system font with Chinese glyphs (WenQuanYi Micro
// Hei, found through fontconfig or known paths), with one warning per file.
class FontCache {
 public:
  static FontCache* getInstance();

  // nullptr only when neither the file nor the fallback opens.
  TTF_Font* getFont(const std::string& fontFile, int size, int outline = 0);
  // The file a font name resolves to (the fallback for a missing one), or
  // empty when there is none.
  std::string resolve(const std::string& fontFile);
  // The system font with Chinese glyphs, or empty when none is installed.
  const std::string& fallbackFontPath();
  void clear();

 private:
  FontCache() = default;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
  std::map<std::string, std::string> resolved_;
  std::string fallback_;
  bool fallbackSearched_ = false;
};

}  // namespace engine
