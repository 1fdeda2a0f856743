/*
 * Turns text with nested div markup into runs that each have one colour and size. The parser
 * gathers plain characters in text_ and closes them into a run whenever the style stack is about
 * to change. Errors are logged and collected but do not stop the parse: unknown markup stays as
 * visible text, a stray closing tag is dropped, and a bad attribute leaves the inherited value.
 */
#include "engine/text/RichTextMarkup.h"

#include <cctype>
#include <charconv>

#include "engine/Log.h"

#include "engine/text/Utf8.h"

namespace engine::richtext {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower needs a value in the range of unsigned char, and bytes of UTF-8 sequences can be
  // negative as char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// word must be given in lower case, since only s is lowered.
bool startsWithCaseBlind(std::string_view s, std::size_t pos, std::string_view word) {
  if (pos + word.size() > s.size()) return false;
  return lower(s.substr(pos, word.size())) == word;
}

struct Style {
  std::optional<Rgb> color;
  std::optional<float> size;
};

class Parser {
 public:
  explicit Parser(std::string_view src) : s_(src) {}

  Parsed run() {
    std::size_t i = 0;
    while (i < s_.size()) {
      if (s_[i] == '<') {
        if (startsWithCaseBlind(s_, i, "</div>")) {
          if (stack_.empty()) {
            error("stray </div>");
          } else {
            // Flushed before the pop, so that the text gathered so far keeps the style it was
            // written in.
            flush();
            stack_.pop_back();
          }
          i += 6;
          continue;
        }
        // The name must be followed by '>' or white space, so a tag such as divider is not taken
        // for a div.
        if (startsWithCaseBlind(s_, i, "<div") && i + 4 < s_.size() &&
            (s_[i + 4] == '>' || std::isspace(static_cast<unsigned char>(s_[i + 4])))) {
          auto close = s_.find('>', i);
          if (close == std::string_view::npos) {
            error("unterminated <div");
            text_ += s_.substr(i);
            break;
          }
          flush();
          stack_.push_back(readAttributes(s_.substr(i + 4, close - i - 4)));
          i = close + 1;
          continue;
        }
        auto close = s_.find('>', i);
        // Falls through to the text: the '<' is kept and the characters after it are read as
        // usual. Without a '>' the message quotes 12 characters at most.
        error("unknown markup " + std::string(s_.substr(i, close == std::string_view::npos ? 12 : close - i + 1)));
      }
      text_ += s_[i];
      ++i;
    }
    if (!stack_.empty()) error("missing </div>");
    flush();
    // Moves the result out, so a Parser serves for one run.
    return std::move(out_);
  }

 private:
  void error(std::string what) {
    log::error("RichText: " + what);
    out_.errors.push_back(std::move(what));
  }

  void flush() {
    if (text_.empty()) return;
    // The top of the stack suffices, because readAttributes has already merged the outer styles
    // into it.
    Style st = stack_.empty() ? Style{} : stack_.back();
    if (!utf8::isValid(text_)) error("broken UTF-8 in text");
    out_.runs.push_back(Run{utf8::sanitize(text_), st.color, st.size});
    text_.clear();
  }

  Style readAttributes(std::string_view attrs) {
    Style st = stack_.empty() ? Style{} : stack_.back();  // nested divs inherit
    std::size_t i = 0;
    auto skipSpace = [&] {
      while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    };
    while (true) {
      skipSpace();
      if (i >= attrs.size()) break;
      std::size_t nameStart = i;
      while (i < attrs.size() && attrs[i] != '=' && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
      std::string name = lower(attrs.substr(nameStart, i - nameStart));
      skipSpace();
      std::string value;
      if (i < attrs.size() && attrs[i] == '=') {
        ++i;
        skipSpace();
        if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
          char q = attrs[i++];
          auto end = attrs.find(q, i);
          if (end == std::string_view::npos) end = attrs.size();
          value = std::string(attrs.substr(i, end - i));
          i = end < attrs.size() ? end + 1 : end;
        } else {
          std::size_t vs = i;
          while (i < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
          value = std::string(attrs.substr(vs, i - vs));
        }
      }
      if (name == "fontcolor") {
        if (auto c = parseColor(value))
          st.color = c;
        else
          error("bad fontcolor " + value);
      } else if (name == "fontsize") {
        float v = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The whole value must be a number above 0: "24px" and "0" are refused.
        if (ec == std::errc() && p == value.data() + value.size() && v > 0)
          st.size = v;
        else
          error("bad fontsize " + value);
      } else if (!name.empty()) {
        error("unknown attribute " + name);
      }
    }
    return st;
  }

  std::string_view s_;
  std::string text_;
  std::vector<Style> stack_;
  Parsed out_;
};

}  // namespace

std::optional<Rgb> parseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Exactly six digits after an optional '#'; a three-digit short form is refused.
  if (text.size() != 6) return std::nullopt;
  unsigned v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + 6, v, 16);
  if (ec != std::errc() || p != text.data() + 6) return std::nullopt;
  // The casts keep the lowest byte of each shift: ff8000 gives 255, 128 and 0.
  return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Parsed parse(std::string_view markup) { return Parser(markup).run(); }

}  // namespace engine::richtext
