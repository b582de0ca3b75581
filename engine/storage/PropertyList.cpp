/*
 * Turns property-list XML into Value trees and back. Reading goes from a name to bytes to a
 * pugixml tree, which Reader walks recursively; the first failure leaves its reason in Reader's
 * problem and travels up as nullopt, so the caller gets an empty value and one log line rather
 * than half a tree. Writing walks a Value the same way and adds elements to a new document. Dates
 * and data come in as strings, so they go out again as string elements.
 */
#include "storage/PropertyList.h"

#include <fmt/core.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "core/Files.h"
#include "core/Log.h"

namespace engine {

namespace {

// Reading stops at the first element that is no property-list value, so a garbled list is refused whole.
struct Reader {
  std::string problem;

  std::optional<Value> value(const pugi::xml_node& node) {
    std::string kind = node.name();
    if (kind == "dict") return dict(node);
    if (kind == "array") return array(node);
    if (kind == "string" || kind == "date") return Value(std::string(node.child_value()));
    // The line breaks and indentation that wrap the encoded text are dropped; the text itself is
    // not decoded.
    if (kind == "data") return Value(withoutSpace(node.child_value()));
    if (kind == "integer") return integer(node.child_value());
    if (kind == "real") return real(node.child_value());
    if (kind == "true") return Value(true);
    if (kind == "false") return Value(false);
    return fail(fmt::format("unexpected <{}>", kind));
  }

  std::optional<Value> dict(const pugi::xml_node& node) {
    ValueMap map;
    // Each round takes a key and the element after it, then moves child onto that value so that
    // the loop's step lands on the next key. A key given twice keeps its last value.
    for (auto child = firstElement(node); child; child = nextElement(child)) {
      if (std::string(child.name()) != "key") return fail(fmt::format("<{}> where a <key> belongs", child.name()));
      auto content = nextElement(child);
      if (!content) return fail(fmt::format("key \"{}\" has no value", child.child_value()));
      auto v = value(content);
      if (!v) return std::nullopt;
      map[child.child_value()] = std::move(*v);
      child = content;
    }
    return Value(std::move(map));
  }

  std::optional<Value> array(const pugi::xml_node& node) {
    ValueVector vector;
    for (auto child = firstElement(node); child; child = nextElement(child)) {
      auto v = value(child);
      if (!v) return std::nullopt;
      vector.push_back(std::move(*v));
    }
    return Value(std::move(vector));
  }

  std::optional<Value> integer(const char* text) {
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise be taken for this number's.
    errno = 0;
    char* end = nullptr;
    // Base 0 also takes hexadecimal: "0x10" gives 16.
    long long n = std::strtoll(text, &end, 0);
    if (end == text || !onlySpace(end)) return fail(fmt::format("bad integer \"{}\"", text));
    // Numbers outside int become doubles instead of wrapping: 3000000000 is returned as the real
    // 3e9.
    if (errno == ERANGE || n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
      return Value(std::strtod(text, nullptr));
    return Value(int(n));
  }

  std::optional<Value> real(const char* text) {
    char* end = nullptr;
    double d = std::strtod(text, &end);
    if (end == text || !onlySpace(end)) return fail(fmt::format("bad real \"{}\"", text));
    return Value(d);
  }

  std::nullopt_t fail(std::string why) {
    if (problem.empty()) problem = std::move(why);
    return std::nullopt;
  }

  // The parse flags keep whitespace between tags as text nodes, so these two helpers step over
  // siblings until an element turns up. With none left they return an empty node, which tests
  // false and ends the loops.
  static pugi::xml_node firstElement(const pugi::xml_node& node) {
    auto child = node.first_child();
    while (child && child.type() != pugi::node_element) child = child.next_sibling();
    return child;
  }
  static pugi::xml_node nextElement(const pugi::xml_node& node) {
    auto next = node.next_sibling();
    while (next && next.type() != pugi::node_element) next = next.next_sibling();
    return next;
  }
  static bool onlySpace(const char* s) {
    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    return *s == 0;
  }
  static std::string withoutSpace(const char* s) {
    std::string out;
    for (; *s; ++s)
      if (!std::isspace(static_cast<unsigned char>(*s))) out += *s;
    return out;
  }
};

void writeValue(pugi::xml_node parent, const Value& value) {
  if (value.isMap()) {
    auto dict = parent.append_child("dict");
    for (const auto& [key, entry] : value.asMap()) {
      // Tested before the key is written, because a key without its value would make dict() refuse
      // the list or pair it with the next key.
      if (entry.isNull()) continue;
      dict.append_child("key").text().set(key.c_str());
      writeValue(dict, entry);
    }
  } else if (value.isVector()) {
    auto array = parent.append_child("array");
    // Dropping a null moves later entries up: {1, null, 3} is written as two integers, and 3 reads
    // back at index 1.
    for (const auto& entry : value.asVector())
      if (!entry.isNull()) writeValue(array, entry);
  } else if (value.isBool()) {
    parent.append_child(value.asBool() ? "true" : "false");
  } else if (value.isInt()) {
    parent.append_child("integer").text().set(value.asInt());
  } else if (value.isDouble()) {
    // Infinity and NaN are written as 0.
    double d = value.asDouble();
    // Shortest text that reads back to the same double.
    parent.append_child("real").text().set(std::isfinite(d) ? fmt::format("{}", d).c_str() : "0");
  } else if (value.isString()) {
    parent.append_child("string").text().set(value.asString().c_str());
  }
}

}  // namespace

Value PropertyList::parse(const void* data, size_t size, const std::string& name) {
  // The size test comes first so that memcmp stays inside a shorter buffer.
  if (size >= 6 && std::memcmp(data, "bplist", 6) == 0) {
    log::missing(name, "is a binary property list; only XML ones are read");
    return {};
  }
  pugi::xml_document document;
  // parse_ws_pcdata keeps a string made only of spaces, which the default flags would drop.
  auto result = document.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata);
  if (!result) {
    log::missing(name, fmt::format("is no valid property list ({} at byte {})", result.description(), result.offset));
    return {};
  }
  // The value is the one element inside <plist>; a bare value as the root is accepted too.
  auto root = Reader::firstElement(document);
  if (root && std::string(root.name()) == "plist") root = Reader::firstElement(root);
  if (!root) {
    log::missing(name, "is an empty property list");
    return {};
  }
  Reader reader;
  auto value = reader.value(root);
  if (!value) {
    log::missing(name, fmt::format("is no valid property list ({})", reader.problem));
    return {};
  }
  return *value;
}

Value PropertyList::read(const std::string& name) {
  auto bytes = Files::instance().read(name);
  if (!bytes) return {};
  return parse(bytes->data(), bytes->size(), name);
}

ValueMap PropertyList::readMap(const std::string& name) {
  auto value = read(name);
  // Null means that reading already gave up, so only a readable list with another kind of root is
  // logged here.
  if (!value.isMap() && !value.isNull()) log::missing(name, "does not hold a dictionary");
  return value.asMap();
}

std::string PropertyList::write(const Value& value) {
  pugi::xml_document document;
  auto declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  auto plist = document.append_child("plist");
  plist.append_attribute("version") = "1.0";
  // A null root becomes an empty dict, since parse() reports a plist without any element as empty.
  writeValue(plist, value.isNull() ? Value(ValueMap{}) : value);
  std::ostringstream out;
  document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace engine
