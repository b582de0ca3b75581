#pragma once

// Inside the physics module only: the solver's types stay out of the public headers.

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "physics/PhysicsWorld.h"

namespace engine {

// A shape of a body and the solver fixtures made from it (a polygon with many corners makes several).
struct BodyShapeRecord {
  uint64_t id = 0;
  PhysicsShape shape;
  PhysicsBody* body = nullptr;
  std::vector<b2Fixture*> fixtures;
};

struct PhysicsWorldImpl : b2ContactListener, b2ContactFilter {
  using Key = std::pair<uint64_t, uint64_t>;  // shape ids, the shape of the older body first

  // What is known of one pair of shapes between two hand-outs.
  struct Pair {
    Ptr<PhysicsBody> a, b;
    uint64_t shapeA = 0, shapeB = 0;
    int touching = 0;       // solver contacts of the pair that touch now
    bool began = false;     // a contact began since the last hand-out
    bool reported = false;  // listeners heard its beginning
    bool ignored = false;   // a listener refused it: it does not push until it separates
    // The solver dropped its contacts outside a step (a body changed its type or shapes) and finds them again
    // only a step or two later: the pair is not taken for separated until then.
    int grace = 0;
  };

  struct Listener {
    int id = 0;
    ContactListener callbacks;
    Ptr<Node> owner;
  };

  explicit PhysicsWorldImpl(float pointsPerMetre);

  b2Vec2 toMetres(Vec2 points) const { return {points.x / pointsPerMetre, points.y / pointsPerMetre}; }
  Vec2 toPoints(b2Vec2 metres) const { return {metres.x * pointsPerMetre, metres.y * pointsPerMetre}; }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  Pair* find(b2Contact* contact, bool create);
  bool listed(int id) const;

  float pointsPerMetre;
  b2World world;
  std::map<Key, Pair> pairs;
  int ignoredPairs = 0;
  std::vector<Listener> listeners;
  int nextListener = 1;
  // Cleared when the world ends, so a hand-out in progress can tell.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

inline BodyShapeRecord* recordOf(b2Fixture* fixture) {
  return reinterpret_cast<BodyShapeRecord*>(fixture->GetUserData().pointer);
}

}  // namespace engine
