#pragma once

#include <map>
#include <string>
#include <vector>

#include "physics/PhysicsBody.h"

namespace engine {

// Body definitions by name, read from a property list of this shape (every key is required):
//
//   metadata: { format: 1 }                    any other format loads nothing
//   bodies: { <name>: {
//     anchorpoint "{x,y}"                      the anchor the node takes, as a fraction of its size
//     is_dynamic, affected_by_gravity, allows_rotation          booleans
//     linear_damping, angular_damping          reals
//     velocity_limit (points/s), angular_velocity_limit (degrees/s)   0 or less: no limit
//     fixtures: [ {
//       density, restitution, friction         reals
//       tag, group, category_mask, collision_mask, contact_test_mask   integers
//       fixture_type "POLYGON" | "CIRCLE"
//       polygons: [ ["{x,y}", ...], ... ]      POLYGON: one shape per polygon
//       circle: { radius, position "{x,y}" }   CIRCLE
//     } ] } }
//
// Coordinates are in the picture's pixels from its bottom-left corner and are divided by the content scale.
class PhysicsBodyFile {
 public:
  // Reads the file through the search paths; a missing or garbled file or another format is logged once and
  // loads nothing. A garbled body is logged by name and left out. Bodies of an earlier load are dropped.
  bool load(const std::string& file);
  bool has(const std::string& name) const { return bodies_.count(name) != 0; }
  std::vector<std::string> names() const;

  // Puts a new body of the named definition on the node: the node takes the definition's anchor and the shapes
  // lie over its content as they lie over the picture (they follow its scale). An unknown name is logged and
  // gives nullptr.
  PhysicsBody* attach(Node* node, const std::string& name) const;

 private:
  struct Definition {
    Vec2 anchor{0.5f, 0.5f};
    bool dynamic = true, gravity = true, rotation = true;
    float linearDamping = 0, angularDamping = 0;
    float velocityLimit = 0, angularVelocityLimit = 0;
    std::vector<PhysicsShape> shapes;  // in points from the picture's bottom-left corner
  };

  std::string file_;
  std::map<std::string, Definition> bodies_;
};

}  // namespace engine
