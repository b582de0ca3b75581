/*
 * Turns JSON text into a tree of nodes. The text goes from load to parse, which calls build on the
 * root; build has makeNode create the node from its type's own keys, lets applyCommon set what the
 * types share, then does the same for each child and attaches it. A value of the wrong kind throws
 * Garbled from whatever depth it is found at, and parse turns that into one log line and nullptr,
 * so callers get a whole tree or none.
 */
#include "ui/LayoutReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Files.h"
#include "core/Log.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/PageView.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace engine {

namespace {

using json = nlohmann::json;

// A file that does not follow the format: caught in parse(), reported as one missing line.
struct Garbled {
  std::string why;
};

// An absent key, a null and "" all give the empty string. The other readers below take a null for
// a value of the wrong kind and throw.
std::string text(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return {};
  if (!it->is_string()) throw Garbled{std::string(key) + " is not a string"};
  return it->get<std::string>();
}

// The fallback is for an absent key only; a key with a wrong value fails the whole file.
float number(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw Garbled{std::string(key) + " is not a number"};
  return it->get<float>();
}

// Only true and false pass; 0 and 1 throw.
bool flag(const json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_boolean()) throw Garbled{std::string(key) + " is not true or false"};
  return it->get<bool>();
}

// An array of n numbers, or nothing when the key is absent.
std::optional<std::vector<float>> numbers(const json& j, const char* key, size_t n) {
  auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  // The length must match exactly: a "size" of [100] is an error, not a pair with a default half.
  if (!it->is_array() || it->size() != n) throw Garbled{std::string(key) + " needs " + std::to_string(n) + " numbers"};
  std::vector<float> out;
  for (auto& v : *it) {
    if (!v.is_number()) throw Garbled{std::string(key) + " needs numbers"};
    out.push_back(v.get<float>());
  }
  return out;
}

// Clamps before the cast, since converting an out-of-range float to uint8_t is undefined. 300
// gives 255, -5 gives 0 and 127.9 gives 127.
uint8_t byte(float v) { return uint8_t(std::clamp(v, 0.f, 255.f)); }

// No value means the key is absent, which lets the caller leave the node's colour as it is.
std::optional<Color3B> color(const json& j, const char* key) {
  auto c = numbers(j, key, 3);
  if (!c) return std::nullopt;
  return Color3B{byte((*c)[0]), byte((*c)[1]), byte((*c)[2])};
}

// One "frame" flag covers every picture of a node, such as all five of a check box.
TextureResType resType(const json& j) {
  return flag(j, "frame", false) ? TextureResType::Plist : TextureResType::Local;
}

// Matches the word exactly, case included. Callers name T themselves because it cannot be deduced
// from the nested braces of the table.
template <class T>
T pick(const std::string& word, std::initializer_list<std::pair<const char*, T>> table, const char* what) {
  for (auto& [name, value] : table)
    if (word == name) return value;
  throw Garbled{std::string("unknown ") + what + " " + word};
}

// Handles only the keys that depend on the type. The simple types return from their own branch;
// the three containers run on to the end, where they share the layout keys.
Ptr<Node> makeNode(const json& j, const std::string& type) {
  auto images = resType(j);
  if (type == "Node") return Node::create();
  if (type == "Sprite") {
    std::string image = text(j, "image");
    // Without a picture the sprite is returned at once, and its flip keys are not read.
    if (image.empty()) return Sprite::create();
    auto sprite = images == TextureResType::Plist ? Sprite::createWithSpriteFrameName(image) : Sprite::create(image);
    sprite->setFlippedX(flag(j, "flipX", false));
    sprite->setFlippedY(flag(j, "flipY", false));
    return sprite;
  }
  if (type == "ImageView") {
    auto view = ImageView::create(text(j, "image"), images);
    if (flag(j, "scale9", false)) view->setScale9Enabled(true);
    view->setFlippedX(flag(j, "flipX", false));
    view->setFlippedY(flag(j, "flipY", false));
    return view;
  }
  if (type == "Button") {
    auto button = Button::create(text(j, "image"), text(j, "pressed"), text(j, "disabled"), images);
    if (flag(j, "scale9", false)) button->setScale9Enabled(true);
    button->setFlippedX(flag(j, "flipX", false));
    button->setFlippedY(flag(j, "flipY", false));
    // Title settings are touched only when their key is present; otherwise the empty string or 0
    // would replace the button's own defaults.
    if (j.contains("font")) button->setTitleFontName(text(j, "font"));
    if (j.contains("text")) button->setTitleText(text(j, "text"));
    if (j.contains("fontSize")) button->setTitleFontSize(number(j, "fontSize", 0));
    return button;
  }
  if (type == "CheckBox") {
    auto box = CheckBox::create(text(j, "image"), text(j, "backgroundSelected"), text(j, "cross"),
                                text(j, "backgroundDisabled"), text(j, "crossDisabled"), images);
    box->setSelected(flag(j, "selected", false));
    return box;
  }
  if (type == "Text") {
    auto label = Text::create(text(j, "text"), text(j, "font"), number(j, "fontSize", 0));
    if (auto c = color(j, "textColor")) label->setTextColor(*c);
    return label;
  }
  // Stays null unless one of the three container types matches, which is how an unknown type is
  // noticed below.
  Ptr<Layout> layout;
  if (type == "Layout") layout = Layout::create();
  if (type == "ScrollView") {
    auto scroll = ScrollView::create();
    // A missing, null or empty direction means vertical.
    scroll->setDirection(pick<ScrollView::Direction>(text(j, "direction").empty() ? "vertical" : text(j, "direction"),
                                                     {{"none", ScrollView::Direction::None},
                                                      {"vertical", ScrollView::Direction::Vertical},
                                                      {"horizontal", ScrollView::Direction::Horizontal},
                                                      {"both", ScrollView::Direction::Both}},
                                                     "direction"));
    scroll->setBounceEnabled(flag(j, "bounce", false));
    scroll->setInertiaScrollEnabled(flag(j, "inertia", true));
    layout = scroll;
  }
  // "direction", "bounce" and "inertia" are not read here: a page view keeps what its constructor
  // set.
  if (type == "PageView") layout = PageView::create();
  if (!layout) throw Garbled{"unknown type " + type};
  if (j.contains("layout"))
    layout->setLayoutType(pick<LayoutType>(text(j, "layout"),
                                           {{"absolute", LayoutType::Absolute},
                                            {"vertical", LayoutType::Vertical},
                                            {"horizontal", LayoutType::Horizontal}},
                                           "layout"));
  // Needs the check for the key: scroll views switch clipping on when constructed, and the
  // fallback of false would switch it off again.
  if (j.contains("clipping")) layout->setClippingEnabled(flag(j, "clipping", false));
  // "backgroundOpacity" counts only together with a background colour.
  if (auto c = color(j, "backgroundColor")) {
    layout->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    layout->setBackGroundColor(*c);
    layout->setBackGroundColorOpacity(byte(number(j, "backgroundOpacity", 255)));
  }
  if (j.contains("image")) layout->setBackGroundImage(text(j, "image"), images);
  return layout;
}

// Rotation, visibility, opacity and the enabled state are written even when their keys are absent,
// with the defaults given here. Anchor, size, position, scale and colour are left alone unless the
// file sets them.
void applyCommon(Node& node, const json& j) {
  node.setName(text(j, "name"));
  node.setTag(int(number(j, "tag", float(Node::kInvalidTag))));
  if (auto a = numbers(j, "anchor", 2)) node.setAnchor({(*a)[0], (*a)[1]});
  if (auto s = numbers(j, "size", 2)) {
    // Pictures keep their own size unless nine-sliced.
    auto* widget = dynamic_cast<Widget*>(&node);
    if (widget && widget->isIgnoreContentAdaptWithSize()) widget->ignoreContentAdaptWithSize(false);
    node.setContentSize({(*s)[0], (*s)[1]});
  }
  // Runs after the view's own size is set, because each side of the inner size is raised to at
  // least the view's: [200, 100] in a 200 by 300 view becomes 200 by 300. Page views are left out
  // since they work out their inner size from the number of pages.
  if (auto* scroll = dynamic_cast<ScrollView*>(&node); scroll && !dynamic_cast<PageView*>(&node))
    if (auto s = numbers(j, "innerSize", 2)) scroll->setInnerContainerSize({(*s)[0], (*s)[1]});
  if (auto p = numbers(j, "position", 2)) node.setPosition((*p)[0], (*p)[1]);
  auto scale = j.find("scale");
  if (scale != j.end()) {
    // A single number scales both axes; anything else must be a pair, or numbers() throws.
    if (scale->is_number())
      node.setScale(scale->get<float>());
    else if (auto s = numbers(j, "scale", 2))
      node.setScale((*s)[0], (*s)[1]);
  }
  node.setRotation(number(j, "rotation", 0));
  node.setVisible(flag(j, "visible", true));
  if (auto c = color(j, "color")) node.setColor(*c);
  node.setOpacity(byte(number(j, "opacity", 255)));
  if (auto* widget = dynamic_cast<Widget*>(&node)) {
    // The default differs between widgets (scroll views turn touch on themselves), so it is
    // changed only on request.
    if (j.contains("touchEnabled")) widget->setTouchEnabled(flag(j, "touchEnabled", false));
    widget->setEnabled(flag(j, "enabled", true));
    // Set on every widget, whatever its parent, and before build() attaches it, so a layout finds
    // margins and gravity at its first placing.
    LinearLayoutParameter p;
    if (auto m = numbers(j, "margin", 4)) p.margin = {(*m)[0], (*m)[1], (*m)[2], (*m)[3]};
    if (j.contains("gravity"))
      p.gravity = pick<LinearGravity>(text(j, "gravity"),
                                      {{"none", LinearGravity::None},
                                       {"left", LinearGravity::Left},
                                       {"top", LinearGravity::Top},
                                       {"right", LinearGravity::Right},
                                       {"bottom", LinearGravity::Bottom},
                                       {"centerVertical", LinearGravity::CenterVertical},
                                       {"centerHorizontal", LinearGravity::CenterHorizontal}},
                                      "gravity");
    widget->setLayoutParameter(p);
  }
}

Ptr<Node> build(const json& j, int depth) {
  if (!j.is_object()) throw Garbled{"a node is not an object"};
  // The root is depth 0, so 65 levels pass. The limit bounds the recursion, whose depth the file
  // decides.
  if (depth > 64) throw Garbled{"nodes nested too deep"};
  std::string type = text(j, "type");
  auto node = makeNode(j, type.empty() ? "Node" : type);
  applyCommon(*node, j);
  auto children = j.find("children");
  if (children == j.end()) return node;
  if (!children->is_array()) throw Garbled{"children is not an array"};
  auto* layout = dynamic_cast<Layout*>(node.get());
  for (auto& c : *children) {
    // The child is finished, with its own children, before it is attached: a page view places it
    // at once from its size, anchor and scale.
    auto child = build(c, depth + 1);
    int z = int(number(c, "z", 0));
    // A layout passes the child to its addLaidOutChild. In a page view that makes it the next
    // page, in file order, and z is ignored.
    if (layout)
      layout->addChild(child, z);
    else
      node->addChild(child, z);
  }
  return node;
}

}  // namespace

Ptr<Node> LayoutReader::parse(const std::string& content, const std::string& file) {
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  json doc = json::parse(content, nullptr, false);
  if (doc.is_discarded()) {
    log::missing(file, "not a layout file");
    return nullptr;
  }
  try {
    auto root = build(doc, 0);
    // Only the root carries the source; its descendants do not get one here.
    root->setSource(file);
    return root;
  } catch (const Garbled& g) {
    log::missing(file, "not a layout file: " + g.why);
  } catch (const json::exception& e) {
    log::missing(file, std::string("not a layout file: ") + e.what());
  }
  return nullptr;
}

Ptr<Node> LayoutReader::load(const std::string& file) {
  auto content = Files::instance().readText(file, false);
  if (!content) {
    log::missing(file);
    return nullptr;
  }
  return parse(*content, file);
}

}  // namespace engine
