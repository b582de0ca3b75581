/*
 * Moves nodes along paths given as offsets from a start position. PathAction::start() records the
 * origin and lets begin() turn an absolute end into a delta; each update() then asks offsetAt()
 * for the offset and writes origin plus offset to the node. Moves, jumps and splines differ in how
 * they compute that offset. MoveTo and JumpTo reuse the relative classes with relative_ off and a
 * delta that is set at start.
 */
#include "actions/Motion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vec3 positionOf(const Node* node) { return Vec3(node->position(), node->positionZ()); }
}  // namespace

// Path ------------------------------------------------------------------------------------------------------------

void PathAction::start(Node* target) {
  ActionInterval::start(target);
  // previous_ starts equal to origin_, so the first update() sees just what others moved since the
  // start. begin() comes last because it is given the origin.
  origin_ = previous_ = positionOf(target);
  begin(origin_);
}

void PathAction::update(float t) {
  // If this action last wrote x = 30 and other code has since put the node at 35, origin_ shifts
  // by 5 and all later offsets build on that. This relies on previous_ holding exactly what was
  // last written.
  if (relative_) origin_ += positionOf(target_) - previous_;  // what others moved since the last step stays
  Vec3 p = origin_ + offsetAt(t);
  if (!movesInDepth_) p.z = target_->positionZ();
  target_->setPosition(Vec2(p));
  if (movesInDepth_) target_->setPositionZ(p.z);
  previous_ = p;
}

// Move ------------------------------------------------------------------------------------------------------------

MoveBy::MoveBy(float duration, Vec3 delta) : MoveBy(duration, delta, true) {}

MoveBy::MoveBy(float duration, Vec3 delta, bool relative) : PathAction(duration, relative), delta_(delta) {
  movesInDepth_ = delta.z != 0;
}

Ptr<Action> MoveBy::clone() const { return make<MoveBy>(duration(), delta_); }
Ptr<FiniteTimeAction> MoveBy::reverse() const { return make<MoveBy>(duration(), -delta_); }

// The zero delta only holds the place until begin() computes the real one from where the node
// starts, so a clone needs nothing but the end point.
MoveTo::MoveTo(float duration, Vec2 end) : MoveBy(duration, Vec3(0), false), end_(end) {}
Ptr<Action> MoveTo::clone() const { return make<MoveTo>(duration(), end_); }

// Jump ------------------------------------------------------------------------------------------------------------

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps) : JumpBy(duration, delta, height, jumps, true) {}

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps, bool relative)
    : PathAction(duration, relative), delta_(delta), height_(height), jumps_(std::max(0, jumps)) {}

Vec3 JumpBy::offsetAt(float t) const {
  // The whole part of t * jumps_ counts finished hops and the fraction is the place within the
  // current one. With 2 jumps, t = 0.25 gives hop = 0.5, and 4 * 0.5 * 0.5 = 1 puts the node at
  // full height. With 0 jumps hop stays 0 and the path is straight.
  float hop = std::fmod(t * jumps_, 1.f);
  if (t >= 1) hop = 0;  // every hop lands
  return Vec3(delta_ * t + Vec2(0, height_ * 4 * hop * (1 - hop)), 0);
}

Ptr<Action> JumpBy::clone() const { return make<JumpBy>(duration(), delta_, height_, jumps_); }
Ptr<FiniteTimeAction> JumpBy::reverse() const { return make<JumpBy>(duration(), -delta_, height_, jumps_); }

JumpTo::JumpTo(float duration, Vec2 end, float height, int jumps)
    : JumpBy(duration, Vec2(0), height, jumps, false), end_(end) {}
Ptr<Action> JumpTo::clone() const { return make<JumpTo>(duration(), end_, height_, jumps_); }

// Cardinal spline -------------------------------------------------------------------------------------------------

Vec2 cardinalSplineAt(const std::vector<Vec2>& points, float tension, float t) {
  if (points.empty()) return Vec2(0);
  int last = int(points.size()) - 1;
  if (last == 0) return points[0];
  float along = std::clamp(t, 0.f, 1.f) * last;
  // With 4 points, t = 0.5 gives along = 1.5, so segment 1 and u = 0.5. At t = 1 the cap keeps the
  // last segment with u = 1 instead of starting one past the end.
  int segment = std::min(int(along), last - 1);
  float u = along - segment;
  // The first and last segments lack an outer neighbour; clamping the index repeats the end point
  // in its place.
  auto at = [&](int i) { return points[std::clamp(i, 0, last)]; };
  // The cardinal basis: the curve passes through each point with a slope set by its neighbours and the tension.
  float s = (1 - tension) / 2, u2 = u * u, u3 = u2 * u;
  float b0 = s * (-u3 + 2 * u2 - u);
  float b1 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
  float b2 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
  float b3 = s * (u3 - u2);
  return at(segment - 1) * b0 + at(segment) * b1 + at(segment + 1) * b2 + at(segment + 2) * b3;
}

CardinalSplineBy::CardinalSplineBy(float duration, std::vector<Vec2> points, float tension)
    : PathAction(duration, true), points_(std::move(points)), tension_(tension) {}

// At progress 0 the offset is the first point, so a path that is to begin where the node stands
// must have (0, 0) as its first point. Progress is clamped, so an easing that overshoots rests at
// the ends.
Vec3 CardinalSplineBy::offsetAt(float t) const { return Vec3(cardinalSplineAt(points_, tension_, t), 0); }

Ptr<Action> CardinalSplineBy::clone() const { return make<CardinalSplineBy>(duration(), points_, tension_); }

// The same points backwards, seen from where this spline ends.
Ptr<FiniteTimeAction> CardinalSplineBy::reverse() const {
  std::vector<Vec2> back(points_.rbegin(), points_.rend());
  // Points (0,0), (10,0), (10,5) become (0,0), (0,-5), (-10,-5), which leads back to the start
  // when played from the end.
  Vec2 end = points_.empty() ? Vec2(0) : points_.back();
  for (auto& p : back) p -= end;
  return make<CardinalSplineBy>(duration(), std::move(back), tension_);
}

}  // namespace engine
