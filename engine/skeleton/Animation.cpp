/*
 * Evaluates key lists at one moment and writes the results into a skeleton. Bone values combine
 * with the set-up pose, so they do not build up from frame to frame, while slot values and the
 * draw order replace what is there. A list with no key at or before the time changes nothing.
 */
#include "skeleton/Animation.h"

#include "skeleton/Skeleton.h"

namespace engine {

namespace {

// A cubic whose end points are fixed at 0 and 1, so the term for the first vanishes and the last
// has no factor.
float bezier(float t, float p1, float p2) {
  float u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

float Curve::ease(float fraction) const {
  switch (kind) {
    case Kind::Linear:
      return fraction;
    case Kind::Stepped:
      return 0;
    case Kind::Bezier:
      break;
  }
  // x(t) rises monotonically since the loader keeps x1 and x2 within 0..1, so bisection finds t.
  float low = 0, high = 1;
  // Each pass halves the interval, so 24 passes leave t within about 6e-8, near the precision of a
  // float.
  for (int i = 0; i < 24; ++i) {
    float mid = (low + high) / 2;
    if (bezier(mid, x1, x2) < fraction)
      low = mid;
    else
      high = mid;
  }
  return bezier((low + high) / 2, y1, y2);
}

namespace {

size_t stepIndex(const std::vector<float>& times, float time) {
  // Needs time >= times.front(), or the subtraction wraps below zero. With times 0, 1, 1, 2 and
  // time 1, upper_bound gives 3, so the index is 2: of equal times the last wins.
  return size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

void applyBone(const BoneTimeline& timeline, Bone& bone, float time) {
  const BoneData& setup = bone.data();
  if (auto r = timeline.rotate.sample(time)) bone.rotation = setup.rotation + *r;
  if (auto t = timeline.translate.sample(time)) {
    bone.x = setup.x + t->x;
    bone.y = setup.y + t->y;
  }
  if (auto s = timeline.scale.sample(time)) {
    bone.scaleX = setup.scaleX * s->x;
    bone.scaleY = setup.scaleY * s->y;
  }
  if (auto s = timeline.shear.sample(time)) {
    bone.shearX = setup.shearX + s->x;
    bone.shearY = setup.shearY + s->y;
  }
}

void applySlot(const SlotTimeline& timeline, Skeleton& skeleton, float time) {
  Slot& slot = skeleton.slots()[timeline.slot];
  if (auto c = timeline.color.sample(time)) slot.color = *c;
  if (auto r = timeline.reveal.sample(time)) slot.reveal = std::clamp(*r, 0.f, 1.f);
  const auto& times = timeline.attachmentTimes;
  if (!times.empty() && time >= times.front())
    skeleton.setAttachment(slot, timeline.attachmentNames[stepIndex(times, time)]);
}

}  // namespace

void Animation::apply(Skeleton& skeleton, float time) const {
  for (const auto& timeline : bones) applyBone(timeline, skeleton.bones()[timeline.bone], time);
  for (const auto& timeline : slots) applySlot(timeline, skeleton, time);
  if (!drawOrder.times.empty() && time >= drawOrder.times.front())
    skeleton.drawOrder() = drawOrder.orders[stepIndex(drawOrder.times, time)];
}

}  // namespace engine
