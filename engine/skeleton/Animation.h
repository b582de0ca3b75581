#pragma once

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Skeleton;

// How a key eases towards the next one.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  // Bezier control points; the curve runs from (0, 0) to (1, 1) with x as time and y as progress.
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

  // Progress 0..1 for a fraction 0..1 of the time between two keys.
  float ease(float fraction) const;
};

// Keys of one animated value, sorted by time.
template <class V>
struct Keys {
  std::vector<float> times;
  std::vector<V> values;
  std::vector<Curve> curves;  // curves[i] eases from key i to key i + 1

  bool empty() const { return times.empty(); }

  // The value at `time`; nothing before the first key, so the set-up value stays.
  std::optional<V> sample(float time) const {
    if (times.empty() || time < times.front()) return std::nullopt;
    auto next = std::upper_bound(times.begin(), times.end(), time);
    if (next == times.end()) return values.back();
    size_t i = size_t(next - times.begin()) - 1;
    float fraction = (time - times[i]) / (times[i + 1] - times[i]);
    return glm::mix(values[i], values[i + 1], curves[i].ease(fraction));
  }
};

struct BoneTimeline {
  int bone = 0;
  Keys<float> rotate;         // degrees added to the set-up rotation
  Keys<glm::vec2> translate;  // added to the set-up position
  Keys<glm::vec2> scale;      // multiplies the set-up scale
  Keys<glm::vec2> shear;      // degrees added to the set-up shear
};

struct SlotTimeline {
  int slot = 0;
  Keys<glm::vec4> color;
  Keys<float> reveal;
  // Attachment swaps are always stepped; an empty name hides the slot.
  std::vector<float> attachmentTimes;
  std::vector<std::string> attachmentNames;
};

struct DrawOrderKeys {
  std::vector<float> times;
  std::vector<std::vector<int>> orders;  // slot indices, back to front
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  DrawOrderKeys drawOrder;

  // Poses the skeleton at `time` over what it already holds; values without keys are left alone.
  void apply(Skeleton& skeleton, float time) const;
};

}  // namespace engine
