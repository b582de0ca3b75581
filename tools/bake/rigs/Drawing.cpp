/*
 * Splits an SVG into a tree of parts and an ordered list of pieces, and later cuts one piece back
 * out for rendering. readDrawing lets Reader walk the groups, which fills both lists and writes a
 * number on each shape it assigns; the numbered document is then kept as text in
 * Drawing::annotated. pieceSvg parses that text again and strips the shapes its piece does not
 * own, so the numbers in the text and in Piece::units have to agree. The mentions functions search
 * such text for a colour, id or class.
 */
#include "rigs/Drawing.h"

#include <cctype>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace bake::rigs {

namespace {

// Compares whole words of the class list, so "alternate2" does not count as "alternate".
bool hasClass(const pugi::xml_node& node, const std::string& name) {
  std::istringstream classes(node.attribute("class").value());
  for (std::string c; classes >> c;)
    if (c == name) return true;
  return false;
}

bool isGroup(const pugi::xml_node& node) { return std::string(node.name()) == "g"; }
bool isPart(const pugi::xml_node& node) {
  return isGroup(node) && node.attribute("id") && node.attribute("data-pivot");
}
bool isAlternate(const pugi::xml_node& node) { return isGroup(node) && hasClass(node, "alternate"); }

// Elements that draw something; definitions, gradients and metadata are left alone.
bool draws(const pugi::xml_node& node) {
  static const std::set<std::string> shapes = {"path",    "rect", "circle", "ellipse", "line", "polyline",
                                               "polygon", "text", "use",    "image",   "g"};
  return node.type() == pugi::node_element && shapes.count(node.name()) > 0;
}

// Looks through plain groups at any depth. walk uses the answer to tell a group it must open from
// one it can number as a single shape.
bool containsPart(const pugi::xml_node& node) {
  for (auto child : node.children())
    if (isPart(child) || (isGroup(child) && containsPart(child))) return true;
  return false;
}

// Commas count as spaces, so "12,30" and "12 30" both give 12 and 30. The last read has to fail:
// "12 30 5" and "12 30px" leave something in rest and are refused.
bool parsePivot(const std::string& text, double& x, double& y) {
  std::string s = text;
  for (auto& c : s)
    if (c == ',') c = ' ';
  std::istringstream in(s);
  std::string rest;
  return bool(in >> x >> y) && !(in >> rest);
}

// Walks the tree once, depth first. error_ is also the stop signal: each walk loop checks it
// before the next child, so an error set deep inside ends the outer loops too.
class Reader {
 public:
  explicit Reader(Drawing& out) : out_(out) {}

  bool read(pugi::xml_node root, std::string& error) {
    walk(root, -1, nullptr);
    error = error_;
    return error_.empty();
  }

 private:
  // Walks the children of a part (or of a plain group inside one); `piece` is the part's current piece, or null
  // when a child part has just ended it.
  void walk(pugi::xml_node node, int part, int* piece) {
    int none = -1;
    // Sharing the caller's counter lets a plain group carry on the piece around it, and lets a
    // part found inside that group end the piece for the caller as well.
    int& current = piece ? *piece : none;
    for (auto child : node.children()) {
      if (!error_.empty()) return;
      if (!draws(child)) continue;
      if (isPart(child)) {
        addPart(child, part);
        current = -1;  // what follows a child part is drawn over it, so it is a new piece
        continue;
      }
      if (isGroup(child) && containsPart(child)) {
        walk(child, part, &current);
        continue;
      }
      if (part < 0) {
        error_ = "<" + std::string(child.name()) + "> is drawn outside every part; put it in a group with a pivot";
        return;
      }
      // A piece is made only when there is something to put in it, so two child parts in a row
      // leave no empty piece between them.
      if (current < 0) current = newPiece(part);
      if (isAlternate(child)) {
        std::string id = child.attribute("id").value();
        if (id.empty()) {
          error_ = "an alternate drawing in " + out_.parts[size_t(part)].name + " has no id";
          return;
        }
        if (!names_.insert(id).second) {
          error_ = "the name " + id + " is used twice";
          return;
        }
        out_.pieces[size_t(current)].alternates.push_back(id);
        continue;
      }
      // Numbers run over the whole drawing rather than per piece, so one number picks one shape. A
      // plain group without parts takes a single number for all its contents.
      int unit = units_++;
      child.append_attribute("data-rig-unit").set_value(unit);
      out_.pieces[size_t(current)].units.insert(unit);
    }
  }

  void addPart(pugi::xml_node group, int parent) {
    Part p;
    p.name = group.attribute("id").value();
    p.parent = parent;
    if (!parsePivot(group.attribute("data-pivot").value(), p.pivotX, p.pivotY)) {
      error_ = "part " + p.name + ": data-pivot \"" + group.attribute("data-pivot").value() + "\" is not \"x y\"";
      return;
    }
    if (p.name == "root" || !partNames_.insert(p.name).second) {
      error_ = "the part name " + p.name + " is " + (p.name == "root" ? "kept for the root bone" : "used twice");
      return;
    }
    int index = int(out_.parts.size());
    // Stored before its children are walked, which keeps parents ahead of children. The recursion
    // may grow the vector, so the index is handed on, not a reference.
    out_.parts.push_back(p);
    int piece = -1;
    walk(group, index, &piece);
  }

  // For a part "arm" with a shape, a child part "hand" and another shape, the pieces come out as
  // "arm", "hand", "arm_2". The first piece reuses the bone's name, which is why bones are kept in
  // a separate set from slots and alternates.
  int newPiece(int part) {
    const std::string& bone = out_.parts[size_t(part)].name;
    int n = ++piecesOf_[bone];
    Piece piece;
    piece.name = n == 1 ? bone : bone + "_" + std::to_string(n);
    piece.part = part;
    if (!names_.insert(piece.name).second) error_ = "the name " + piece.name + " is used twice";
    out_.pieces.push_back(piece);
    return int(out_.pieces.size()) - 1;
  }

  Drawing& out_;
  std::string error_;
  std::set<std::string> partNames_, names_;  // bones; slots and drawings
  std::map<std::string, int> piecesOf_;
  int units_ = 0;
};

// Keeps only the units in `keep` (and, when given, the one alternate shown); the rest of the drawing goes.
void strip(pugi::xml_node node, const std::set<int>& keep, const std::string& alternate) {
  for (auto child = node.first_child(); child;) {
    // Fetched before the removal below, which destroys child and its link to the next sibling.
    auto next = child.next_sibling();
    auto unit = child.attribute("data-rig-unit");
    if (unit) {
      if (!keep.count(unit.as_int())) node.remove_child(child);
    } else if (isAlternate(child)) {
      if (child.attribute("id").value() != alternate)
        node.remove_child(child);
      else
        child.remove_attribute("display");
    } else {
      // Part groups and definitions carry no number, so they stay with their attributes and only
      // their contents are thinned out.
      strip(child, keep, alternate);
    }
    child = next;
  }
}

}  // namespace

int Drawing::findPart(const std::string& name) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == name) return int(i);
  return -1;
}

int Drawing::findPiece(const std::string& name) const {
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].name == name) return int(i);
  return -1;
}

bool readDrawing(const std::string& file, Drawing& out, std::string& error) {
  pugi::xml_document doc;
  auto parsed = doc.load_file(file.c_str());
  if (!parsed) {
    error = std::string("not readable XML: ") + parsed.description();
    return false;
  }
  auto svg = doc.document_element();
  if (std::string(svg.name()) != "svg") {
    error = "not an SVG drawing";
    return false;
  }
  out = Drawing{};
  // The canvas: the view box when there is one, else the width and height.
  std::istringstream box(svg.attribute("viewBox").value());
  double x, y, w = 0, h = 0;
  // A view box that does not read as four numbers separated by spaces falls back to the width and
  // height.
  if (!(box >> x >> y >> w >> h)) w = svg.attribute("width").as_double(), h = svg.attribute("height").as_double();
  if (w <= 0 || h <= 0) {
    error = "the drawing has no size";
    return false;
  }
  out.width = w, out.height = h;
  if (!Reader(out).read(svg, error)) return false;
  if (out.parts.empty()) {
    error = "no parts: no group has an id and a data-pivot";
    return false;
  }
  // Saved after the walk, because Reader writes the numbers into this same document.
  std::ostringstream text;
  doc.save(text, "", pugi::format_raw);
  out.annotated = text.str();
  return true;
}

bool pieceSvg(const Drawing& drawing, const Piece& piece, const std::string& alternate, std::string& svg,
              std::string& element, std::string& error) {
  pugi::xml_document doc;
  if (!doc.load_buffer(drawing.annotated.data(), drawing.annotated.size())) {
    error = "the annotated drawing cannot be read back";
    return false;
  }
  // Stripping destroys nodes, so each call works on its own parsed copy. An alternate replaces the
  // set-up drawing: the empty set drops all numbered shapes and leaves the alternate with that id.
  // With no alternate asked for, the piece's own shapes stay.
  strip(doc.document_element(), alternate.empty() ? piece.units : std::set<int>{}, alternate);
  std::ostringstream text;
  doc.save(text, "", pugi::format_raw);
  svg = text.str();
  element = drawing.parts[size_t(piece.part)].name;
  return true;
}

}  // namespace bake::rigs

namespace bake::rigs {

namespace {

// "#abc", "#aabbcc" or "#aabbccdd" in one spelling (lower case, six digits); empty when it is not a colour.
std::string colorKey(std::string text) {
  auto b = text.find_first_not_of(" \t\n"), e = text.find_last_not_of(" \t\n");
  if (b == std::string::npos) return "";
  text = text.substr(b, e - b + 1);
  if (text.size() < 2 || text[0] != '#') return "";
  std::string hex = text.substr(1);
  for (auto& c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
    c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  // "#ABC" becomes "#aabbcc", and "#aabbcc80" loses its alpha and becomes the same key. Other
  // lengths give an empty string.
  if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
  if (hex.size() == 8) hex.resize(6);
  return hex.size() == 6 ? "#" + hex : "";
}

}  // namespace

bool mentions(const Drawing& drawing, const std::string& key) { return mentions(drawing.annotated, key); }

bool mentions(const std::string& svg, const std::string& key) {
  pugi::xml_document doc;
  if (!doc.load_buffer(svg.data(), svg.size())) return false;
  // A key that reads as a colour is looked up only as a colour; the id and class tests are for
  // keys where colorKey returns nothing. A key of neither form, such as "red", finds nothing.
  std::string color = colorKey(key);
  bool found = false;
  std::function<void(pugi::xml_node)> visit = [&](pugi::xml_node node) {
    for (auto child : node.children()) {
      if (found || child.type() != pugi::node_element) continue;
      if (!color.empty()) {
        for (const char* property : {"fill", "stroke", "stop-color", "flood-color", "color"})
          if (colorKey(child.attribute(property).value()) == color) found = true;
        // Splits "fill:#FFC64B; stroke:none" at the semicolons and compares the value after each
        // colon, whatever the property is called.
        std::istringstream style(child.attribute("style").value());
        for (std::string declaration; std::getline(style, declaration, ';');)
          if (auto colon = declaration.find(':');
              colon != std::string::npos && colorKey(declaration.substr(colon + 1)) == color)
            found = true;
      } else if (key.size() > 1 && key[0] == '#') {
        // A plain assignment is enough, since the check at the top of the loop skips the remaining
        // elements once found is true.
        found = key.substr(1) == child.attribute("id").value();
      } else if (key.size() > 1 && key[0] == '.') {
        found = hasClass(child, key.substr(1));
      }
      visit(child);
    }
  };
  visit(doc);
  return found;
}

}  // namespace bake::rigs
