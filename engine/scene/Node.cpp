/*
 * Keeps the node tree and what follows a node through it: placement, tint, stage life, timers and
 * drawing. A parent holds its children through Ptr while parent_ is a plain back pointer, so
 * insertChild and detachChild change both sides together. Entering and leaving the stage spread
 * down from the parent, and running_ decides whether an added child enters at once and whether new
 * schedules wait paused. Geometry setters mark the transform stale, and localTransform rebuilds it
 * when next asked; child order works the same way through sortChildren. Colour and opacity are
 * instead pushed down the subtree immediately.
 */
#include "scene/Node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "scene/Director.h"

namespace engine {

namespace {
// One counter serves all parents. It rises on each insertion and each real z change, and breaks
// ties between siblings of equal z.
uint32_t nextArrival = 0;
Director& director() { return Director::instance(); }
}  // namespace

Ptr<Node> Node::create() { return make<Node>(); }

Node::Node() {
  static uint64_t next = 0;
  // Pre-increment makes the first serial 1, so 0 never belongs to a node until the counter wraps.
  serial_ = ++next;
}

Node::~Node() {
  // Actions, schedules and listeners end with their node.
  director().actions().removeAll(this);
  director().scheduler().unscheduleAll(this);
  director().events().removeListenersFor(this);
  // A child that someone else still holds outlives this node, so its back pointer must not keep
  // pointing here.
  for (auto& child : children_) child->parent_ = nullptr;
}

// Tree ------------------------------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
  if (child) addChild(child, child->localZ_);
}

void Node::addChild(Node* child, int localZ, int tag) {
  if (!child) return;
  child->tag_ = tag;
  addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  addChild(child, localZ);
}

// The other overloads end in this virtual one, so an override sees their calls too. A null child,
// the node itself or a child that already has a parent is silently ignored; moving a node
// therefore takes a removal first.
void Node::addChild(Node* child, int localZ) {
  if (!child || child == this || child->parent_) return;
  insertChild(child, localZ);
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
  // White and 255 are the neutral factors: they leave the child's own colour and opacity unchanged
  // when this node does not cascade.
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
}

void Node::insertChild(Node* child, int localZ) {
  children_.emplace_back(child);
  child->parent_ = this;
  child->localZ_ = localZ;
  child->orderOfArrival_ = ++nextArrival;
  child->transformDirty_ = true;
  childrenSorted_ = false;
}

// Runs the exit hooks and cleanup while parent_ is still set, so they can still reach the parent
// and the scene. The index must be valid on entry.
void Node::detachChild(size_t index, bool cleanup) {
  Ptr<Node> child = children_[index];  // keeps it alive through its exit hooks
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  // The hooks may have added or removed siblings, or this child itself, so the index is no longer
  // reliable and the child is looked up again.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return detachChild(i, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (auto* c = childByTag(tag)) removeChild(c, cleanup);
}

// Works from a copy because each removal shrinks children_. Going through the virtual removeChild
// respects overrides, and a child that a hook has already removed is simply not found.
void Node::removeAllChildren(bool cleanup) {
  auto doomed = children_;
  for (auto& c : doomed) removeChild(c.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::childByTag(int tag) const {
  for (auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

Node* Node::childByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // The topmost ancestor counts only if it is a Scene, so a detached subtree gives nullptr, while
  // a scene asked about itself gives itself.
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// A changed z also takes a new arrival number, which puts the node after siblings already at that
// z. With A and B at z 0 and arrivals 1 and 2, moving A to 1 and back to 0 gives it arrival 4, so
// it now draws after B. Setting the same z again changes nothing.
void Node::setLocalZ(int z) {
  if (z == localZ_) return;
  localZ_ = z;
  if (parent_) {
    orderOfArrival_ = ++nextArrival;
    parent_->childrenSorted_ = false;
  }
}

void Node::sortChildren() {
  if (childrenSorted_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
    return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenSorted_ = true;
}

// Geometry --------------------------------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
  position_ = p;
  transformDirty_ = true;
}

void Node::setNormalizedPosition(Vec2 f) {
  // The fraction is resolved once, against the size at this moment; a later resize of the parent
  // does not move the node. In a 200 by 100 parent, (0.5, 0.5) becomes (100, 50).
  Size s = parent_ ? parent_->contentSize_ : director().visibleSize();
  setPosition({f.x * s.width, f.y * s.height});
}

void Node::setPositionZ(float z) {
  positionZ_ = z;
  transformDirty_ = true;
}

void Node::setAnchor(Vec2 a) {
  anchor_ = a;
  transformDirty_ = true;
}

void Node::setContentSize(Size s) {
  contentSize_ = s;
  transformDirty_ = true;
}

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  transformDirty_ = true;
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

void Node::setRotationY(float degrees) {
  rotationY_ = degrees;
  transformDirty_ = true;
}

// The matrix is built left to right but acts on a point in reverse: anchor shift, scale, Y
// rotation, Z rotation, then translation. For a 100 by 50 node at (200, 100), anchor (0.5, 0.5)
// and scale 2, the corner (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50). A setter
// that changes any input must set transformDirty_, or the old matrix stays in use.
const Mat4& Node::localTransform() const {
  if (transformDirty_) {
    Mat4 m = glm::translate(Mat4(1.f), Vec3(position_, positionZ_));
    // GLM turns counterclockwise for positive angles with y up, so the sign is flipped to make
    // positive degrees clockwise.
    if (rotation_ != 0) m = glm::rotate(m, glm::radians(-rotation_), Vec3(0, 0, 1));
    if (rotationY_ != 0) m = glm::rotate(m, glm::radians(rotationY_), Vec3(0, 1, 0));
    m = glm::scale(m, Vec3(scaleX_, scaleY_, 1));
    m = glm::translate(m, Vec3(-anchorInPoints(), 0));
    localTransform_ = m;
    transformDirty_ = false;
  }
  return localTransform_;
}

Mat4 Node::worldTransform() const {
  Mat4 m = localTransform();
  // Each ancestor multiplies from the left, so its transform acts after those below it.
  for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
  Vec3 w = Vec3(worldTransform() * glm::vec4(local, 0, 1));
  float z = w.z;
  if (z == 0) return Vec2(w);
  // Seen through the perspective camera, a point off the screen plane moves toward or away from the centre.
  Size s = director().visibleSize();
  Vec2 centre(s.width / 2, s.height / 2);
  float eye = director().eyeDistance();
  // Similar triangles from the eye give the factor. With the eye at 500 and z at 100 it is 500 /
  // 400 = 1.25, so a point 100 right of the centre appears 125 right of it.
  return centre + (Vec2(w) - centre) * (eye / (eye - z));
}

// Undoes the projection by casting a ray from the eye through the point on the z = 0 plane and
// meeting it with the node's own plane. For an unrotated node at z 0 the ray parameter is 1, so
// the hit is the given point itself.
Vec2 Node::convertToNodeSpace(Vec2 world) const {
  Mat4 m = worldTransform();
  Size s = director().visibleSize();
  Vec3 eye(s.width / 2, s.height / 2, director().eyeDistance());
  Vec3 target(world, 0);
  Vec3 origin(m * glm::vec4(0, 0, 0, 1));
  // Normals transform by the inverse transpose; the plain matrix would tilt them under uneven
  // scale.
  Vec3 normal = glm::normalize(Vec3(glm::transpose(glm::inverse(m)) * glm::vec4(0, 0, 1, 0)));
  Vec3 ray = target - eye;
  float facing = glm::dot(normal, ray);
  Vec3 hit = target;
  // Seen edge-on, the plane is parallel to the ray and the division would blow up, so the point on
  // the screen plane stands in for the hit.
  if (std::abs(facing) > 1e-6f) hit = eye + ray * (glm::dot(normal, origin - eye) / facing);
  return Vec2(glm::inverse(m) * glm::vec4(hit, 1));
}

static Rect boundsOf(const Mat4& m, Size size) {
  // All four corners are needed, since rotation or negative scale can make any of them the extreme
  // one.
  Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
  Vec2 lo(1e30f), hi(-1e30f);
  for (auto c : corners) {
    Vec2 p(m * glm::vec4(c, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, {hi.x - lo.x, hi.y - lo.y}};
}

Rect Node::boundingBox() const { return boundsOf(localTransform(), contentSize_); }

// Projects each corner separately, so unlike boundingBox it takes in every ancestor and the
// perspective.
Rect Node::worldBoundingBox() const {
  Vec2 corners[4] = {
      {0, 0}, {contentSize_.width, 0}, {0, contentSize_.height}, {contentSize_.width, contentSize_.height}};
  Vec2 lo(1e30f), hi(-1e30f);
  for (auto c : corners) {
    Vec2 p = convertToWorldSpace(c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, {hi.x - lo.x, hi.y - lo.y}};
}

// Tests the content rectangle alone, edges included; visibility and children play no part.
bool Node::hitTest(Vec2 world) const {
  Vec2 p = convertToNodeSpace(world);
  return Rect{{0, 0}, contentSize_}.contains(p);
}

// Appearance ------------------------------------------------------------------------------------------------------

bool Node::isVisibleOnScreen() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

void Node::setColor(Color3B c) {
  color_ = c;
  updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white());
}

void Node::setOpacity(uint8_t o) {
  opacity_ = o;
  updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

// Channels multiply as fractions of 255, rounded down: 128 under a parent of 128 gives 16384 / 255
// = 64. The products are computed as int, so they don't overflow a byte. The node's own value must
// be stored before the children read it.
void Node::updateDisplayedColor(Color3B parent) {
  displayedColor_ = {uint8_t(color_.r * parent.r / 255), uint8_t(color_.g * parent.g / 255),
                     uint8_t(color_.b * parent.b / 255)};
  onDisplayedColorChanged();
  for (auto& c : children_) c->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
}

void Node::updateDisplayedOpacity(uint8_t parent) {
  displayedOpacity_ = uint8_t(opacity_ * parent / 255);
  onDisplayedColorChanged();
  for (auto& c : children_) c->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
}

void Node::setCascadeColor(bool on) {
  cascadeColor_ = on;
  // The flag affects what children receive, not this node's own displayed colour, so the refresh
  // starts one level down.
  for (auto& c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::white());
}

void Node::setCascadeOpacity(bool on) {
  cascadeOpacity_ = on;
  for (auto& c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

// Life on stage ---------------------------------------------------------------------------------------------------

void Node::onEnter() {
  // Set before any child or hook runs, so a child added by them enters through addChild; it is not
  // in the copy below and so does not enter twice.
  running_ = true;
  director().scheduler().resume(this);
  auto children = children_;  // a hook may change the tree
  for (auto& c : children)
    if (c->parent_ == this) c->onEnter();
  if (onEnterHook) onEnterHook();
}

void Node::onEnterTransitionDidFinish() {
  auto children = children_;
  for (auto& c : children)
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  auto children = children_;
  for (auto& c : children)
    if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
  running_ = false;
  // Entries are paused, not dropped, so a node that comes back on stage continues its timers where
  // they stopped.
  director().scheduler().pause(this);
  auto children = children_;
  for (auto& c : children)
    if (c->parent_ == this) c->onExit();
  if (onExitHook) onExitHook();
}

// Separate from onExit so that a node removed with cleanup false keeps its actions and schedules
// for a later return.
void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  for (auto& c : children_) c->cleanup();
}

// Actions and schedules -------------------------------------------------------------------------------------------

Action* Node::run(Ptr<Action> action) {
  // Taken before the move empties the Ptr; the caller gets a pointer that owns nothing.
  Action* raw = action.get();
  director().actions().add(std::move(action), this);
  return raw;
}

void Node::stopAllActions() { director().actions().removeAll(this); }
void Node::stopActionByTag(int tag) { director().actions().removeByTag(tag, this); }
Action* Node::actionByTag(int tag) const { return director().actions().byTag(tag, const_cast<Node*>(this)); }
size_t Node::runningActionCount() const { return director().actions().count(const_cast<Node*>(this)); }

void Node::schedule(Callback callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, Scheduler::kForever, 0, key);
}

void Node::schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key) {
  auto& s = director().scheduler();
  s.schedule(this, key, std::move(callback), interval, repeat, delay);
  // The pause covers the owner as a whole, and onEnter lifts it.
  if (!running_) s.pause(this);
}

void Node::unschedule(const std::string& key) { director().scheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return director().scheduler().isScheduled(this, key); }
void Node::unscheduleAll() { director().scheduler().unscheduleAll(this); }

void Node::scheduleUpdate() {
  // The lambda holds a bare this, which the destructor's unscheduleAll keeps from being called
  // later. The fixed key means a second call adds no second entry.
  schedule([this](float dt) { update(dt); }, 0, "update");
}

// Drawing ---------------------------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible) {
  // A hidden node ends the walk here, so its whole subtree goes undrawn.
  if (!visible_ || !parentVisible) return;
  sortChildren();
  Mat4 world = parentTransform * localTransform();
  auto children = children_;  // drawing must not be upset by a tree change
  size_t i = 0;
  // Children with negative z draw behind the node and the rest in front: z values -1, 0 and 2 give
  // -1, the node, 0, 2. The split relies on the sort above.
  for (; i < children.size() && children[i]->localZ_ < 0; ++i) children[i]->visit(renderer, world);
  draw(renderer, world);
  for (; i < children.size(); ++i) children[i]->visit(renderer, world);
}

// Must keep the same order as visit, but it does not check visibility.
void Node::collectInDrawOrder(std::vector<Node*>& out) {
  sortChildren();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->collectInDrawOrder(out);
  out.push_back(this);
  for (; i < children_.size(); ++i) children_[i]->collectInDrawOrder(out);
}

}  // namespace engine
