#pragma once

#include "render/Sprite.h"

namespace engine {

// Shows part of a sprite by a percentage: radial (a sector swept clockwise from twelve o'clock about the
// midpoint) or bar (a rectangle growing from the midpoint, along the axes whose change rate is 1).
class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };
  static Ptr<ProgressTimer> create(Ptr<Sprite> sprite);
  ProgressTimer();

  void setSprite(Ptr<Sprite> sprite);
  Sprite* sprite() const { return sprite_.get(); }
  void setType(Type t) { type_ = t; }
  Type type() const { return type_; }
  // 0 to 100.
  void setPercentage(float p);
  float percentage() const { return percentage_; }
  // Counter-clockwise for radial timers.
  void setReverseDirection(bool on) { reverse_ = on; }
  bool isReverseDirection() const { return reverse_; }
  // As fractions of the content size; (0.5, 0.5) by default.
  void setMidpoint(Vec2 m);
  Vec2 midpoint() const { return midpoint_; }
  // For bars: (1, 0) grows along x only, (0, 1) along y only, (1, 1) both.
  void setBarChangeRate(Vec2 r) { barChangeRate_ = r; }
  Vec2 barChangeRate() const { return barChangeRate_; }

  void draw(Renderer& renderer, const Mat4& world) override;
  std::string describe() const override;

 private:
  // The shown area as a polygon in fractions of the content (x right, y up), fanned from the first point.
  std::vector<Vec2> shape() const;

  Ptr<Sprite> sprite_;
  Type type_ = Type::Radial;
  float percentage_ = 0;
  bool reverse_ = false;
  Vec2 midpoint_{0.5f, 0.5f}, barChangeRate_{1, 1};
};

}  // namespace engine
