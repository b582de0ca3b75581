/*
 * Loads named body definitions from a property list and builds physics bodies from them. load
 * checks the file's layout, then a fresh Reader per entry turns it into a Definition; a garbled
 * entry is logged and skipped while the others still load. attach looks a definition up by name,
 * moves its shapes so that they are measured from the node's anchor point, and puts a new body on
 * the node. Loading comes first, as attach finds only what the last load kept.
 */
#include "physics/PhysicsBodyFile.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/Log.h"
#include "scene/Director.h"
#include "storage/PropertyList.h"

namespace engine {

namespace {

// Reads one definition; the first key that is missing or of the wrong kind ends it with `problem` set.
struct Reader {
  // Corners, circle radii and circle positions are divided by this; the speed limits are taken as
  // they stand.
  float scale = 1;
  // Keeps the first fault only; empty means that nothing has gone wrong so far.
  std::string problem;

  // Gives a pointer into the map, valid as long as the map is. On nullptr `problem` is always set,
  // which fixture relies on.
  const Value* need(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) {
      if (problem.empty()) problem = fmt::format("no \"{}\"", key);
      return nullptr;
    }
    return &it->second;
  }
  void wrong(const std::string& key) {
    if (problem.empty()) problem = fmt::format("\"{}\" is of the wrong kind", key);
  }

  // A fault yields 0 and sets `problem`, so callers can read on through several keys and check
  // once at the end. The other readers work the same way.
  float real(const ValueMap& map, const std::string& key) {
    const Value* v = need(map, key);
    if (v && !v->isNumber()) wrong(key);
    return v && v->isNumber() ? v->asFloat() : 0.f;
  }
  bool flag(const ValueMap& map, const std::string& key) {
    const Value* v = need(map, key);
    // Integers pass as flags too.
    if (v && !v->isBool() && !v->isInt()) wrong(key);
    return v && v->asBool();
  }
  int integer(const ValueMap& map, const std::string& key) {
    const Value* v = need(map, key);
    if (v && !v->isNumber()) wrong(key);
    return v && v->isNumber() ? v->asInt() : 0;
  }
  // Masks fill 32 bits, so they may come as reals (above 2^31) or as negative integers.
  uint32_t mask(const ValueMap& map, const std::string& key) {
    const Value* v = need(map, key);
    if (!v) return 0;
    if (!v->isNumber()) {
      wrong(key);
      return 0;
    }
    double d = v->asDouble();
    // From -2^31 to 2^32 - 1, put so that NaN fails as well.
    if (!(d >= -2147483648.0 && d <= 4294967295.0)) {
      wrong(key);
      return 0;
    }
    // Goes through int64_t because a negative double cannot be converted straight to an unsigned
    // type; -1 becomes 4294967295, with all bits set.
    return uint32_t(int64_t(d));
  }
  const ValueMap* map(const ValueMap& in, const std::string& key) {
    const Value* v = need(in, key);
    if (v && !v->isMap()) wrong(key);
    return v && v->isMap() ? &v->asMap() : nullptr;
  }
  const ValueVector* list(const ValueMap& in, const std::string& key) {
    const Value* v = need(in, key);
    if (v && !v->isVector()) wrong(key);
    return v && v->isVector() ? &v->asVector() : nullptr;
  }

  // "{x,y}", spaces allowed.
  std::optional<Vec2> point(const Value& v) {
    if (!v.isString()) return std::nullopt;
    std::string text;
    for (char c : v.asString())
      if (c != ' ' && c != '\t') text += c;
    // The shortest valid text, such as "{0,0}", has five characters.
    if (text.size() < 5 || text.front() != '{' || text.back() != '}') return std::nullopt;
    const char* p = text.c_str() + 1;
    char* end = nullptr;
    float x = std::strtof(p, &end);
    // strtof leaves `end` at the start when it finds no number.
    if (end == p || *end != ',') return std::nullopt;
    p = end + 1;
    float y = std::strtof(p, &end);
    // The brace after the second number must also be the last character, so "{1,2}}" and "{1,2,3}"
    // are refused.
    if (end == p || *end != '}' || end + 1 != text.c_str() + text.size()) return std::nullopt;
    // strtof accepts "inf" and "nan", which no shape can use.
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Vec2(x, y);
  }
  Vec2 point(const ValueMap& map, const std::string& key) {
    const Value* v = need(map, key);
    if (!v) return {0, 0};
    auto p = point(*v);
    if (!p) wrong(key);
    return p.value_or(Vec2(0, 0));
  }

  void fixture(const ValueMap& f, std::vector<PhysicsShape>& out) {
    PhysicsShape base;
    base.material = {real(f, "density"), real(f, "restitution"), real(f, "friction")};
    base.tag = integer(f, "tag");
    base.group = integer(f, "group");
    base.categoryBitmask = mask(f, "category_mask");
    base.collisionBitmask = mask(f, "collision_mask");
    base.contactTestBitmask = mask(f, "contact_test_mask");
    const Value* type = need(f, "fixture_type");
    // A missing type has set `problem`, so past this line `type` is not null.
    if (!problem.empty()) return;
    if (type->asString() == "POLYGON") {
      const ValueVector* polygons = list(f, "polygons");
      if (!polygons) return;
      // Each polygon becomes a shape of its own with the same material, tag and masks. If a later
      // one is faulty, those already added do no harm: load drops the whole definition.
      for (const auto& polygon : *polygons) {
        if (!polygon.isVector() || polygon.asVector().size() < 3) return wrong("polygons");
        PhysicsShape shape = base;
        shape.kind = PhysicsShape::Kind::Polygon;
        for (const auto& corner : polygon.asVector()) {
          auto p = point(corner);
          if (!p) return wrong("polygons");
          // At a scale of 2 the corner "{100,40}" becomes (50,20).
          shape.points.push_back(*p / scale);
        }
        out.push_back(std::move(shape));
      }
    } else if (type->asString() == "CIRCLE") {
      const ValueMap* circle = map(f, "circle");
      if (!circle) return;
      PhysicsShape shape = base;
      shape.kind = PhysicsShape::Kind::Circle;
      shape.radius = real(*circle, "radius") / scale;
      shape.offset = point(*circle, "position") / scale;
      // Tested only if nothing else failed, so that a missing radius is reported as missing.
      if (problem.empty() && !(shape.radius > 0)) wrong("radius");
      out.push_back(std::move(shape));
    } else {
      wrong("fixture_type");
    }
  }
};

}  // namespace

bool PhysicsBodyFile::load(const std::string& file) {
  file_ = file;
  // Cleared before reading, so a load that fails leaves no bodies of the previous file behind.
  bodies_.clear();
  Value root = PropertyList::read(file);
  if (root.isNull()) return false;  // the reader has logged it
  if (!root.isMap()) {
    log::missing(file, "is no body file (its root is no dictionary)");
    return false;
  }
  const Value& format = root["metadata"]["format"];
  if (!format.isNumber() || format.asDouble() != 1) {
    log::missing(file, "is no body file of format 1");
    return false;
  }
  if (!root["bodies"].isMap()) {
    log::missing(file, "holds no \"bodies\" dictionary");
    return false;
  }
  float contentScale = Director::instance().contentScale();
  for (const auto& [name, value] : root["bodies"].asMap()) {
    // A new reader for each body keeps one body's fault from spoiling the next. A scale of zero or
    // less falls back to 1, as lengths are divided by it.
    Reader read{contentScale > 0 ? contentScale : 1.f, {}};
    Definition def;
    if (!value.isMap()) {
      log::missing(fmt::format("{}: body \"{}\"", file, name), "is garbled (no dictionary)");
      continue;
    }
    const ValueMap& body = value.asMap();
    def.anchor = read.point(body, "anchorpoint");
    def.dynamic = read.flag(body, "is_dynamic");
    def.gravity = read.flag(body, "affected_by_gravity");
    def.rotation = read.flag(body, "allows_rotation");
    def.linearDamping = read.real(body, "linear_damping");
    def.angularDamping = read.real(body, "angular_damping");
    def.velocityLimit = read.real(body, "velocity_limit");
    def.angularVelocityLimit = read.real(body, "angular_velocity_limit");
    if (const ValueVector* fixtures = read.list(body, "fixtures"))
      for (const auto& f : *fixtures) {
        // The wrong kind sets `problem`, and the next line leaves the loop before asMap is called
        // on it.
        if (!f.isMap()) read.wrong("fixtures");
        if (!read.problem.empty()) break;
        read.fixture(f.asMap(), def.shapes);
      }
    if (!read.problem.empty()) {
      log::missing(fmt::format("{}: body \"{}\"", file, name), "is garbled (" + read.problem + ")");
      continue;
    }
    // Only definitions read without a fault get here.
    bodies_[name] = std::move(def);
  }
  // True even if some bodies were skipped: the file as a whole was readable.
  return true;
}

std::vector<std::string> PhysicsBodyFile::names() const {
  std::vector<std::string> out;
  for (const auto& [name, def] : bodies_) out.push_back(name);
  return out;
}

PhysicsBody* PhysicsBodyFile::attach(Node* node, const std::string& name) const {
  auto it = bodies_.find(name);
  // An unknown name is logged even when the node is null; a null node by itself is passed over
  // silently.
  if (it == bodies_.end()) {
    log::missing(fmt::format("{}: body \"{}\"", file_.empty() ? "body file" : file_, name), "not in the body file");
    return nullptr;
  }
  if (!node) return nullptr;
  const Definition& def = it->second;
  // Changes the node's own anchor, and has to come before anchorInPoints, which gives the origin
  // for the shapes.
  node->setAnchor(def.anchor);
  Vec2 origin = node->anchorInPoints();
  auto body = PhysicsBody::create(def.dynamic ? BodyType::Dynamic : BodyType::Static);
  // Works on a copy, since the definition stays as loaded for the next node. With the origin at
  // (50,30) a corner at (0,0) becomes (-50,-30).
  for (PhysicsShape shape : def.shapes) {
    if (shape.kind == PhysicsShape::Kind::Circle) {
      shape.offset -= origin;
    } else {
      for (auto& p : shape.points) p -= origin;
    }
    body->addShape(shape);
  }
  body->setGravityEnabled(def.gravity);
  body->setRotationEnabled(def.rotation);
  body->setLinearDamping(def.linearDamping);
  body->setAngularDamping(def.angularDamping);
  // Zero or less in the file means no limit. Passed on, a 0 would make applyLimits stop the body.
  if (def.velocityLimit > 0) body->setVelocityLimit(def.velocityLimit);
  if (def.angularVelocityLimit > 0) body->setAngularVelocityLimit(def.angularVelocityLimit);
  // Comes last, so that the body enters the world with its shapes and settings complete. It
  // replaces a body the node already had.
  return PhysicsBody::attach(node, body);
}

}  // namespace engine
