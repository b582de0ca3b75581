/*
 * Steps a Box2D world for one scene and turns the solver's callbacks into contact events that
 * handlers receive after the step. A step pulls node changes into the bodies, runs the solver,
 * applies limits, pushes the results to the nodes and then hands out contacts. The callbacks only
 * update a table of shape pairs; the hand-out reads each pair's flags from it and makes begin and
 * separate events. A busy flag keeps steps from nesting, and a shared alive flag tells a hand-out
 * that a handler destroyed the world.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "physics/WorldImpl.h"

namespace engine {

namespace {

bool contactWanted(const PhysicsShape& a, const PhysicsShape& b) {
  return (a.contactTestBitmask & b.categoryBitmask) != 0 || (b.contactTestBitmask & a.categoryBitmask) != 0;
}

constexpr int kMaxStepsPerFrame = 4;

}  // namespace

// Solver callbacks: they only keep the books; listeners hear about it after the step.

PhysicsWorldImpl::PhysicsWorldImpl(float ppm) : pointsPerMetre(ppm), world(b2Vec2(0, -9.8f)) {
  world.SetContactListener(this);
  world.SetContactFilter(this);
}

// A shared non-zero group decides alone: two shapes of group -1 never collide, whatever their
// masks say. Groups that differ, such as -1 and 2, fall through to the masks. A fixture without a
// record collides with everything.
bool PhysicsWorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  auto* ra = recordOf(fa);
  auto* rb = recordOf(fb);
  if (!ra || !rb) return true;
  const auto& a = ra->shape;
  const auto& b = rb->shape;
  if (a.group != 0 && a.group == b.group) return a.group > 0;
  return (a.categoryBitmask & b.collisionBitmask) != 0 && (b.categoryBitmask & a.collisionBitmask) != 0;
}

PhysicsWorldImpl::Pair* PhysicsWorldImpl::find(b2Contact* contact, bool create) {
  auto* ra = recordOf(contact->GetFixtureA());
  auto* rb = recordOf(contact->GetFixtureB());
  if (!ra || !rb || !contactWanted(ra->shape, rb->shape)) return nullptr;
  // The solver may name the two fixtures in either order; sorting by body serial, then shape id,
  // gives the pair one key and a stable A and B.
  if (std::pair(rb->body->serial_, rb->id) < std::pair(ra->body->serial_, ra->id)) std::swap(ra, rb);
  Key key{ra->id, rb->id};
  auto it = pairs.find(key);
  if (it != pairs.end()) return &it->second;
  if (!create) return nullptr;
  Pair& pair = pairs[key];
  pair.a = ra->body;
  pair.b = rb->body;
  pair.shapeA = ra->id;
  pair.shapeB = rb->id;
  return &pair;
}

void PhysicsWorldImpl::BeginContact(b2Contact* contact) {
  if (auto* pair = find(contact, true)) {
    // Counts solver contacts, not shapes: a polygon split into two fixtures can bring this to 2,
    // and the pair separates only when both have ended.
    ++pair->touching;
    pair->began = true;
    pair->grace = 0;
  }
}

void PhysicsWorldImpl::EndContact(b2Contact* contact) {
  auto* pair = find(contact, false);
  if (!pair) return;
  pair->touching = std::max(0, pair->touching - 1);
  // The world is locked during a step, so an end seen while unlocked came from a change outside
  // it. A grace of 2 carries the pair through two hand-outs; without a new contact it separates in
  // the third.
  if (pair->touching == 0 && !world.IsLocked()) pair->grace = 2;
}

void PhysicsWorldImpl::PreSolve(b2Contact* contact, const b2Manifold*) {
  // The count spares the map lookup for each contact while nothing is ignored. Box2D enables a
  // contact again for the next step, so an ignored one is disabled here every time.
  if (ignoredPairs == 0) return;
  if (auto* pair = find(contact, false); pair && pair->ignored) contact->SetEnabled(false);
}

bool PhysicsWorldImpl::listed(int id) const {
  return std::any_of(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
}

// The world ------------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(float pointsPerMetre)
    : pointsPerMetre_(pointsPerMetre > 0 ? pointsPerMetre : kPointsPerMetre),
      impl_(std::make_unique<PhysicsWorldImpl>(pointsPerMetre_)) {}

// The flag is cleared first, so that a hand-out further up the stack returns without touching the
// dead world.
PhysicsWorld::~PhysicsWorld() {
  *impl_->alive = false;
  // The bodies outlive the world as plain settings; the solver frees its own bodies.
  for (auto* body : std::vector<PhysicsBody*>(bodies_)) body->worldGone();
  bodies_.clear();
  // Moved into locals so that the references to bodies and nodes are released while impl_ still
  // exists, not in the middle of its destruction.
  auto pairs = std::move(impl_->pairs);
  auto listeners = std::move(impl_->listeners);
}

PhysicsWorld* PhysicsWorld::of(const Node* node) {
  auto* scene = node ? dynamic_cast<PhysicsScene*>(node->scene()) : nullptr;
  return scene ? &scene->world() : nullptr;
}

// Kept in metres by the solver: at 100 points to the metre the initial -9.8 reads as -980.
Vec2 PhysicsWorld::gravity() const { return impl_->toPoints(impl_->world.GetGravity()); }

void PhysicsWorld::setGravity(Vec2 g) {
  impl_->world.SetGravity(impl_->toMetres(g));
  // Sleeping bodies would not notice a new gravity.
  for (auto* body : bodies_) body->setResting(false);
}

void PhysicsWorld::setFixedStep(float seconds) {
  if (seconds > 0 && std::isfinite(seconds)) fixedStep_ = seconds;
}

void PhysicsWorld::setIterations(int velocity, int position) {
  velocityIterations_ = std::max(1, velocity);
  positionIterations_ = std::max(1, position);
}

void PhysicsWorld::step(float dt) {
  // Written as !(dt > 0) so that NaN is turned away too.
  if (busy_ || !(dt > 0) || !std::isfinite(dt)) return;
  busy_ = true;
  for (auto* body : bodies_) body->pullFromNode();
  impl_->world.Step(dt, velocityIterations_, positionIterations_);
  ++steps_;
  for (auto* body : bodies_) {
    body->applyLimits();
    body->pushToNode();
  }
  // Clears busy_ itself, because a handler may destroy the world; step() must touch no member
  // after this call.
  deliverContacts();
}

void PhysicsWorld::update(float dt) {
  if (!autoStep_) {
    accumulator_ = 0;
    return;
  }
  accumulator_ += dt;
  // A little slack, so that frames of exactly one step never fall a step behind through rounding.
  const float slack = fixedStep_ * 1e-3f;
  int n = 0;
  // With steps of 1/60 s, a frame of 0.1 s holds six: four run and the remaining two are dropped
  // below.
  while (accumulator_ + slack >= fixedStep_ && n < kMaxStepsPerFrame) {
    step(fixedStep_);
    accumulator_ -= fixedStep_;
    ++n;
  }
  // A long frame is not caught up: the world slows down instead of spiralling.
  if (accumulator_ >= fixedStep_) accumulator_ = 0;
  // The slack can start a step slightly early and leave a tiny negative remainder.
  accumulator_ = std::max(accumulator_, 0.f);
}

int PhysicsWorld::addContactListener(ContactListener listener, Node* owner) {
  int id = impl_->nextListener++;
  impl_->listeners.push_back({id, std::move(listener), owner});
  return id;
}

void PhysicsWorld::removeContactListener(int id) {
  std::erase_if(impl_->listeners, [id](const auto& l) { return l.id == id; });
}

void PhysicsWorld::removeContactListenersOf(const Node* owner) {
  std::erase_if(impl_->listeners, [owner](const auto& l) { return l.owner.get() == owner; });
}

void PhysicsWorld::add(PhysicsBody* body) { bodies_.push_back(body); }

void PhysicsWorld::remove(PhysicsBody* body) { std::erase(bodies_, body); }

// Hands out what began and ended in the step, outside the solver, so that handlers may change the world.
void PhysicsWorld::deliverContacts() {
  struct Event {
    bool begin;
    PhysicsWorldImpl::Key key;
    Ptr<PhysicsBody> a, b;
    PhysicsShape shapeA, shapeB;
  };
  // A shape that has been removed from its body is no longer found by id, and the event then
  // carries a default shape.
  auto copyOf = [](const Ptr<PhysicsBody>& body, uint64_t id) {
    const PhysicsShape* s = body->shapeById(id);
    return s ? *s : PhysicsShape{};
  };
  std::vector<Event> events;
  auto& pairs = impl_->pairs;
  for (auto it = pairs.begin(); it != pairs.end();) {
    auto& p = it->second;
    // A pair that began and ended within one step passes both this test and the one for
    // separation, so its two events go out in order.
    if (p.began && !p.reported) {
      events.push_back({true, it->first, p.a, p.b, copyOf(p.a, p.shapeA), copyOf(p.b, p.shapeB)});
      p.reported = true;
    }
    p.began = false;
    bool bothIn = p.a->world() == this && p.b->world() == this;
    if (p.touching > 0 || (p.grace > 0 && bothIn)) {
      if (p.touching == 0) --p.grace;
      ++it;
      continue;
    }
    if (p.reported) events.push_back({false, it->first, p.a, p.b, copyOf(p.a, p.shapeA), copyOf(p.b, p.shapeB)});
    if (p.ignored) --impl_->ignoredPairs;
    it = pairs.erase(it);
  }
  if (events.empty()) {
    busy_ = false;
    return;
  }

  auto alive = impl_->alive;
  // A copy, so that handlers may add or remove listeners during the loop. Removed ones are skipped
  // by listed(); added ones hear from the next hand-out on.
  auto listeners = impl_->listeners;
  for (auto& e : events) {
    // A body that an earlier handler took out of the world begins nothing more.
    if (e.begin && (e.a->world() != this || e.b->world() != this)) {
      // Takes the report back, so that the pair's later end is not announced to listeners that
      // never heard it begin.
      if (auto it = pairs.find(e.key); it != pairs.end()) it->second.reported = false;
      continue;
    }
    PhysicsContact contact{this, e.a, e.b, e.a->node(), e.b->node(), e.shapeA, e.shapeB};
    bool accepted = true;
    for (auto& l : listeners) {
      if (!impl_->listed(l.id)) continue;
      if (l.owner && (!l.owner->isRunning() || of(l.owner) != this)) continue;
      if (e.begin && l.callbacks.onBegin) {
        // The callback stands before the && so that every eligible listener is called even after
        // one has refused.
        accepted = l.callbacks.onBegin(contact) && accepted;
      } else if (!e.begin && l.callbacks.onSeparate) {
        l.callbacks.onSeparate(contact);
      }
      if (!*alive) return;
    }
    if (e.begin && !accepted) {
      // Looked up again because a pair that also ended in this step is already erased. The ignored
      // test keeps the count at one per pair.
      if (auto it = pairs.find(e.key); it != pairs.end() && !it->second.ignored) {
        it->second.ignored = true;
        ++impl_->ignoredPairs;
      }
    }
  }
  busy_ = false;
}

// The scene ------------------------------------------------------------------------------------------------------

Ptr<PhysicsScene> PhysicsScene::create(float pointsPerMetre) { return make<PhysicsScene>(pointsPerMetre); }

PhysicsScene::PhysicsScene(float pointsPerMetre) : world_(std::make_unique<PhysicsWorld>(pointsPerMetre)) {
  onStep = [this](float dt) { world_->update(dt); };
}

// The world goes before the children do, so the bodies see it end and keep only their settings.
PhysicsScene::~PhysicsScene() { world_.reset(); }

}  // namespace engine
