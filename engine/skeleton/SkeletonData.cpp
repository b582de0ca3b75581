/*
 * Turns skeleton JSON into shared data and answers lookups by name. The reader goes through bones,
 * slots, skins and animations in that order, because later stages resolve names into indices of
 * earlier ones. Structural problems return false at once, while a bad plain value records its
 * reason in error_, yields a fallback and is caught by a later test of error_. context_ names the
 * item being read for the message. A failed reading logs its first reason, drops the half-built
 * data and gives null.
 */
#include "skeleton/SkeletonData.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <set>

#include "core/Files.h"
#include "core/Log.h"

namespace engine {

using json = nlohmann::json;

const Attachment* Skin::find(int slot, std::string_view name) const {
  if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
  auto it = slots[slot].find(name);
  return it == slots[slot].end() ? nullptr : &it->second;
}

// The default skin exists before any reading, so a skeleton built on empty data still has one to
// select.
SkeletonData::SkeletonData() { skins_["default"].name = "default"; }

// The index found here is how slots, timelines and child bones refer to a bone. readBones()
// refuses duplicate names, so the first match is the only one.
int SkeletonData::findBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return int(i);
  return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return int(i);
  return -1;
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
  auto it = skins_.find(name);
  return it == skins_.end() ? nullptr : &it->second;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

float SkeletonData::duration(std::string_view animation) const {
  if (const Animation* a = findAnimation(animation)) return a->duration;
  log::missing(animation, fmt::format("no such animation in {}", name_));
  return 0;
}

// Reads the skeleton format described in README.md. The first problem found ends the reading with a reason.
class SkeletonReader {
 public:
  SkeletonReader(const std::string& name, float scale) : scale_(scale) {
    data_ = make<SkeletonData>();
    data_->name_ = name;
  }

  Ptr<SkeletonData> read(std::string_view text) {
    // Exceptions are off for parsing, so broken text comes back as a discarded value; the try
    // below covers JSON errors raised while the values are read.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return failed("not valid JSON");
    if (!root.is_object()) return failed("not a skeleton");
    try {
      if (readBones(root) && readSlots(root) && readSkins(root) && readAnimations(root)) return data_;
    } catch (const json::exception& e) {
      fail(e.what());
    }
    return failed(error_);
  }

 private:
  Ptr<SkeletonData> failed(const std::string& reason) {
    log::missing(data_->name_, reason);
    return nullptr;
  }

  // Keeps the first reason, so later consequences don't hide the cause, and returns false so that
  // callers can return it directly. A bad x in a bone reads "bone 'arm': 'x' is not a number".
  bool fail(std::string reason) {
    if (error_.empty()) error_ = context_.empty() ? reason : context_ + ": " + reason;
    return false;
  }

  // --- plain values -------------------------------------------------------------------------------------------

  const json* member(const json& object, const char* key) {
    // An explicit null counts as absent.
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
  }

  float number(const json& object, const char* key, float fallback) {
    const json* value = member(object, key);
    if (!value) return fallback;
    // A value of another type becomes NAN, so one test rejects both it and numbers that are not
    // finite.
    float result = value->is_number() ? value->get<float>() : NAN;
    if (!std::isfinite(result)) return fail(fmt::format("'{}' is not a number", key)), fallback;
    return result;
  }

  std::string text(const json& object, const char* key, const std::string& fallback = {}) {
    const json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_string()) return fail(fmt::format("'{}' is not a string", key)), fallback;
    return value->get<std::string>();
  }

  const json* array(const json& object, const char* key) {
    // A null result means either absent or of the wrong type; callers tell the two apart by
    // whether error_ is empty.
    const json* value = member(object, key);
    if (value && !value->is_array()) return fail(fmt::format("'{}' is not a list", key)), nullptr;
    return value;
  }

  const json* dictionary(const json& object, const char* key) {
    const json* value = member(object, key);
    if (value && !value->is_object()) return fail(fmt::format("'{}' is not an object", key)), nullptr;
    return value;
  }

  // "rrggbb" or "rrggbbaa" in hexadecimal.
  glm::vec4 color(const json& object, const char* key) {
    std::string hex = text(object, key, "ffffffff");
    // Six digits get full opacity: ff8000 becomes ff8000ff, read as 1, 0.502, 0, 1.
    if (hex.size() == 6) hex += "ff";
    glm::vec4 result{1, 1, 1, 1};
    if (hex.size() != 8) return fail(fmt::format("'{}' is not a colour", key)), result;
    for (int i = 0; i < 4; ++i) {
      unsigned byte = 0;
      auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, byte, 16);
      // The end test catches a pair such as 1g, where from_chars succeeds after one digit.
      if (error != std::errc() || end != hex.data() + 2 * i + 2)
        return fail(fmt::format("'{}' is not a colour", key)), result;
      result[i] = float(byte) / 255;
    }
    return result;
  }

  bool isObjectList(const json& list, const char* what) {
    // member() finds nothing in a value that is not an object, so without this test such an entry
    // would read as one with its fields missing.
    for (const auto& item : list)
      if (!item.is_object()) return fail(fmt::format("an entry of '{}' is not an object", what));
    return true;
  }

  // --- bones, slots and skins ---------------------------------------------------------------------------------

  bool readBones(const json& root) {
    const json* bones = array(root, "bones");
    // If 'bones' has the wrong type, array() has already recorded that, and fail() keeps it over
    // this text.
    if (!bones) return fail("no bones");
    if (!isObjectList(*bones, "bones")) return false;
    for (const auto& item : *bones) {
      BoneData bone;
      bone.name = text(item, "name");
      context_ = fmt::format("bone '{}'", bone.name);
      if (bone.name.empty()) return fail("a bone has no name");
      if (data_->findBone(bone.name) >= 0) return fail("named twice");
      std::string parent = text(item, "parent");
      // The search covers just the bones already read, so a parent's index is below its child's.
      // This rules out cycles and lets updateWorldTransform() work in one pass.
      if (!parent.empty() && (bone.parent = data_->findBone(parent)) < 0)
        return fail(fmt::format("parent '{}' is not a bone before it", parent));
      // Positions take scale_; the angles and factors below do not depend on the unit of length.
      bone.x = number(item, "x", 0) * scale_;
      bone.y = number(item, "y", 0) * scale_;
      bone.rotation = number(item, "rotation", 0);
      bone.scaleX = number(item, "scaleX", 1);
      bone.scaleY = number(item, "scaleY", 1);
      bone.shearX = number(item, "shearX", 0);
      bone.shearY = number(item, "shearY", 0);
      data_->bones_.push_back(std::move(bone));
    }
    context_.clear();
    return error_.empty();
  }

  bool readSlots(const json& root) {
    const json* slots = array(root, "slots");
    // Slots are optional: null is fine unless array() recorded an error.
    if (!slots) return error_.empty();
    if (!isObjectList(*slots, "slots")) return false;
    for (const auto& item : *slots) {
      SlotData slot;
      slot.name = text(item, "name");
      context_ = fmt::format("slot '{}'", slot.name);
      if (slot.name.empty()) return fail("a slot has no name");
      if (data_->findSlot(slot.name) >= 0) return fail("named twice");
      std::string bone = text(item, "bone");
      // A missing bone gives an empty name, which no bone has, so the field is required.
      if ((slot.bone = data_->findBone(bone)) < 0) return fail(fmt::format("no bone '{}'", bone));
      slot.color = color(item, "color");
      // Not checked here, since skins are read later; a name found in neither the current nor the
      // default skin shows nothing.
      slot.attachment = text(item, "attachment");
      std::string blend = text(item, "blend", "normal");
      if (blend == "additive")
        slot.blend = BlendMode::Additive;
      else if (blend != "normal")
        return fail(fmt::format("unknown blend '{}'", blend));
      slot.reveal = std::clamp(number(item, "reveal", 1), 0.f, 1.f);
      data_->slots_.push_back(std::move(slot));
    }
    context_.clear();
    return error_.empty();
  }

  bool readSkins(const json& root) {
    // Done before the early return so that the default skin has a place for each slot even when
    // the file lists no skins.
    for (auto& [name, skin] : data_->skins_) skin.slots.resize(data_->slots_.size());
    const json* skins = dictionary(root, "skins");
    if (!skins) return error_.empty();
    for (const auto& [skinName, slots] : skins->items()) {
      // A skin called 'default' fills the one made by the constructor instead of adding another.
      Skin& skin = data_->skins_[skinName];
      skin.name = skinName;
      skin.slots.resize(data_->slots_.size());
      if (!slots.is_object()) return fail(fmt::format("skin '{}' is not an object", skinName));
      for (const auto& [slotName, attachments] : slots.items()) {
        int slot = data_->findSlot(slotName);
        context_ = fmt::format("skin '{}', slot '{}'", skinName, slotName);
        if (slot < 0) return fail("no such slot");
        if (!attachments.is_object()) return fail("not an object");
        for (const auto& [attachmentName, item] : attachments.items()) {
          context_ = fmt::format("skin '{}', attachment '{}'", skinName, attachmentName);
          if (!item.is_object()) return fail("not an object");
          Attachment attachment;
          attachment.name = attachmentName;
          if (!readAttachment(item, attachment)) return false;
          skin.slots[slot][attachmentName] = std::move(attachment);
        }
      }
    }
    context_.clear();
    return error_.empty();
  }

  bool readAttachment(const json& item, Attachment& attachment) {
    attachment.image = text(item, "image", attachment.name);
    attachment.color = color(item, "color");
    std::string type = text(item, "type", "region");
    if (type == "region") return readRegion(item, attachment);
    if (type == "ribbon") return readRibbon(item, attachment);
    return fail(fmt::format("unknown type '{}'", type));
  }

  bool readRegion(const json& item, Attachment& region) {
    region.type = Attachment::Type::Region;
    // The fallback of -1 marks a missing size, while a size of 0 is accepted.
    float width = number(item, "width", -1) * scale_, height = number(item, "height", -1) * scale_;
    if (width < 0 || height < 0) return fail("a region needs a width and a height");
    glm::vec2 offset{number(item, "x", 0) * scale_, number(item, "y", 0) * scale_};
    glm::vec2 scale{number(item, "scaleX", 1), number(item, "scaleY", 1)};
    float angle = number(item, "rotation", 0) * 3.14159265358979f / 180;
    float cosine = std::cos(angle), sine = std::sin(angle);
    // drawRegion() pairs these with its texture corners by index, so the order must stay the same
    // in both.
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
      // Sized and scaled about the centre, then rotated, then offset, so drawing needs just the
      // bone's transform. For width 10, height 4 and 90 degrees, the corner (-5, -2) lands at (2,
      // -5) from the offset.
      glm::vec2 p = corners[i] * glm::vec2(width, height) * scale;
      region.corners[i] = offset + glm::vec2(p.x * cosine - p.y * sine, p.x * sine + p.y * cosine);
    }
    return error_.empty();
  }

  // The values are multiplied by scale_, so this suits coordinates and not angles or factors. On a
  // bad entry the values so far are returned; a size error that follows from this cannot replace
  // the recorded reason.
  std::vector<float> numbers(const json& item, const char* key) {
    std::vector<float> values;
    const json* list = array(item, key);
    if (!list) return values;
    for (const auto& value : *list) {
      float number = value.is_number() ? value.get<float>() : NAN;
      if (!std::isfinite(number)) return fail(fmt::format("'{}' holds something that is not a number", key)), values;
      values.push_back(number * scale_);
    }
    return values;
  }

  bool readRibbon(const json& item, Attachment& ribbon) {
    ribbon.type = Attachment::Type::Ribbon;
    ribbon.width = number(item, "width", 0) * scale_;
    if (!(ribbon.width > 0)) return fail("a ribbon needs a width");
    bool hasPath = member(item, "path"), hasCurves = member(item, "curves");
    if (hasPath == hasCurves) return fail("a ribbon needs either a path or curves");
    std::vector<glm::vec2> points;
    if (hasPath) {
      auto flat = numbers(item, "path");
      if (flat.size() < 4 || flat.size() % 2) return fail("a path needs pairs of numbers, two points at least");
      for (size_t i = 0; i < flat.size(); i += 2) points.push_back({flat[i], flat[i + 1]});
    } else {
      auto flat = numbers(item, "curves");
      // Two numbers start the path and each curve adds six: 8 for one curve, 14 for two. The
      // minimum is tested first, so the unsigned subtraction cannot wrap.
      if (flat.size() < 8 || (flat.size() - 2) % 6) return fail("curves need a start point and six numbers per curve");
      float segments = std::floor(number(item, "segments", 16));
      if (segments < 1 || segments > 256) return fail("'segments' must be 1 to 256");
      points.push_back({flat[0], flat[1]});
      for (size_t i = 2; i < flat.size(); i += 6) {
        // Each curve starts where the last one ended. p0 is a copy because push_back below may
        // move the points.
        glm::vec2 p0 = points.back(), p1{flat[i], flat[i + 1]}, p2{flat[i + 2], flat[i + 3]},
                  p3{flat[i + 4], flat[i + 5]};
        // k = 0 would repeat p0. With two segments t is 0.5 and then exactly 1, where the other
        // weights vanish and the point is p3.
        for (int k = 1; k <= int(segments); ++k) {
          float t = float(k) / segments, u = 1 - t;
          points.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
      }
    }
    // Repeated points would give segments of no length and no direction.
    for (auto p : points)
      if (ribbon.points.empty() || glm::distance(ribbon.points.back(), p) > 1e-6f) ribbon.points.push_back(p);
    if (ribbon.points.size() < 2) return fail("a ribbon has no length");
    // drawRibbon() makes two vertices per point, so 30000 points need about 60000, which fits its
    // 16-bit indices.
    if (ribbon.points.size() > 30000) return fail("a ribbon has too many points");
    // Running distance along the path: points (0, 0), (3, 4), (3, 10) give 0, 5, 11. drawRibbon()
    // uses it to find where to cut.
    ribbon.lengths.push_back(0);
    for (size_t i = 1; i < ribbon.points.size(); ++i)
      ribbon.lengths.push_back(ribbon.lengths.back() + glm::distance(ribbon.points[i - 1], ribbon.points[i]));
    return error_.empty();
  }

  // --- animations ---------------------------------------------------------------------------------------------

  bool readCurve(const json& key, Curve& curve) {
    const json* value = member(key, "curve");
    if (!value) return true;
    if (value->is_string()) {
      std::string name = value->get<std::string>();
      if (name == "linear") return true;
      if (name == "stepped") return curve.kind = Curve::Kind::Stepped, true;
      curve.kind = Curve::Kind::Bezier;
      if (name == "easeIn") return curve.x1 = 0.42f, curve.y1 = 0, curve.x2 = 1, curve.y2 = 1, true;
      if (name == "easeOut") return curve.x1 = 0, curve.y1 = 0, curve.x2 = 0.58f, curve.y2 = 1, true;
      if (name == "easeInOut") return curve.x1 = 0.42f, curve.y1 = 0, curve.x2 = 0.58f, curve.y2 = 1, true;
      return fail(fmt::format("unknown curve '{}'", name));
    }
    if (!value->is_array() || value->size() != 4) return fail("a curve is a name or four numbers");
    float p[4];
    for (int i = 0; i < 4; ++i) {
      p[i] = (*value)[i].is_number() ? (*value)[i].get<float>() : NAN;
      if (!std::isfinite(p[i])) return fail("a curve is a name or four numbers");
    }
    // Within these limits x(t) does not turn back, which the bisection in Curve::ease() needs. The
    // y values are free, so a curve may overshoot its keys.
    if (p[0] < 0 || p[0] > 1 || p[2] < 0 || p[2] > 1) return fail("a curve's x values must lie within 0..1");
    curve = {Curve::Kind::Bezier, p[0], p[1], p[2], p[3]};
    return true;
  }

  // Key times must not go back; the last key so far gives the animation's length unless it states one.
  bool readTime(const json& key, std::vector<float>& times) {
    float time = number(key, "time", 0);
    if (time < 0) return fail("a key time is negative");
    // Equal times are allowed and make a jump: with keys at 1 and 1, Keys::sample() at time 1
    // takes the later one. Going back would break its binary search.
    if (!times.empty() && time < times.back()) return fail("key times go back");
    times.push_back(time);
    lastKey_ = std::max(lastKey_, time);
    return error_.empty();
  }

  // Adds one time, value and curve per key, so the three lists stay the same length;
  // Keys::sample() indexes them together. Uneven lists after a failure do not matter, as the data
  // is then discarded.
  template <class V, class Read>
  bool readKeys(const json& timelines, const char* kind, Keys<V>& keys, Read value) {
    const json* list = array(timelines, kind);
    if (!list) return error_.empty();
    if (!isObjectList(*list, kind)) return false;
    for (const auto& key : *list) {
      Curve curve;
      if (!readTime(key, keys.times) || !readCurve(key, curve)) return false;
      keys.values.push_back(value(key));
      keys.curves.push_back(curve);
    }
    return error_.empty();
  }

  bool readBoneTimelines(const json& animation, Animation& result) {
    const json* bones = dictionary(animation, "bones");
    if (!bones) return error_.empty();
    for (const auto& [name, timelines] : bones->items()) {
      BoneTimeline timeline;
      timeline.bone = data_->findBone(name);
      if (timeline.bone < 0) return fail(fmt::format("no bone '{}'", name));
      if (!timelines.is_object()) return fail(fmt::format("bone '{}' is not an object", name));
      // Makes a reader for keys with x and y. The fallback is the value that changes nothing, 0
      // where keys are added and 1 where they multiply, so a key may give one axis alone. The
      // inner function copies fallback and scale, which are gone once pair() returns.
      auto pair = [this](float fallback, float scale) {
        return [=, this](const json& key) {
          return glm::vec2(number(key, "x", fallback), number(key, "y", fallback)) * scale;
        };
      };
      if (!readKeys(timelines, "rotate", timeline.rotate,
                    [this](const json& key) { return number(key, "value", 0); }) ||
          !readKeys(timelines, "translate", timeline.translate, pair(0, scale_)) ||
          !readKeys(timelines, "scale", timeline.scale, pair(1, 1)) ||
          !readKeys(timelines, "shear", timeline.shear, pair(0, 1)))
        return false;
      result.bones.push_back(std::move(timeline));
    }
    return error_.empty();
  }

  bool readSlotTimelines(const json& animation, Animation& result) {
    const json* slots = dictionary(animation, "slots");
    if (!slots) return error_.empty();
    for (const auto& [name, timelines] : slots->items()) {
      SlotTimeline timeline;
      timeline.slot = data_->findSlot(name);
      if (timeline.slot < 0) return fail(fmt::format("no slot '{}'", name));
      if (!timelines.is_object()) return fail(fmt::format("slot '{}' is not an object", name));
      if (!readKeys(timelines, "color", timeline.color, [this](const json& key) { return color(key, "color"); }) ||
          !readKeys(timelines, "reveal", timeline.reveal, [this](const json& key) { return number(key, "value", 1); }))
        return false;
      // Swaps have no curves, so readKeys() is not used; applySlot() finds an index in the times
      // and takes the name at the same place.
      if (const json* swaps = array(timelines, "attachment")) {
        if (!isObjectList(*swaps, "attachment")) return false;
        for (const auto& key : *swaps) {
          if (!readTime(key, timeline.attachmentTimes)) return false;
          // A missing name reads as empty, which hides the slot.
          timeline.attachmentNames.push_back(text(key, "name"));
        }
      }
      result.slots.push_back(std::move(timeline));
    }
    return error_.empty();
  }

  bool readDrawOrder(const json& animation, Animation& result) {
    const json* keys = array(animation, "drawOrder");
    if (!keys) return error_.empty();
    if (!isObjectList(*keys, "drawOrder")) return false;
    for (const auto& key : *keys) {
      if (!readTime(key, result.drawOrder.times)) return false;
      const json* names = array(key, "order");
      // The right count, known names and no repeats together make the order a permutation of the
      // slots. With three slots, a, b, b passes the count but fails the set test below, which
      // finds 2 distinct of 3. drawList() uses the entries directly as slot indices.
      if (!names || names->size() != data_->slots_.size()) return fail("a draw order must list every slot once");
      std::vector<int> order;
      for (const auto& name : *names) {
        int slot = name.is_string() ? data_->findSlot(name.get<std::string>()) : -1;
        if (slot < 0) return fail("a draw order names something that is not a slot");
        order.push_back(slot);
      }
      if (std::set<int>(order.begin(), order.end()).size() != order.size())
        return fail("a draw order must list every slot once");
      result.drawOrder.orders.push_back(std::move(order));
    }
    return error_.empty();
  }

  bool readAnimations(const json& root) {
    const json* animations = dictionary(root, "animations");
    if (!animations) return error_.empty();
    for (const auto& [name, item] : animations->items()) {
      context_ = fmt::format("animation '{}'", name);
      if (!item.is_object()) return fail("not an object");
      Animation animation;
      animation.name = name;
      // readTime() raises this across the timelines below; starting from 0 keeps the previous
      // animation's keys out.
      lastKey_ = 0;
      if (!readBoneTimelines(item, animation) || !readSlotTimelines(item, animation) || !readDrawOrder(item, animation))
        return false;
      // With the last key at 1.5 the duration is 1.5 unless stated; a stated one may be shorter or
      // longer.
      animation.duration = number(item, "duration", lastKey_);
      if (animation.duration < 0) return fail("the duration is negative");
      data_->animations_[name] = std::move(animation);
    }
    context_.clear();
    return error_.empty();
  }

  Ptr<SkeletonData> data_;
  float scale_;
  std::string error_, context_;
  float lastKey_ = 0;
};

Ptr<SkeletonData> SkeletonData::parse(std::string_view text, const std::string& name, float scale) {
  return SkeletonReader(name, scale).read(text);
}

Ptr<SkeletonData> SkeletonData::load(const std::string& file, float scale) {
  auto text = Files::instance().readText(file);  // logs a missing file itself
  if (!text) return nullptr;
  return parse(*text, file, scale);
}

}  // namespace engine
