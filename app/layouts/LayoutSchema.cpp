/*
 * Checks a parsed layout document against tables of allowed fields and throws at the first fault.
 * The check goes from the top record to the root, then down the tree depth first, each node before
 * its children. At each record the field table comes first, which settles presence and type; only
 * then do the finer checks read values, so they can convert without testing again. Keeping that
 * order matters: a value read before its table check could raise the JSON library's own error
 * instead of a LayoutError.
 */
#include "app/layouts/LayoutSchema.h"

#include <cmath>
#include <set>
#include <string_view>

#include "app/layouts/LayoutError.h"

namespace layouts {

namespace {

using nlohmann::json;

// Trees deeper than this are refused before they could exhaust the stack.
constexpr int kMaxDepth = 32;
constexpr int kMaxFontSize = 512;
constexpr int kMaxOutline = 32;

// The forms a field's value can take. A new one needs a case in both matches(), which tests it,
// and describe(), which words it for the error.
enum class Type { Text, Integer, Number, Boolean, Point, Size, Colour3, Colour4, Rect, Pair, Object, Array };

// One row of a table. A field that is not required may be absent, but when present it must still
// match its type.
struct Field {
  std::string_view name;
  Type type;
  bool required;
};

struct Kind {
  std::string_view name;
  std::vector<Field> fields;
};

// Fields open to every node below the root, whatever its kind. The root has its own shorter table
// in Checker::root, so a tag or position there is refused as unknown.
const std::vector<Field>& commonFields() {
  static const std::vector<Field> f = {
      {"kind", Type::Text, true},       {"name", Type::Text, true},      {"tag", Type::Integer, true},
      {"position", Type::Point, false}, {"anchor", Type::Point, false},  {"scale", Type::Point, false},
      {"hidden", Type::Boolean, false}, {"layout", Type::Object, false}, {"children", Type::Array, false},
      {"comment", Type::Text, false},
  };
  return f;
}

// The fields each kind adds to the common ones. A kind without a row here is refused, and so is a
// field missing from both tables. "source" is required for a sprite but optional for an image or a
// button. The table is static and never altered, so pointers into it stay good.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"widget", {{"size", Type::Size, true}}},
      {"node", {{"size", Type::Size, true}}},
      {"text",
       {{"font", Type::Text, true},
        {"fontSize", Type::Number, true},
        {"text", Type::Text, true},
        {"color", Type::Colour3, true},
        {"outline", Type::Object, false},
        {"align", Type::Pair, false},
        {"size", Type::Size, false}}},
      {"image",
       {{"image", Type::Text, true},
        {"size", Type::Size, true},
        {"source", Type::Text, false},
        {"capInsets", Type::Rect, false},
        {"mirror", Type::Boolean, false}}},
      {"button",
       {{"normal", Type::Text, true},
        {"size", Type::Size, true},
        {"pressed", Type::Text, false},
        {"disabled", Type::Text, false},
        {"source", Type::Text, false},
        {"capInsets", Type::Rect, false},
        {"mirror", Type::Boolean, false}}},
      {"sprite",
       {{"image", Type::Text, true},
        {"source", Type::Text, true},
        {"blend", Type::Pair, false},
        {"mirror", Type::Boolean, false},
        {"size", Type::Size, false}}},
  };
  return k;
}

// The type is tested first because get<double>() throws on a value that is not a number.
bool finite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// True for an array of exactly n finite numbers, both bounds included. Fractions pass: [12.5, 0,
// 255] is accepted as a colour, [0, 0, 256] is not.
bool numbers(const json& v, std::size_t n, double lo, double hi) {
  if (!v.is_array() || v.size() != n) return false;
  for (const auto& e : v) {
    if (!finite(e)) return false;
    const double d = e.get<double>();
    if (d < lo || d > hi) return false;
  }
  return true;
}

constexpr double kHuge = 1e6;  // no design length comes near it

// Each phrase completes the sentence begun in Checker::fields, as in: field "tag" must be a whole
// number.
const char* describe(Type t) {
  switch (t) {
    case Type::Text: return "a text";
    case Type::Integer: return "a whole number";
    case Type::Number: return "a number";
    case Type::Boolean: return "true or false";
    case Type::Point: return "a pair of numbers [x, y]";
    case Type::Size: return "a size [width, height] of numbers not below 0";
    case Type::Colour3: return "a colour [r, g, b] of 0 to 255";
    case Type::Colour4: return "a colour [r, g, b, a] of 0 to 255";
    case Type::Rect: return "a rectangle [x, y, width, height] of numbers not below 0";
    case Type::Pair: return "a pair of whole numbers";
    case Type::Object: return "a record";
    case Type::Array: return "a list";
  }
  return "";
}

bool matches(const json& v, Type t) {
  switch (t) {
    case Type::Text: return v.is_string();
    // The limit lets the value fit an int later. Wholeness goes by how the number is written: 3
    // passes, while 3.0 is parsed as floating point and is refused.
    case Type::Integer: return v.is_number_integer() && std::abs(v.get<double>()) < 2147483647.0;
    case Type::Number: return finite(v) && std::abs(v.get<double>()) < kHuge;
    case Type::Boolean: return v.is_boolean();
    case Type::Point: return numbers(v, 2, -kHuge, kHuge);
    case Type::Size: return numbers(v, 2, 0, kHuge);
    case Type::Colour3: return numbers(v, 3, 0, 255);
    case Type::Colour4: return numbers(v, 4, 0, 255);
    case Type::Rect: return numbers(v, 4, 0, kHuge);
    // Negative values are refused here, so later checks on a pair need to test only its upper
    // limit.
    case Type::Pair:
      return v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer() &&
             v[0].get<double>() >= 0 && v[1].get<double>() >= 0 && v[0].get<double>() < 65536 &&
             v[1].get<double>() < 65536;
    case Type::Object: return v.is_object();
    case Type::Array: return v.is_array();
  }
  return false;
}

// Walks the document and carries the file name for its errors. fail() never returns, so the code
// after a check may rely on what it established.
class Checker {
 public:
  explicit Checker(const std::string& file) : file_(file) {}

  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw LayoutError(file_, path, what);
  }

  // Checks one record against the union of the given tables. Missing and mistyped fields are
  // reported in table order, and before any unknown one.
  void fields(const json& node, const std::string& path, const std::vector<const std::vector<Field>*>& sets) const {
    std::set<std::string_view> known;
    for (const auto* set : sets)
      for (const Field& f : *set) {
        known.insert(f.name);
        auto it = node.find(std::string(f.name));
        if (it == node.end()) {
          if (f.required) fail(path, "missing field \"" + std::string(f.name) + "\"");
          continue;
        }
        if (!matches(*it, f.type)) fail(path, "field \"" + std::string(f.name) + "\" must be " + describe(f.type));
      }
    for (const auto& [key, value] : node.items())
      if (!known.count(key)) fail(path, "unknown field \"" + key + "\"");
  }

  void record(const json& value, const std::string& path, const std::string& what,
              const std::vector<Field>& allowed) const {
    // Nested records get the same strict check, with the record's name added to the path, as in
    // "Layer/title (outline)".
    fields(value, path + " (" + what + ")", {&allowed});
  }

  void node(const json& n, const std::string& path, int depth) const {
    // The root's children are at depth 1, so 32 levels below the root pass and a node on the 33rd
    // is refused.
    if (depth > kMaxDepth) fail(path, "the tree is nested too deep");
    if (!n.is_object()) fail(path, "a node must be a record");
    // The kind is read ahead of the table check because it decides which table applies, so its
    // presence and type are tested by hand here.
    auto kindIt = n.find("kind");
    if (kindIt == n.end()) fail(path, "missing field \"kind\"");
    if (!kindIt->is_string()) fail(path, "field \"kind\" must be a text");
    const std::string kindName = kindIt->get<std::string>();
    const Kind* kind = nullptr;
    for (const Kind& k : kinds())
      if (k.name == kindName) kind = &k;
    if (!kind) fail(path, "unknown kind \"" + kindName + "\"");
    fields(n, path, {&commonFields(), &kind->fields});
    if (auto it = n.find("source"); it != n.end()) {
      const std::string s = it->get<std::string>();
      // "newSprite" is a source for sprites alone; images and buttons take "file" or "frame".
      const bool ok =
          kindName == "sprite" ? (s == "file" || s == "newSprite" || s == "frame") : (s == "file" || s == "frame");
      if (!ok) fail(path, "unknown source \"" + s + "\"");
    }
    // A text is drawn into one image of its size: sizes past these would ask
    // for images no screen could hold.
    if (auto it = n.find("fontSize"); it != n.end() && (it->get<double>() <= 0 || it->get<double>() > kMaxFontSize))
      fail(path, "field \"fontSize\" must be above 0 and at most " + std::to_string(kMaxFontSize));
    if (auto it = n.find("align"); it != n.end() && ((*it)[0].get<int>() > 2 || (*it)[1].get<int>() > 2))
      fail(path, "field \"align\" takes 0, 1 or 2");
    if (auto it = n.find("outline"); it != n.end()) {
      record(*it, path, "outline", {{"color", Type::Colour4, true}, {"width", Type::Integer, true}});
      // An integer field may be negative, so both ends are tested: 0 and 32 pass, -1 and 33 do
      // not.
      const int width = (*it)["width"].get<int>();
      if (width < 0 || width > kMaxOutline)
        fail(path, "field \"width\" of the outline must be 0 to " + std::to_string(kMaxOutline));
    }
    if (auto it = n.find("layout"); it != n.end()) {
      record(*it, path, "layout",
             {{"edges", Type::Pair, false},
              {"percentPositionX", Type::Boolean, false},
              {"percentPosition", Type::Point, false},
              {"percentSize", Type::Size, false}});
      if (auto e = it->find("edges"); e != it->end() && ((*e)[0].get<int>() > 3 || (*e)[1].get<int>() > 3))
        fail(path, "field \"edges\" takes 0 to 3");
    }
    children(n, path, depth);
  }

  // Expects a node whose fields have been checked, so "children" is known to be an array if it is
  // there. An absent list is the same as an empty one.
  void children(const json& n, const std::string& path, int depth) const {
    auto it = n.find("children");
    if (it == n.end()) return;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& child = (*it)[i];
      // Appended, not "#" + ...: GCC 12's -Wrestrict misreads that form in Release.
      std::string step = "#";
      // A child without a usable name is called by its place, counted from 1: the third child of
      // "bg" becomes "Layer/bg/#3". The name is tested here because the child itself has not been
      // checked yet.
      step += std::to_string(i + 1);
      if (child.is_object())
        if (auto name = child.find("name");
            name != child.end() && name->is_string() && !name->get<std::string>().empty())
          step = name->get<std::string>();
      node(child, path + "/" + step, depth + 1);
    }
  }

  void root(const json& r) const {
    if (!r.is_object()) fail("", "field \"root\" must be a record");
    static const std::vector<Field> rootFields = {{"kind", Type::Text, true},
                                                  {"name", Type::Text, true},
                                                  {"size", Type::Size, true},
                                                  {"children", Type::Array, false},
                                                  {"comment", Type::Text, false}};
    // Read before the table check so that its errors can carry the root's name, with "root"
    // standing in when there is no text to use.
    const std::string path = r.contains("name") && r["name"].is_string() ? r["name"].get<std::string>() : "root";
    fields(r, path, {&rootFields});
    if (r["name"] != "Layer") fail(path, "the root must be named \"Layer\"");
    if (r["kind"] != "widget" && r["kind"] != "node") fail(path, "the root must be of kind \"widget\" or \"node\"");
    children(r, path, 0);
  }

 private:
  // A reference, not a copy: the file name must outlive the checker, as it does in
  // checkLayoutDocument, where the checker is a local.
  const std::string& file_;
};

}  // namespace

void checkLayoutDocument(const json& doc, const std::string& name, const std::string& file) {
  Checker c(file);
  if (!doc.is_object()) c.fail("", "the document must be a record");
  static const std::vector<Field> top = {{"name", Type::Text, true},
                                         {"root", Type::Object, true},
                                         {"timeSpeed", Type::Number, false},
                                         {"exportNodes", Type::Boolean, false},
                                         {"comment", Type::Text, false}};
  // Must come before the reads below: operator[] on a const document requires the key to exist.
  c.fields(doc, "", {&top});
  if (doc["name"] != name)
    c.fail("", "the document is named \"" + doc["name"].get<std::string>() + "\", not \"" + name + "\"");
  c.root(doc["root"]);
}

}  // namespace layouts
