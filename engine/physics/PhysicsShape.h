#pragma once

#include <cstdint>
#include <vector>

#include "scene/Types.h"

namespace engine {

// Density in kilograms per square metre (see PhysicsWorld for the metre), friction and restitution from 0 to 1.
struct PhysicsMaterial {
  float density = 1;
  float restitution = 0;
  float friction = 0.5f;
};

// One shape of a body, in points relative to its node's anchor point and before the node's scale: the body
// follows the node's scale by itself. Polygons are made convex (their hull) and split when they have many corners.
struct PhysicsShape {
  enum class Kind { Box, Circle, Polygon, Edge };

  static constexpr uint32_t kAllBits = 0xFFFFFFFF;

  Kind kind = Kind::Box;
  Size size;                 // box
  float radius = 0;          // circle
  Vec2 offset{0, 0};         // centre of a box or circle; added to every point of a polygon or edge
  std::vector<Vec2> points;  // polygon corners, or the two ends of an edge
  PhysicsMaterial material;
  bool sensor = false;  // reports contacts but never pushes
  int tag = 0;
  // Shapes of one non-zero group always collide when it is positive and never when it is negative.
  int group = 0;
  // Two shapes collide when each one's category has a bit in the other's collision mask. Their contacts are
  // reported when either one's contact-test mask has a bit of the other's category.
  uint32_t categoryBitmask = kAllBits;
  uint32_t collisionBitmask = kAllBits;
  uint32_t contactTestBitmask = 0;

  static PhysicsShape box(Size size, PhysicsMaterial material = {}, Vec2 offset = {0, 0});
  static PhysicsShape circle(float radius, PhysicsMaterial material = {}, Vec2 offset = {0, 0});
  static PhysicsShape polygon(std::vector<Vec2> points, PhysicsMaterial material = {}, Vec2 offset = {0, 0});
  static PhysicsShape edge(Vec2 from, Vec2 to, PhysicsMaterial material = {});
};

}  // namespace engine
