/*
 * Reads a text font description line by line into a BitmapFontData. fields splits a line into its
 * tag word and a map of key and value strings, toInt turns single values into numbers, and parse
 * stores them by tag, skipping tags it does not know. The first bad line ends the parse with a
 * logged error; the required parts are checked only after the last line, so lines may come in any
 * order.
 */
#include "engine/text/BitmapFont.h"

#include <charconv>

#include "engine/Log.h"
#include <sstream>
#include <vector>

namespace engine {
namespace {

// "key=value key="quoted value"" pairs of one line, after its tag word.
std::map<std::string, std::string> fields(std::string_view line, std::string& tag) {
  // A key without '=' gets an empty value, and a repeated key keeps its last one.
  std::map<std::string, std::string> out;
  std::size_t i = 0;
  auto space = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  space();
  std::size_t ts = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  tag = std::string(line.substr(ts, i - ts));
  while (true) {
    space();
    if (i >= line.size()) break;
    std::size_t ks = i;
    while (i < line.size() && line[i] != '=' && line[i] != ' ') ++i;
    std::string key(line.substr(ks, i - ks));
    std::string value;
    if (i < line.size() && line[i] == '=') {
      ++i;
      if (i < line.size() && line[i] == '"') {
        auto end = line.find('"', i + 1);
        // An unclosed quote takes the rest of the line; i then lies past the end, which the checks
        // against line.size() handle.
        if (end == std::string_view::npos) end = line.size();
        value = std::string(line.substr(i + 1, end - i - 1));
        i = end + 1;
      } else {
        std::size_t vs = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        value = std::string(line.substr(vs, i - vs));
      }
    }
    out[key] = value;
  }
  return out;
}

// An absent optional key counts as success and leaves out at its default, but a value that is
// present must be a number in full even if optional: "12px" and "" both fail.
bool toInt(const std::map<std::string, std::string>& f, const char* key, int& out, bool required = true) {
  auto it = f.find(key);
  if (it == f.end()) return !required;
  const std::string& v = it->second;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && p == v.data() + v.size();
}

}  // namespace

std::optional<BitmapFontData> BitmapFont::parse(std::string_view text, std::string* error) {
  BitmapFontData font;
  bool haveCommon = false;
  int lineNo = 0;
  auto fail = [&](const std::string& why) -> std::optional<BitmapFontData> {
    std::string msg = "BitmapFont: " + why;
    log::error(msg);
    if (error) *error = msg;
    return std::nullopt;
  };
  std::size_t start = 0;
  // A last line without a newline is still read; an empty text is one empty line and fails below
  // for want of a common line.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    std::string tag;
    auto f = fields(line, tag);
    if (tag == "info") {
      font.face = f["face"];
      if (!toInt(f, "size", font.size, false)) return fail("bad size on line " + std::to_string(lineNo));
    } else if (tag == "common") {
      if (!toInt(f, "lineHeight", font.lineHeight) || !toInt(f, "base", font.base, false))
        return fail("bad common line " + std::to_string(lineNo));
      haveCommon = true;
    } else if (tag == "page") {
      int id = 0;
      if (!toInt(f, "id", id) || f["file"].empty()) return fail("bad page line " + std::to_string(lineNo));
      // Only page 0 is kept; other pages are checked and then ignored.
      if (id == 0) font.pageFile = f["file"];
    } else if (tag == "char") {
      int id = 0;
      BitmapGlyph g;
      // A width or height of zero is allowed, and offsets may be negative.
      if (!toInt(f, "id", id) || id < 0 || !toInt(f, "x", g.x) || !toInt(f, "y", g.y) || !toInt(f, "width", g.width) ||
          !toInt(f, "height", g.height) || !toInt(f, "xoffset", g.xoffset, false) ||
          !toInt(f, "yoffset", g.yoffset, false) || !toInt(f, "xadvance", g.xadvance) || g.width < 0 || g.height < 0)
        return fail("bad char line " + std::to_string(lineNo));
      font.glyphs[static_cast<char32_t>(id)] = g;
    } else if (tag == "kerning") {
      int a = 0, b = 0, amount = 0;
      if (!toInt(f, "first", a) || !toInt(f, "second", b) || !toInt(f, "amount", amount))
        return fail("bad kerning line " + std::to_string(lineNo));
      // The pair is ordered, so first and second swapped make another entry.
      font.kerning[{static_cast<char32_t>(a), static_cast<char32_t>(b)}] = amount;
    }
    if (end == text.size()) break;
  }
  if (!haveCommon) return fail("no common line");
  if (font.pageFile.empty()) return fail("no page 0");
  if (font.glyphs.empty()) return fail("no characters");
  return font;
}

}  // namespace engine
