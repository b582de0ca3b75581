/*
 * Describes a node tree as JSON, one entry for each node in drawing order, and derives readable
 * class names from run-time types. Ids come from the NodeIds the caller passes in, so entries from
 * separate calls match up only when they share one.
 */
#include "NodeList.h"

#include <cxxabi.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Log.h"
#include "scene/Director.h"

namespace playtest {

using engine::Node;
using Json = nlohmann::ordered_json;

namespace {

// Coordinates to a thousandth of a point, so that float noise does not show in the answers.
double rounded(float v) { return std::round(double(v) * 1000) / 1000; }

std::string demangled(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free as the deleter. If it fails, the
  // raw name is returned.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? name.get() : type.name();
}

// Dereferencing gives the object's own class rather than Node, so the pointer must not be null.
bool isEngineClass(const Node* node) { return demangled(typeid(*node)).rfind("engine::", 0) == 0; }

}  // namespace

int NodeIds::of(const Node* node) {
  auto [it, added] = ids_.try_emplace(node->serial(), next_);
  // Counts up only for a new serial, so ids run 1, 2, 3 without gaps.
  if (added) ++next_;
  return it->second;
}

std::string className(const std::type_info& type) {
  std::string full = demangled(type), out;
  // Goes first, as the loop below would keep the text in brackets: a space and a bracket end a
  // word there. 23 is the length of the erased text.
  for (size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;) full.erase(at, 23);
  // Drops every "a::b::" prefix, inside template arguments too.
  size_t word = 0;
  // `word` is where the current identifier starts in `out`; a "::" cuts back to it. In
  // "a::Box<b::Item>" the "a" goes, "<" moves `word` to 4, then the "b" goes, leaving "Box<Item>".
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      out.erase(word);
      ++i;
      continue;
    }
    out += c;
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) word = out.size();
  }
  return out;
}

std::string sceneName() {
  engine::Scene* scene = engine::Director::instance().currentScene();
  if (!scene) return "";
  if (!isEngineClass(scene)) return className(typeid(*scene));
  // An engine scene (plain, or with a physics world) stands for the game's layer inside it.
  for (const auto& child : scene->children())
    if (!isEngineClass(child.get())) return className(typeid(*child));
  // Only engine classes here, so the scene's own class has to do.
  return className(typeid(*scene));
}

Json describeNode(Node* node, NodeIds& ids) {
  Json entry;
  entry["id"] = ids.of(node);
  // Asking for the parent's id also assigns one if the parent has not been met yet, even when it
  // lies outside the listed tree.
  entry["parent"] = node->parent() ? Json(ids.of(node->parent())) : Json(nullptr);
  entry["source"] = node->source();
  entry["name"] = node->name();
  entry["tag"] = node->tag();
  entry["visible"] = node->isVisibleOnScreen();
  // x and y are the anchor point in world space, not a corner of the box.
  engine::Vec2 anchor = node->convertToWorldSpace(node->anchorInPoints());
  entry["x"] = rounded(anchor.x);
  entry["y"] = rounded(anchor.y);
  engine::Rect box = node->worldBoundingBox();
  entry["box"] = {rounded(box.minX()), rounded(box.minY()), rounded(box.maxX()), rounded(box.maxY())};
  std::string extra = node->describe();
  if (!extra.empty()) {
    // The node gives bare members, so the braces are added here. With false as the last argument a
    // parse error yields a discarded value instead of an exception, and the entry keeps its basic
    // fields.
    Json fields = Json::parse("{" + extra + "}", nullptr, false);
    if (fields.is_object())
      for (auto& [key, value] : fields.items()) entry[key] = value;
    else
      engine::log::info("playtest: {} describes itself as unreadable JSON: {}", className(typeid(*node)), extra);
  }
  return entry;
}

Json listNodes(Node* root, NodeIds& ids) {
  Json list = Json::array();
  // Without a root the answer is an empty array, not null.
  if (!root) return list;
  std::vector<Node*> nodes;
  root->collectInDrawOrder(nodes);
  for (Node* node : nodes) list.push_back(describeNode(node, ids));
  return list;
}

}  // namespace playtest
