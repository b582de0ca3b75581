/*
 * Ties a Box2D body to a scene node and carries position, rotation and settings between them. A
 * hidden child, BodyHolder, creates the b2Body when its node enters a scene with a world and
 * destroys it on exit; in between the settings live on in plain fields. Shapes are kept as records
 * in points and become fixtures, in metres and at the node's scale, on entry and again when that
 * scale changes. pullFromNode belongs before a solver step, applyLimits and pushToNode after it,
 * and the synced fields tell a move by the game from one by the solver.
 */
#include "physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "core/Log.h"
#include "physics/WorldImpl.h"

namespace engine {

namespace {

// Both counters start at 1 and only go up, so the id of a removed shape is not handed out again
// and shapeById answers nullptr for it.
uint64_t nextSerial = 1;
uint64_t nextShapeId = 1;

// The solver keeps a skin of b2_polygonRadius around every polygon, and lets touching shapes sink b2_linearSlop
// into each other at rest. Polygons are drawn in by the skin less half the slop, circles pushed out by half the
// slop, so that resting shapes meet where they are drawn: without it a tower of thirty blocks stands 44 points
// too high at 100 points to the metre.
constexpr float kPolygonInset = b2_polygonRadius - 0.5f * b2_linearSlop;
// With the stock b2_linearSlop of 0.005 m and skin of 0.01 m, circles grow by 0.0025 m and
// polygons shrink by 0.0075 m.
constexpr float kCircleGrowth = 0.5f * b2_linearSlop;

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, zero when the three are in line. For (0,0), (1,0), (0,1) it is 1.
float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum; positive for counter-clockwise corners, so an outline that turned inside out comes
// out negative and fails the test in insetOf.
float area(const std::vector<b2Vec2>& ccw) {
  float twice = 0;
  for (size_t i = 0; i < ccw.size(); ++i) {
    const b2Vec2& p = ccw[i];
    const b2Vec2& q = ccw[(i + 1) % ccw.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2;
}

// Counter-clockwise hull without collinear or nearly coincident corners.
std::vector<b2Vec2> hullOf(std::vector<b2Vec2> points) {
  // The chains below sweep from left to right and back, which needs the points ordered by x, with
  // ties broken by y.
  std::sort(points.begin(), points.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return {};
  // Room for the lower and the upper chain together, before the shared corner is dropped.
  std::vector<b2Vec2> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain runs back from the second-last point, as the last one already ends the lower
  // chain. `lower` keeps the loop from popping corners of the finished lower chain.
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain ends on the point the lower one began with, so that repeated corner goes.
  hull.resize(k - 1);
  // Corners closer than the slop are merged, the last one also against the first, since the
  // outline closes on itself. Fewer than three left means there is no area to collide with, and
  // the answer is empty.
  std::vector<b2Vec2> kept;
  for (const auto& p : hull)
    if (kept.empty() || b2Distance(kept.back(), p) > b2_linearSlop) kept.push_back(p);
  while (kept.size() > 1 && b2Distance(kept.front(), kept.back()) <= b2_linearSlop) kept.pop_back();
  return kept.size() >= 3 ? kept : std::vector<b2Vec2>{};
}

// Every edge moved inwards by d; empty when the polygon is too small to take it.
std::vector<b2Vec2> insetOf(const std::vector<b2Vec2>& ccw, float d) {
  size_t n = ccw.size();
  std::vector<b2Vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    b2Vec2 prev = ccw[(i + n - 1) % n], here = ccw[i], next = ccw[(i + 1) % n];
    b2Vec2 e1 = here - prev, e2 = next - here;
    e1.Normalize();
    e2.Normalize();
    b2Vec2 n1(e1.y, -e1.x), n2(e2.y, -e2.x);  // outward normals of a counter-clockwise polygon
    // Moving a corner along n1 + n2 by d / join shifts both its edges by exactly d. At a right
    // angle the normals' dot product is 0 and join is 1, so the corner (1,1) of a unit square goes
    // to (1-d, 1-d).
    float join = 1 + b2Dot(n1, n2);
    if (join < 0.1f) return {};  // a corner too sharp to move its edges
    out[i] = here - (d / join) * (n1 + n2);
  }
  // An inset larger than the polygon can take makes edges flip round or shrink to almost nothing,
  // so each edge must keep its direction and stay longer than the slop.
  for (size_t i = 0; i < n; ++i) {
    b2Vec2 before = ccw[(i + 1) % n] - ccw[i], after = out[(i + 1) % n] - out[i];
    if (b2Dot(before, after) <= 0 || after.Length() <= b2_linearSlop) return {};
  }
  return area(out) > b2_linearSlop * b2_linearSlop ? out : std::vector<b2Vec2>{};
}

// A convex polygon in pieces the solver takes: fans of at most b2_maxPolygonVertices corners.
std::vector<std::vector<b2Vec2>> piecesOf(const std::vector<b2Vec2>& hull) {
  if (hull.size() <= b2_maxPolygonVertices) return {hull};
  std::vector<std::vector<b2Vec2>> pieces;
  // Each fan starts at hull[0] and repeats the last corner of the fan before it, so neighbours
  // share an edge without a gap. With a limit of 8 the step is 6: twelve corners give 0,1..7 and
  // then 0,7..11.
  for (size_t start = 1; start + 1 < hull.size(); start += b2_maxPolygonVertices - 2) {
    std::vector<b2Vec2> piece{hull[0]};
    for (size_t i = start; i < hull.size() && piece.size() < b2_maxPolygonVertices; ++i) piece.push_back(hull[i]);
    if (piece.size() >= 3) pieces.push_back(std::move(piece));
  }
  return pieces;
}

b2BodyType solverType(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

}  // namespace

// The hidden child through which a node owns its body and tells it when it comes and goes.
class BodyHolder : public Node {
 public:
  // From here on this holder is the body's current one; node() finds the carrying node through it.
  explicit BodyHolder(Ptr<PhysicsBody> body) : body_(std::move(body)) {
    setVisible(false);
    body_->holder_ = this;
  }
  ~BodyHolder() override {
    // A body that has moved to another node already points to its new holder. An old holder that
    // dies late must then leave it alone, or it would pull the body out of the world under its new
    // node.
    if (body_->holder_ != this) return;
    body_->leaveWorld();
    body_->holder_ = nullptr;
  }
  PhysicsBody* body() const { return body_.get(); }
  void onEnter() override {
    Node::onEnter();
    // Runs after Node::onEnter; enterWorld does nothing if no world is found, and the body just
    // keeps its settings.
    if (body_->holder_ == this) body_->enterWorld();
  }
  void onExit() override {
    // The body leaves first, while the holder still has its place in the tree.
    if (body_->holder_ == this) body_->leaveWorld();
    Node::onExit();
  }
  std::string describe() const override {
    // Indexed by the value of BodyType, so the order has to match the enum.
    const char* kinds[] = {"static", "kinematic", "dynamic"};
    return fmt::format("\"physicsBody\":\"{}\",\"inWorld\":{}", kinds[int(body_->type())], body_->isInWorld());
  }

 private:
  Ptr<PhysicsBody> body_;
};

// Where a node stands in its scene, as the solver needs it: position in points, angles in radians
// and counter-clockwise, scale with that of the ancestors multiplied in. `parent` takes points
// from the parent's space to the scene's.
struct PhysicsBody::Frame {
  Mat4 parent{1.f};
  Vec2 position{0, 0};
  float angle = 0;
  float parentAngle = 0;
  Vec2 scale{1, 1};
};

// Creation and attachment -----------------------------------------------------------------------------------------

PhysicsShape PhysicsShape::box(Size size, PhysicsMaterial material, Vec2 offset) {
  PhysicsShape s;
  s.kind = Kind::Box;
  s.size = size;
  s.material = material;
  s.offset = offset;
  return s;
}

PhysicsShape PhysicsShape::circle(float radius, PhysicsMaterial material, Vec2 offset) {
  PhysicsShape s;
  s.kind = Kind::Circle;
  s.radius = radius;
  s.material = material;
  s.offset = offset;
  return s;
}

PhysicsShape PhysicsShape::polygon(std::vector<Vec2> points, PhysicsMaterial material, Vec2 offset) {
  PhysicsShape s;
  s.kind = Kind::Polygon;
  s.points = std::move(points);
  s.material = material;
  s.offset = offset;
  return s;
}

PhysicsShape PhysicsShape::edge(Vec2 from, Vec2 to, PhysicsMaterial material) {
  PhysicsShape s;
  s.kind = Kind::Edge;
  s.points = {from, to};
  s.material = material;
  return s;
}

Ptr<PhysicsBody> PhysicsBody::create(BodyType type) { return make<PhysicsBody>(type); }

Ptr<PhysicsBody> PhysicsBody::box(Size size, PhysicsMaterial material, BodyType type) {
  auto body = create(type);
  body->addShape(PhysicsShape::box(size, material));
  return body;
}

Ptr<PhysicsBody> PhysicsBody::circle(float radius, PhysicsMaterial material, BodyType type) {
  auto body = create(type);
  body->addShape(PhysicsShape::circle(radius, material));
  return body;
}

Ptr<PhysicsBody> PhysicsBody::polygon(std::vector<Vec2> points, PhysicsMaterial material, BodyType type) {
  auto body = create(type);
  body->addShape(PhysicsShape::polygon(std::move(points), material));
  return body;
}

// Always static: a line has no area and so gives no mass.
Ptr<PhysicsBody> PhysicsBody::edge(Vec2 from, Vec2 to, PhysicsMaterial material) {
  auto body = create(BodyType::Static);
  body->addShape(PhysicsShape::edge(from, to, material));
  return body;
}

PhysicsBody* PhysicsBody::attach(Node* node, Ptr<PhysicsBody> body) {
  if (!node || !body) return nullptr;
  // Attaching the body a node already carries changes nothing, so it keeps its contacts and speed.
  if (of(node) == body.get()) return body.get();
  // The node's old body goes first, because of() returns the first holder it meets and two on one
  // node would hide the newer. The `body` argument keeps the body alive while its own former
  // holder is removed.
  detach(node);
  if (body->holder_) body->holder_->removeFromParent();
  node->addChild(make<BodyHolder>(body));
  return body.get();
}

PhysicsBody* PhysicsBody::of(const Node* node) {
  if (!node) return nullptr;
  for (const auto& child : node->children())
    if (auto* holder = dynamic_cast<BodyHolder*>(child.get())) return holder->body();
  return nullptr;
}

void PhysicsBody::detach(Node* node) {
  if (auto* body = of(node)) body->holder_->removeFromParent();
}

PhysicsBody::PhysicsBody(BodyType type) : type_(type), serial_(nextSerial++) {}

// The b2Body holds a raw pointer to this object, so it must not outlive it.
PhysicsBody::~PhysicsBody() { leaveWorld(); }

Node* PhysicsBody::node() const { return holder_ ? holder_->parent() : nullptr; }

// Entering and leaving the world ----------------------------------------------------------------------------------

void PhysicsBody::enterWorld() {
  // A second call while in the world is harmless, and a body without a node has no place to be
  // put.
  if (body_ || !node()) return;
  PhysicsWorld* world = PhysicsWorld::of(node());
  if (!world) return;
  auto& impl = *world->impl_;
  Frame frame = frameOfNode();
  b2BodyDef def;
  def.type = solverType(type_);
  def.position = impl.toMetres(frame.position);
  def.angle = frame.angle;
  def.linearVelocity = impl.toMetres(velocity_);
  def.angularVelocity = angularVelocity_;
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.fixedRotation = !rotationEnabled_;
  def.gravityScale = gravityEnabled_ ? 1.f : 0.f;
  def.awake = awake_;
  def.enabled = enabled_;
  // Leads from the solver's body back to this object.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = impl.world.CreateBody(&def);
  if (!body_) return;  // the solver is locked mid-step; never so outside it
  // Has to be set before buildFixtures, which converts points to metres through world_.
  world_ = world;
  buildFixtures(frame.scale);
  applyMass();
  // Notes the node and body as they are now, so that the first pullFromNode sees no move and the
  // first pushToNode writes only if the solver has moved the body.
  synced_ = true;
  syncedPosition_ = node()->position();
  syncedRotation_ = node()->rotation();
  syncedScale_ = {node()->scaleX(), node()->scaleY()};
  syncedParent_ = frame.parent;
  syncedParentInverse_ = glm::inverse(frame.parent);
  syncedParentAngle_ = frame.parentAngle;
  lastBodyPosition_ = {body_->GetPosition().x, body_->GetPosition().y};
  lastBodyAngle_ = body_->GetAngle();
  world->add(this);
}

// Keeps what the solver knew, so that the body comes back as it went.
void PhysicsBody::worldGone() {
  if (!body_) return;
  // Read while body_ and world_ are still set. The b2Body itself is not destroyed here; leaveWorld
  // does that afterwards.
  velocity_ = world_->impl_->toPoints(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity();
  awake_ = body_->IsAwake();
  for (auto& s : shapes_) s->fixtures.clear();
  body_ = nullptr;
  world_ = nullptr;
  synced_ = false;
}

void PhysicsBody::leaveWorld() {
  if (!body_) return;
  // worldGone clears both members, so they are copied first. It runs before DestroyBody, which
  // ends contacts and may call a contact listener: by then this body already counts as out of the
  // world.
  PhysicsWorld* world = world_;
  b2Body* body = body_;
  worldGone();
  world->remove(this);
  world->impl_->world.DestroyBody(body);
}

// The node's place in its scene: the transforms of its ancestors below the scene itself.
PhysicsBody::Frame PhysicsBody::frameOfNode() const {
  Frame f;
  Node* n = node();
  if (!n) return f;
  // The walk stops at the node without a parent, the scene, whose own transform is left out. Each
  // ancestor is multiplied from the left, so the nearest one is applied first.
  for (Node* p = n->parent(); p && p->parent(); p = p->parent()) f.parent = p->localTransform() * f.parent;
  f.position = Vec2(f.parent * glm::vec4(n->position(), 0, 1));
  // The direction in which the parent's x axis points in the scene.
  f.parentAngle = std::atan2(f.parent[0][1], f.parent[0][0]);
  float parentScale = glm::length(Vec2(f.parent[0]));
  // Nodes turn clockwise in degrees, the solver counter-clockwise in radians, hence the minus. A
  // node at 15 under a parent turned 30 clockwise gets -30 - 15 = -45 degrees, in radians.
  f.angle = f.parentAngle - glm::radians(n->rotation());
  f.scale = {n->scaleX() * parentScale, n->scaleY() * parentScale};
  return f;
}

// Shapes ----------------------------------------------------------------------------------------------------------

void PhysicsBody::addShape(const PhysicsShape& shape) {
  // Records sit behind pointers because fixtures keep a record's address, which must not change
  // when the vector grows.
  auto record = std::make_unique<BodyShapeRecord>();
  record->id = nextShapeId++;
  record->shape = shape;
  record->body = this;
  shapes_.push_back(std::move(record));
  // Outside a world the record is enough; buildFixtures makes its fixtures on entry.
  if (body_) {
    addFixtures(*shapes_.back());
    applyMass();
  }
}

void PhysicsBody::removeAllShapes() {
  // Fixtures point to the records, so they go before them. A dynamic body left without shapes then
  // gets 1 kg from applyMass.
  destroyFixtures();
  shapes_.clear();
  applyMass();
}

const PhysicsShape& PhysicsBody::shape(size_t index) const {
  // An index past the end gets a shared default shape, so the reference is valid either way.
  static const PhysicsShape none;
  return index < shapes_.size() ? shapes_[index]->shape : none;
}

const PhysicsShape* PhysicsBody::shapeById(uint64_t id) const {
  for (const auto& s : shapes_)
    if (s->id == id) return &s->shape;
  return nullptr;
}

void PhysicsBody::buildFixtures(Vec2 scale) {
  // Set before the loop, as addFixtures scales by it; pullFromNode compares it later to see
  // whether the fixtures still fit.
  builtScale_ = scale;
  for (auto& s : shapes_) addFixtures(*s);
}

void PhysicsBody::destroyFixtures() {
  for (auto& s : shapes_) {
    if (body_)
      for (auto* f : s->fixtures) body_->DestroyFixture(f);
    s->fixtures.clear();
  }
}

void PhysicsBody::addFixtures(BodyShapeRecord& record) {
  const PhysicsShape& s = record.shape;
  const auto& impl = *world_->impl_;
  // Scales in points first, then converts. Only to be called while the body is in a world, since
  // world_ and body_ are used unchecked.
  auto metres = [&](Vec2 p) { return impl.toMetres(p * builtScale_); };
  b2FixtureDef def;
  def.density = s.material.density;
  def.friction = s.material.friction;
  def.restitution = s.material.restitution;
  def.isSensor = s.sensor;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
  // One record may own several fixtures, as a polygon with many corners is split. CreateFixture
  // clones the shape, so a local one will do.
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    record.fixtures.push_back(body_->CreateFixture(&def));
  };

  std::vector<b2Vec2> corners;
  switch (s.kind) {
    case PhysicsShape::Kind::Circle: {
      // A radius of 50 points at scale 0.5 and 100 points to the metre gives 0.25 m. Only the x
      // scale counts, since a circle cannot be stretched, and abs allows for a mirrored node.
      float r = s.radius * std::abs(builtScale_.x) / impl.pointsPerMetre;
      // Written this way round so that NaN is turned away along with zero and negative radii.
      if (!(r > 0)) break;
      b2CircleShape circle;
      circle.m_p = metres(s.offset);
      circle.m_radius = r + kCircleGrowth;
      add(circle);
      break;
    }
    case PhysicsShape::Kind::Edge: {
      if (s.points.size() < 2) break;
      b2Vec2 a = metres(s.points[0] + s.offset), b = metres(s.points[1] + s.offset);
      // Box2D cannot use an edge whose ends almost coincide, so it gets no fixture.
      if (b2Distance(a, b) <= b2_linearSlop) break;
      b2EdgeShape edge;
      edge.SetTwoSided(a, b);
      add(edge);
      break;
    }
    case PhysicsShape::Kind::Box: {
      Vec2 h(s.size.width / 2, s.size.height / 2);
      for (Vec2 c : {Vec2(-h.x, -h.y), Vec2(h.x, -h.y), Vec2(h.x, h.y), Vec2(-h.x, h.y)})
        corners.push_back(metres(s.offset + c));
      break;
    }
    case PhysicsShape::Kind::Polygon:
      for (Vec2 p : s.points) corners.push_back(metres(p + s.offset));
      break;
  }
  if (s.kind != PhysicsShape::Kind::Box && s.kind != PhysicsShape::Kind::Polygon) return;

  // Corners may come in either winding, also after a mirroring scale: the hull is
  // counter-clockwise regardless. A concave polygon collides as its hull.
  auto hull = hullOf(corners);
  if (hull.empty()) {
    log::info("physics: a shape without area (tag {}) is left out", s.tag);
    return;
  }
  for (auto& piece : piecesOf(hull)) {
    auto inset = insetOf(piece, kPolygonInset);
    // A piece too small or too sharp for the inset is used at full size, so it still collides,
    // only slightly larger than drawn.
    const auto& used = inset.empty() ? piece : inset;
    b2PolygonShape polygon;
    polygon.Set(used.data(), int32(used.size()));
    add(polygon);
  }
}

// Mass and settings -----------------------------------------------------------------------------------------------

void PhysicsBody::applyMass() {
  if (!body_ || type_ != BodyType::Dynamic) return;
  // Starts again from the fixtures' densities, dropping any mass set before, so that repeated
  // calls do not scale the inertia twice.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // Shapes without density would leave the body hanging where it is, deaf to gravity and pushes.
  if (mass_ <= 0 && data.mass > 0) return;
  if (mass_ <= 0) {
    data.mass = 1;
    body_->SetMassData(&data);
    return;
  }
  // Inertia grows in step with mass, as if the density had changed: shapes of 2 kg with inertia
  // 0.5, set to 6 kg, get 1.5. Without density there is no inertia to scale and it stays 0.
  data.I *= data.mass > 0 ? mass_ / data.mass : 0.f;
  data.mass = mass_;
  body_->SetMassData(&data);
}

float PhysicsBody::mass() const {
  if (body_) return body_->GetMass();
  // Before the body enters a world this is the mass that was set, or 0 if it is still to come from
  // the shapes.
  return type_ == BodyType::Dynamic ? mass_ : 0.f;
}

void PhysicsBody::setMass(float kilograms) {
  // Turns away zero, negative, infinite and NaN masses; since 0 in mass_ means "from the shapes",
  // a mass once set cannot be unset here.
  if (!(kilograms > 0) || !std::isfinite(kilograms)) return;
  mass_ = kilograms;
  applyMass();
}

void PhysicsBody::setType(BodyType type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(solverType(type));
  // SetType recomputes the mass from the fixtures, so a mass that was set has to be put back.
  applyMass();
}

Vec2 PhysicsBody::velocity() const { return body_ ? world_->impl_->toPoints(body_->GetLinearVelocity()) : velocity_; }

void PhysicsBody::setVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(world_->impl_->toMetres(v));
}

float PhysicsBody::angularVelocity() const {
  // The sign turns the solver's counter-clockwise rate into the node's clockwise one; setting 90
  // stores about -1.571 radians per second.
  return -glm::degrees(body_ ? body_->GetAngularVelocity() : angularVelocity_);
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = -glm::radians(degreesPerSecond);
  if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void PhysicsBody::setRotationEnabled(bool on) {
  rotationEnabled_ = on;
  if (!body_) return;
  body_->SetFixedRotation(!on);
  // SetFixedRotation also resets the mass data and would lose a mass that was set.
  applyMass();
}

void PhysicsBody::setGravityEnabled(bool on) {
  gravityEnabled_ = on;
  if (!body_) return;
  body_->SetGravityScale(on ? 1.f : 0.f);
  // A sleeping body would not notice the change and would go on hanging or lying where it is.
  body_->SetAwake(true);
}

bool PhysicsBody::isResting() const { return body_ ? !body_->IsAwake() : !awake_; }

void PhysicsBody::setResting(bool resting) {
  awake_ = !resting;
  if (body_) body_->SetAwake(!resting);
}

void PhysicsBody::setEnabled(bool on) {
  enabled_ = on;
  if (body_) body_->SetEnabled(on);
}

void PhysicsBody::setLinearDamping(float damping) {
  linearDamping_ = damping;
  if (body_) body_->SetLinearDamping(damping);
}

void PhysicsBody::setAngularDamping(float damping) {
  angularDamping_ = damping;
  if (body_) body_->SetAngularDamping(damping);
}

uint32_t PhysicsBody::categoryBitmask() const {
  return shapes_.empty() ? PhysicsShape::kAllBits : shapes_[0]->shape.categoryBitmask;
}

uint32_t PhysicsBody::collisionBitmask() const {
  return shapes_.empty() ? PhysicsShape::kAllBits : shapes_[0]->shape.collisionBitmask;
}

uint32_t PhysicsBody::contactTestBitmask() const { return shapes_.empty() ? 0 : shapes_[0]->shape.contactTestBitmask; }

void PhysicsBody::setCategoryBitmask(uint32_t bits) {
  // Reaches only the shapes present now; one added later keeps the mask it came with.
  for (auto& s : shapes_) s->shape.categoryBitmask = bits;
  refilter();
}

void PhysicsBody::setCollisionBitmask(uint32_t bits) {
  for (auto& s : shapes_) s->shape.collisionBitmask = bits;
  refilter();
}

void PhysicsBody::setContactTestBitmask(uint32_t bits) {
  for (auto& s : shapes_) s->shape.contactTestBitmask = bits;
}

// Existing contacts are looked at again under the new masks at the next step.
void PhysicsBody::refilter() {
  for (auto& s : shapes_)
    for (auto* f : s->fixtures) f->Refilter();
}

Vec2 PhysicsBody::scenePosition() const {
  if (body_) return world_->impl_->toPoints(body_->GetPosition());
  return node() ? frameOfNode().position : Vec2(0, 0);
}

// Keeping body and node together -----------------------------------------------------------------------------------

void PhysicsBody::pullFromNode() {
  Node* n = node();
  if (!body_ || !n) return;
  Frame f;
  // Only the ancestors' matrix is built for the comparison; the full frame is worked out once a
  // move is certain.
  for (Node* p = n->parent(); p && p->parent(); p = p->parent()) f.parent = p->localTransform() * f.parent;
  bool moved = !synced_ || n->position() != syncedPosition_ || n->rotation() != syncedRotation_ ||
               Vec2(n->scaleX(), n->scaleY()) != syncedScale_ || f.parent != syncedParent_;
  if (!moved) return;
  f = frameOfNode();
  // Solver shapes cannot be rescaled in place, so a new scale means new fixtures, and with them
  // the mass is worked out anew.
  if (f.scale != builtScale_) {
    destroyFixtures();
    buildFixtures(f.scale);
    applyMass();
  }
  // Sets place and angle only; the velocity stays.
  body_->SetTransform(world_->impl_->toMetres(f.position), f.angle);
  // What rests on a moved body has to notice that it went.
  if (type_ != BodyType::Static) body_->SetAwake(true);
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  synced_ = true;
  syncedPosition_ = n->position();
  syncedRotation_ = n->rotation();
  syncedScale_ = {n->scaleX(), n->scaleY()};
  syncedParent_ = f.parent;
  syncedParentInverse_ = glm::inverse(f.parent);
  syncedParentAngle_ = f.parentAngle;
  // Read back from the solver, so that pushToNode takes this placement for known and does not
  // write it to the node.
  lastBodyPosition_ = {body_->GetPosition().x, body_->GetPosition().y};
  lastBodyAngle_ = body_->GetAngle();
}

void PhysicsBody::applyLimits() {
  if (!body_ || type_ != BodyType::Dynamic) return;
  // The infinite default, NaN and negative values mean no limit; 0 holds the body still.
  if (std::isfinite(velocityLimit_) && velocityLimit_ >= 0) {
    b2Vec2 v = body_->GetLinearVelocity();
    float limit = velocityLimit_ / world_->pointsPerMetre();
    // Shortens the vector but keeps its direction: (3,4) m/s under a limit of 2.5 becomes (1.5,2).
    // The length is above a limit of at least 0, so it is never a divisor of zero.
    if (v.Length() > limit) body_->SetLinearVelocity((limit / v.Length()) * v);
  }
  if (std::isfinite(angularVelocityLimit_) && angularVelocityLimit_ >= 0) {
    float limit = glm::radians(angularVelocityLimit_);
    body_->SetAngularVelocity(std::clamp(body_->GetAngularVelocity(), -limit, limit));
  }
}

void PhysicsBody::pushToNode() {
  Node* n = node();
  if (!body_ || !n || type_ == BodyType::Static) return;
  b2Vec2 p = body_->GetPosition();
  float a = body_->GetAngle();
  // A body the solver left alone does not touch its node, which keeps its exact values.
  if (p.x == lastBodyPosition_.x && p.y == lastBodyPosition_.y && a == lastBodyAngle_) return;
  Vec2 scene = world_->impl_->toPoints(p);
  // Uses the inverse saved when the body was last synced, which takes the scene position back into
  // the parent's space.
  n->setPosition(Vec2(syncedParentInverse_ * glm::vec4(scene, 0, 1)));
  // Undoes the angle formula of frameOfNode. An unturned body leaves the node's rotation as it
  // was, free of rounding from the trip through radians.
  if (a != lastBodyAngle_) n->setRotation(glm::degrees(syncedParentAngle_ - a));
  // Taken from the node rather than from the numbers just computed, because the next pullFromNode
  // compares exactly and would otherwise take this write for a move by the game.
  syncedPosition_ = n->position();
  syncedRotation_ = n->rotation();
  lastBodyPosition_ = {p.x, p.y};
  lastBodyAngle_ = a;
}

}  // namespace engine
