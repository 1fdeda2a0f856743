/*
 * Turns XML property lists into JSON and picks floats out of bracketed number strings. parse()
 * lets pugixml build the tree, finds the value element and hands it to convert(), which recurses
 * through dicts and arrays; the first failure stops the whole walk and its message travels up in
 * the error string. parsePair and parseRect share numbers(), which skips the brackets and commas.
 */
#include "engine/Plist.h"

#include <pugixml.hpp>

#include <array>
#include <cstdlib>
#include <vector>

namespace engine::plist {

namespace {

bool convert(const pugi::xml_node& node, nlohmann::json& out, std::string& error, int depth) {
  // The top value has depth 0 and depth 64 still passes; the limit bounds the recursion, so deep
  // input ends in an error rather than a stack overflow.
  if (depth > 64) {
    error = "nesting too deep";
    return false;
  }
  std::string_view name = node.name();
  if (name == "dict") {
    out = nlohmann::json::object();
    for (pugi::xml_node k = node.first_child(); k; k = k.next_sibling()) {
      // Non-element nodes between the entries, such as comments, are passed over.
      if (k.type() != pugi::node_element) continue;
      if (std::string_view(k.name()) != "key") {
        error = std::string("expected <key> in <dict>, found <") + k.name() + ">";
        return false;
      }
      pugi::xml_node v = k.next_sibling();
      while (v && v.type() != pugi::node_element) v = v.next_sibling();
      if (!v) {
        error = std::string("key \"") + k.child_value() + "\" has no value";
        return false;
      }
      nlohmann::json value;
      if (!convert(v, value, error, depth + 1)) return false;
      // A key that occurs twice keeps its last value.
      out[k.child_value()] = std::move(value);
      // Moves on to the value, so that the loop's next_sibling() lands on what follows the pair.
      k = v;
    }
    return true;
  }
  if (name == "array") {
    out = nlohmann::json::array();
    for (pugi::xml_node v = node.first_child(); v; v = v.next_sibling()) {
      if (v.type() != pugi::node_element) continue;
      nlohmann::json value;
      if (!convert(v, value, error, depth + 1)) return false;
      out.push_back(std::move(value));
    }
    return true;
  }
  if (name == "string" || name == "data" || name == "date") {
    out = std::string(node.child_value());
    return true;
  }
  if (name == "integer") {
    char* end = nullptr;
    const char* s = node.child_value();
    long long v = std::strtoll(s, &end, 10);
    // strtoll stopped where it began: there were no digits, as in an empty element.
    if (end == s) {
      error = std::string("bad integer \"") + s + "\"";
      return false;
    }
    out = v;
    return true;
  }
  if (name == "real") {
    char* end = nullptr;
    const char* s = node.child_value();
    double v = std::strtod(s, &end);
    if (end == s) {
      error = std::string("bad real \"") + s + "\"";
      return false;
    }
    out = v;
    return true;
  }
  if (name == "true" || name == "false") {
    out = name == "true";
    return true;
  }
  error = std::string("unknown element <") + std::string(name) + ">";
  return false;
}

std::vector<float> numbers(const std::string& text) {
  std::vector<float> out;
  const char* p = text.c_str();
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      float v = std::strtof(p, &end);
      // A lone sign or dot starts no number; stepping past it keeps the loop from standing still.
      if (end == p) {
        ++p;
        continue;
      }
      out.push_back(v);
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

}  // namespace

std::optional<nlohmann::json> parse(std::string_view text, std::string* error) {
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  std::string err;
  if (!res) {
    err = std::string("not well-formed XML: ") + res.description() + " at offset " + std::to_string(res.offset);
  } else {
    pugi::xml_node root = doc.child("plist");
    // Without a plist element around it, the document's own first element is taken as the value.
    pugi::xml_node top = root ? root.first_child() : doc.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) {
      err = "no value in the property list";
    } else {
      nlohmann::json out;
      if (convert(top, out, err, 0)) return out;
    }
  }
  // Reached only on failure; a successful parse leaves *error untouched.
  if (error) *error = err;
  return std::nullopt;
}

std::optional<std::array<float, 2>> parsePair(const std::string& text) {
  auto n = numbers(text);
  // Surplus numbers are ignored: "{1,2,3}" gives the pair (1, 2).
  if (n.size() < 2) return std::nullopt;
  return std::array<float, 2>{n[0], n[1]};
}

std::optional<std::array<float, 4>> parseRect(const std::string& text) {
  auto n = numbers(text);
  if (n.size() < 4) return std::nullopt;
  return std::array<float, 4>{n[0], n[1], n[2], n[3]};
}

}  // namespace engine::plist
