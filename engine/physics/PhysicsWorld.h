#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "physics/PhysicsBody.h"
#include "physics/PhysicsShape.h"
#include "scene/Scene.h"

namespace engine {

class PhysicsWorld;
struct PhysicsWorldImpl;

// A contact between two shapes, handed to listeners after the step in which it began or ended. Body A is the
// one that entered the world first. The nodes are kept alive for the call, so a handler may remove them.
struct PhysicsContact {
  PhysicsWorld* world = nullptr;
  Ptr<PhysicsBody> bodyA, bodyB;
  Ptr<Node> nodeA, nodeB;       // nullptr once a body has left its node
  PhysicsShape shapeA, shapeB;  // copies of the two shapes as they were
};

struct ContactListener {
  // Once per touching pair whose contact-test masks allow it. Returning false lets the two pass through each
  // other until they separate (the step that found the contact has already pushed them apart once).
  std::function<bool(PhysicsContact&)> onBegin;
  // When that pair stops touching, also when one of them leaves the world.
  std::function<void(PhysicsContact&)> onSeparate;
};

// The 2D physics of one scene. Lengths are points, 100 points to the metre unless said otherwise at construction,
// so gravity is in points per second squared. Either the scene's frame step advances it in fixed steps
// (automatic, the default), or the game turns that off and calls step() itself: the same steps from the same
// start give the same positions.
class PhysicsWorld {
 public:
  static constexpr float kPointsPerMetre = 100;
  static constexpr float kFixedStep = 1.f / 60;

  explicit PhysicsWorld(float pointsPerMetre = kPointsPerMetre);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the scene the node is in, or nullptr.
  static PhysicsWorld* of(const Node* node);

  float pointsPerMetre() const { return pointsPerMetre_; }
  Vec2 gravity() const;
  void setGravity(Vec2 pointsPerSecondSquared);
  bool isAutoStep() const { return autoStep_; }
  void setAutoStep(bool on) { autoStep_ = on; }
  // The slice of automatic stepping.
  float fixedStep() const { return fixedStep_; }
  void setFixedStep(float seconds);
  void setIterations(int velocity, int position);

  // Exactly one step of dt seconds: moved nodes carry their bodies, the bodies move, their nodes follow, and the
  // contacts that began or ended are handed out. Ignored when called from a contact handler.
  void step(float dt);
  // The frame's share of automatic stepping: the whole fixed steps in the time that passed, at most four.
  void update(float dt);

  // Listeners hear the contacts in the order they were added. One with an owner is heard only while the owner
  // is on stage in this world's scene, and is kept until removed or the world ends.
  int addContactListener(ContactListener listener, Node* owner = nullptr);
  void removeContactListener(int id);
  void removeContactListenersOf(const Node* owner);

  // The bodies in the world, in the order they entered it.
  const std::vector<PhysicsBody*>& bodies() const { return bodies_; }
  unsigned long steps() const { return steps_; }

 private:
  friend class PhysicsBody;
  friend struct PhysicsWorldImpl;

  void add(PhysicsBody* body);
  void remove(PhysicsBody* body);
  void deliverContacts();

  float pointsPerMetre_;
  bool autoStep_ = true;
  bool busy_ = false;  // stepping or handing out contacts
  float fixedStep_ = kFixedStep;
  float accumulator_ = 0;
  int velocityIterations_ = 8, positionIterations_ = 3;
  unsigned long steps_ = 0;
  std::vector<PhysicsBody*> bodies_;
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

// A scene with a physics world, stepped automatically from the scene's frame step (its onStep).
class PhysicsScene : public Scene {
 public:
  static Ptr<PhysicsScene> create(float pointsPerMetre = PhysicsWorld::kPointsPerMetre);
  explicit PhysicsScene(float pointsPerMetre = PhysicsWorld::kPointsPerMetre);
  ~PhysicsScene() override;

  PhysicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
