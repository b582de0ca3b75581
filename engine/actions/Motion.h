#pragma once

#include <vector>

#include "actions/FiniteTimeAction.h"

namespace engine {

// Moves its node along a path of offsets from where the node starts. A relative path ("by") keeps the moves that
// others make meanwhile, so two relative moves at once both take full effect and a per-frame move of the node is not
// undone; an absolute path ("to") ends exactly at its end point.
class PathAction : public ActionInterval {
 public:
  void start(Node* target) override;
  void update(float t) override;

 protected:
  PathAction(float duration, bool relative) : ActionInterval(duration), relative_(relative) {}
  // The offset from the start position at progress t.
  virtual Vec3 offsetAt(float t) const = 0;
  // Absolute paths turn their points into offsets from the start position here.
  virtual void begin(Vec3) {}
  // Only paths that move in depth touch the node's z position.
  bool movesInDepth_ = false;

 private:
  bool relative_;
  Vec3 origin_{0}, previous_{0};
};

class MoveBy : public PathAction {
 public:
  MoveBy(float duration, Vec2 delta) : MoveBy(duration, Vec3(delta, 0)) {}
  // A move that may go into or out of the screen (z).
  MoveBy(float duration, Vec3 delta);
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 protected:
  MoveBy(float duration, Vec3 delta, bool relative);
  Vec3 offsetAt(float t) const override { return delta_ * t; }
  Vec3 delta_;
};

class MoveTo : public MoveBy {
 public:
  MoveTo(float duration, Vec2 end);
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override { return nullptr; }

 protected:
  void begin(Vec3 from) override { delta_ = Vec3(end_, 0) - Vec3(Vec2(from), 0); }

 private:
  Vec2 end_;
};

// Hops: `jumps` arcs of the given height while travelling by delta.
class JumpBy : public PathAction {
 public:
  JumpBy(float duration, Vec2 delta, float height, int jumps);
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 protected:
  JumpBy(float duration, Vec2 delta, float height, int jumps, bool relative);
  Vec3 offsetAt(float t) const override;
  Vec2 delta_;
  float height_;
  int jumps_;
};

class JumpTo : public JumpBy {
 public:
  JumpTo(float duration, Vec2 end, float height, int jumps);
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override { return nullptr; }

 protected:
  void begin(Vec3 from) override { delta_ = end_ - Vec2(from); }

 private:
  Vec2 end_;
};

// A cardinal spline through points relative to where the node starts (tension 0.5 is a Catmull-Rom curve; 0 gives
// the smoothest, 1 straight lines). Each segment between neighbouring points takes the same time.
class CardinalSplineBy : public PathAction {
 public:
  CardinalSplineBy(float duration, std::vector<Vec2> points, float tension);
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
  float tension() const { return tension_; }

 protected:
  Vec3 offsetAt(float t) const override;
  std::vector<Vec2> points_;
  float tension_;
};

// A point of the cardinal spline through `points` at progress t (0..1).
Vec2 cardinalSplineAt(const std::vector<Vec2>& points, float tension, float t);

}  // namespace engine
