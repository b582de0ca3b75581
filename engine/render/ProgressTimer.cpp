/*
 * Draws the part of a sprite that a percentage uncovers. shape() works in fractions of the content
 * and returns a rectangle or a sector as a polygon, and draw() scales that to the node's size,
 * looks up texture coordinates and sends a triangle fan. The sprite itself is never visited here:
 * it lends its frame, texture, flips and blending, while colour and opacity come from this node.
 */
#include "render/ProgressTimer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

Ptr<ProgressTimer> ProgressTimer::create(Ptr<Sprite> sprite) {
  auto t = make<ProgressTimer>();
  t->setSprite(std::move(sprite));
  return t;
}

ProgressTimer::ProgressTimer() { setAnchor({0.5f, 0.5f}); }

void ProgressTimer::setSprite(Ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  // Without a sprite the old content size stays and draw() shows nothing.
  if (!sprite_) return;
  setContentSize(sprite_->contentSize());
  setSource(sprite_->source());
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.f, 100.f); }

void ProgressTimer::setMidpoint(Vec2 m) { midpoint_ = glm::clamp(m, Vec2(0), Vec2(1)); }

namespace {

// Angle clockwise from straight up, in [0, 2 pi).
float clockAngle(Vec2 d) {
  // The arguments are swapped on purpose: x before y measures from straight up and clockwise, so
  // (1, 0) gives a quarter turn.
  float a = std::atan2(d.x, d.y);
  return a < 0 ? a + glm::two_pi<float>() : a;
}

// Where the ray from m (inside the unit square) at a clock angle leaves the square.
Vec2 exitPoint(Vec2 m, float angle) {
  Vec2 d(std::sin(angle), std::cos(angle));
  // The nearest side the ray heads for wins. Directions almost parallel to a side skip it, which
  // avoids dividing by zero.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
  return m + d * t;
}

}  // namespace

std::vector<Vec2> ProgressTimer::shape() const {
  float alpha = percentage_ / 100;
  if (alpha <= 0) return {};
  if (type_ == Type::Bar) {
    // On an axis with rate 0 the size stays 1. At 25 percent with rate (1, 0) and a centred
    // midpoint, offset is (0.25, 1), so the bar runs from (0.375, 0) to (0.625, 1).
    Vec2 offset = Vec2(1) * (Vec2(1) - barChangeRate_) + alpha * barChangeRate_;
    Vec2 lo = midpoint_ * (Vec2(1) - offset), hi = lo + offset;
    return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  }
  // Radial: computed clockwise, mirrored for the reverse direction.
  Vec2 m = reverse_ ? Vec2(1 - midpoint_.x, midpoint_.y) : midpoint_;
  float sweep = alpha * glm::two_pi<float>();
  std::vector<Vec2> poly{m, {m.x, 1}};
  std::vector<std::pair<float, Vec2>> corners;
  for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)})
    if (c != m) corners.push_back({clockAngle(c - m), c});
  std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Corners must be added in clockwise order or the outline would cross itself. At 50 percent
  // about the centre, the two right-hand corners are passed and the sector ends at (0.5, 0).
  for (auto& [angle, c] : corners)
    if (angle > 0 && angle < sweep) poly.push_back(c);
  // A full turn closes on the exact starting point, free of the rounding in sin and cos.
  poly.push_back(alpha >= 1 ? Vec2(m.x, 1) : exitPoint(m, sweep));
  if (reverse_)
    for (Vec2& p : poly) p.x = 1 - p.x;
  return poly;
}

void ProgressTimer::draw(Renderer& renderer, const Mat4& world) {
  if (!sprite_ || !sprite_->spriteFrame() || !sprite_->texture()) return;
  std::vector<Vec2> poly = shape();
  if (poly.size() < 3) return;
  SpriteFrame* frame = sprite_->spriteFrame();
  Size size = contentSize();
  Color4B color = premultiplied(displayedColor(), displayedOpacity());
  std::vector<Vertex> vertices;
  for (Vec2 p : poly) {
    float u = sprite_->isFlippedX() ? 1 - p.x : p.x, v = sprite_->isFlippedY() ? p.y : 1 - p.y;
    vertices.push_back({Vec3(world * glm::vec4(p.x * size.width, p.y * size.height, 0, 1)), color, frame->uv(u, v)});
  }
  std::vector<uint16_t> indices;
  for (size_t i = 1; i + 1 < vertices.size(); ++i) indices.insert(indices.end(), {0, uint16_t(i), uint16_t(i + 1)});
  renderer.drawTriangles(sprite_->texture(), sprite_->blendFunc(), vertices.data(), vertices.size(), indices.data(),
                         indices.size());
}

std::string ProgressTimer::describe() const { return fmt::format("\"percentage\": {}", percentage_); }

}  // namespace engine
