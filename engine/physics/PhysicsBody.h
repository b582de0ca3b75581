#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "physics/PhysicsShape.h"
#include "scene/Node.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class BodyHolder;
struct BodyShapeRecord;
struct PhysicsWorldImpl;

enum class BodyType { Static, Kinematic, Dynamic };

// A rigid body carried by a node. The node owns it through a hidden child (so removing all of a node's children
// takes its body too): the body leaves the world when its node leaves the stage and comes back, with the velocity
// it had, when the node enters a scene with a world again. Game code may keep a Ptr<PhysicsBody> after the node
// or the world is gone: the body then only keeps its settings.
//
// The body's origin is the node's anchor point. Each step, a node moved or turned by game code or actions carries
// its body along (keeping its velocity), the world steps, and then the nodes of moving bodies take their bodies'
// positions and rotations. Velocities are in points per second; angles follow the node: degrees, clockwise.
class PhysicsBody : public Ref {
 public:
  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

  static Ptr<PhysicsBody> create(BodyType type = BodyType::Dynamic);
  static Ptr<PhysicsBody> box(Size size, PhysicsMaterial material = {}, BodyType type = BodyType::Dynamic);
  static Ptr<PhysicsBody> circle(float radius, PhysicsMaterial material = {}, BodyType type = BodyType::Dynamic);
  static Ptr<PhysicsBody> polygon(std::vector<Vec2> points, PhysicsMaterial material = {},
                                  BodyType type = BodyType::Dynamic);
  static Ptr<PhysicsBody> edge(Vec2 from, Vec2 to, PhysicsMaterial material = {});

  // Puts the body on the node, in place of the one it had (a body moves off a node it was on before).
  static PhysicsBody* attach(Node* node, Ptr<PhysicsBody> body);
  // The node's body, or nullptr.
  static PhysicsBody* of(const Node* node);
  // Takes the node's body off it; the body leaves the world.
  static void detach(Node* node);

  explicit PhysicsBody(BodyType type = BodyType::Dynamic);
  ~PhysicsBody() override;

  // The node that carries the body, or nullptr.
  Node* node() const;
  // The world it is in: its node is on stage in a scene with a world.
  PhysicsWorld* world() const { return world_; }
  bool isInWorld() const { return body_ != nullptr; }

  void addShape(const PhysicsShape& shape);
  void removeAllShapes();
  size_t shapeCount() const { return shapes_.size(); }
  const PhysicsShape& shape(size_t index) const;

  BodyType type() const { return type_; }
  void setType(BodyType type);
  bool isDynamic() const { return type_ == BodyType::Dynamic; }
  // Dynamic, or static when off.
  void setDynamic(bool on) { setType(on ? BodyType::Dynamic : BodyType::Static); }

  Vec2 velocity() const;
  void setVelocity(Vec2 pointsPerSecond);
  // Degrees per second, clockwise like Node::setRotation.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  bool isRotationEnabled() const { return rotationEnabled_; }
  void setRotationEnabled(bool on);
  bool isGravityEnabled() const { return gravityEnabled_; }
  void setGravityEnabled(bool on);
  // A resting body is asleep: it does not move until something touches it or its velocity is set.
  bool isResting() const;
  void setResting(bool resting);
  // A body switched off takes no part in the world; its node stays where it is.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  // In kilograms. Setting a mass keeps it in place of the one the shapes' density gives (dynamic bodies only);
  // a dynamic body whose shapes have no density weighs 1 kg.
  float mass() const;
  void setMass(float kilograms);
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float damping);
  // Speeds are clamped to these after each step.
  float velocityLimit() const { return velocityLimit_; }
  void setVelocityLimit(float pointsPerSecond) { velocityLimit_ = pointsPerSecond; }
  float angularVelocityLimit() const { return angularVelocityLimit_; }
  void setAngularVelocityLimit(float degreesPerSecond) { angularVelocityLimit_ = degreesPerSecond; }

  // Masks and tags of every shape at once; the getters read the first shape.
  uint32_t categoryBitmask() const;
  void setCategoryBitmask(uint32_t bits);
  uint32_t collisionBitmask() const;
  void setCollisionBitmask(uint32_t bits);
  uint32_t contactTestBitmask() const;
  void setContactTestBitmask(uint32_t bits);

  // Where the body is in its scene, in points, between steps the same as its node's anchor point there.
  Vec2 scenePosition() const;

 private:
  friend class BodyHolder;
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  struct Frame;

  void enterWorld();
  void leaveWorld();
  void worldGone();
  Frame frameOfNode() const;
  void buildFixtures(Vec2 scale);
  void addFixtures(BodyShapeRecord& shape);
  void destroyFixtures();
  void applyMass();
  void refilter();
  // The world's step: before it, a moved node carries its body; after it, the node follows the body.
  void pullFromNode();
  void pushToNode();
  void applyLimits();
  const PhysicsShape* shapeById(uint64_t id) const;

  BodyType type_;
  std::vector<std::unique_ptr<BodyShapeRecord>> shapes_;
  Vec2 velocity_{0, 0};
  float angularVelocity_ = 0;  // radians per second, counter-clockwise, as the solver has it
  bool rotationEnabled_ = true, gravityEnabled_ = true, awake_ = true, enabled_ = true;
  float mass_ = 0;  // 0: from the shapes
  float linearDamping_ = 0, angularDamping_ = 0;
  float velocityLimit_ = kNoLimit, angularVelocityLimit_ = kNoLimit;
  uint64_t serial_;

  BodyHolder* holder_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;

  // What the node looked like when the body was last put in step with it, compared exactly to see a move.
  bool synced_ = false;
  Vec2 syncedPosition_{0, 0};
  float syncedRotation_ = 0;
  Vec2 syncedScale_{1, 1};
  Mat4 syncedParent_{1.f}, syncedParentInverse_{1.f};
  float syncedParentAngle_ = 0;
  Vec2 builtScale_{1, 1};
  Vec2 lastBodyPosition_{0, 0};  // metres
  float lastBodyAngle_ = 0;
};

}  // namespace engine
