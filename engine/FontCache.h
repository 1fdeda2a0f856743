#pragma once

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open TrueType fonts. A font file is opened once, whatever the sizes and
// outlines asked of it: each open copy would hold the file's tables again
// (a few hundred KB for a font with Chinese glyphs), so the one copy is set
// to the size and outline of each request. A font file the package does not
// hold falls back to the system font with Chinese glyphs (WenQuanYi Micro
// Hei, found through fontconfig or known paths), with one warning per file.
class FontCache {
 public:
  static FontCache* getInstance();

  // The font of that file at that size and outline; nullptr only when
  // neither the file nor the fallback opens. It stays at that size and
  // outline until the next getFont of the same file: measure and draw with
  // it before asking for another size or outline.
  TTF_Font* getFont(const std::string& fontFile, int size, int outline = 0);
  // The file a font name resolves to (the fallback for a missing one), or
  // empty when there is none.
  std::string resolve(const std::string& fontFile);
  // The system font with Chinese glyphs, or empty when none is installed.
  const std::string& fallbackFontPath();
  void clear();

 private:
  struct Open {
    TTF_Font* font = nullptr;
    int size = 0;
    int outline = 0;
  };
  FontCache() = default;
  // The file's one open copy (opened at that size), or nullptr.
  Open* openFile(const std::string& path, int size);
  std::map<std::string, Open> fonts_;          // by the path opened
  std::map<std::string, std::string> opened_;  // a path asked for -> the path opened (the fallback when it fails)
  std::map<std::string, std::string> resolved_;
  std::string fallback_;
  bool fallbackSearched_ = false;
};

}  // namespace engine
