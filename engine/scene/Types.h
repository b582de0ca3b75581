/*
 * Plain value types for sizes, rectangles and colours, with short names for GLM's vectors and
 * matrix.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Mat4 = glm::mat4;

struct Size {
  float width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Vec2 origin{0, 0};
  Size size;

  float minX() const { return origin.x; }
  float minY() const { return origin.y; }
  float maxX() const { return origin.x + size.width; }
  float maxY() const { return origin.y + size.height; }
  // All edges count as inside, so two rectangles sharing an edge both contain the points on it.
  bool contains(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
  // Negates the four ways of lying apart; rectangles that merely touch therefore intersect.
  bool intersects(const Rect& r) const {
    return !(r.minX() > maxX() || r.maxX() < minX() || r.minY() > maxY() || r.maxY() < minY());
  }
  bool operator==(const Rect&) const = default;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Color3B&) const = default;
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  // Declaring the other constructors suppresses the implicit default one, so it is asked for here.
  Color4F() = default;
  Color4F(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
  // Maps bytes to 0..1, so 51 becomes 0.2. Not being explicit, it lets a Color4B be passed where a
  // Color4F is expected.
  Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  Color4F(Color3B c, uint8_t alpha) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(alpha / 255.f) {}
  bool operator==(const Color4F&) const = default;
};

}  // namespace engine
