/*
 * Puts an animated skeleton on stage: create pairs skeleton data with an atlas, update moves the
 * pose on, and draw turns the posed slots into tinted triangles. Both inputs are shared between
 * nodes through caches with different lifetimes: skeleton data is held until it is released, an
 * atlas just while some node holds it. Replacing the animation or the skin steps the skeleton by
 * zero seconds, so the change does not wait for the next frame.
 */
#include "skeletonnode/SkeletonNode.h"

#include <fmt/core.h>

#include "core/Log.h"
#include "render/GraphicsContext.h"

namespace engine {

namespace {

using DataCache = std::map<std::pair<std::string, float>, Ptr<SkeletonData>>;

// Kept until the graphics context goes, like the textures, so that a later game in the process reads its files.
DataCache& dataCache() {
  static DataCache cache;
  // Initialising this static registers the clearing once, on the first call; the comma operator is
  // there to give it a value.
  static const bool cleared = (GraphicsContext::clearWithContext([] { dataCache().clear(); }), true);
  (void)cleared;
  return cache;
}

// Skeleton data and atlases are shared by every node made from the same files.
Ptr<SkeletonData> loadData(const std::string& json, float scale) {
  // The scale is part of the key because loading multiplies it into the lengths: one file at 1 and
  // at 0.5 makes two entries. A failed load leaves a null entry, which the next call tries again.
  auto& entry = dataCache()[{json, scale}];
  if (!entry) entry = SkeletonData::load(json, scale);
  return entry;
}

}  // namespace

void SkeletonNode::releaseUnusedData() {
  auto& cache = dataCache();
  // A count of 1 means the cache holds the last reference. Null entries from failed loads go too.
  for (auto it = cache.begin(); it != cache.end();)
    it = !it->second || it->second->referenceCount() == 1 ? cache.erase(it) : std::next(it);
}

namespace {

// Weak pointers let an atlas go with its last node. A file that yields no frames counts as a
// failure and is read again on the next call.
std::shared_ptr<SpriteFrameCache> loadAtlas(const std::string& atlas) {
  static std::map<std::string, std::weak_ptr<SpriteFrameCache>> cache;
  if (auto existing = cache[atlas].lock()) return existing;
  auto frames = std::make_shared<SpriteFrameCache>();
  if (frames->addSpriteFrames(atlas) == 0) return nullptr;
  cache[atlas] = frames;
  return frames;
}

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

Ptr<SkeletonNode> SkeletonNode::create(const std::string& json, const std::string& atlas, float scale) {
  auto data = loadData(json, scale);
  if (!data) return nullptr;
  auto frames = loadAtlas(atlas);
  if (!frames) return nullptr;
  Ptr<SkeletonNode> node(new SkeletonNode(data, frames));
  node->setSource(json);
  return node;
}

SkeletonNode::SkeletonNode(Ptr<SkeletonData> data, std::shared_ptr<SpriteFrameCache> atlas)
    : animated_(std::make_unique<AnimatedSkeleton>(std::move(data))), atlas_(std::move(atlas)) {
  animated_->update(0);
}

void SkeletonNode::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void SkeletonNode::update(float dt) { animated_->update(dt); }

Ptr<TrackEntry> SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  auto entry = animated_->state().setAnimation(track, name, loop);
  animated_->update(0);
  return entry;
}

Ptr<TrackEntry> SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  return animated_->state().addAnimation(track, name, loop, delay);
}

bool SkeletonNode::hasAnimation(const std::string& name) const {
  return animated_->skeleton().data().findAnimation(name) != nullptr;
}

void SkeletonNode::setSkin(const std::string& name) {
  animated_->skeleton().setSkin(name);
  animated_->update(0);
}

// A track that is still playing poses the skeleton again at the next update, so clear the tracks
// first if the set-up pose is to stay.
void SkeletonNode::setToSetupPose() {
  animated_->skeleton().setToSetupPose();
  animated_->skeleton().updateWorldTransform();
}

Bone* SkeletonNode::findBone(const std::string& name) const { return animated_->skeleton().findBone(name); }

// A missing bone gives (0, 0), the same as a bone at the origin; findBone tells the two apart.
Vec2 SkeletonNode::bonePosition(const std::string& name) const {
  auto* bone = findBone(name);
  return bone ? Vec2(bone->worldX(), bone->worldY()) : Vec2(0, 0);
}

Rect SkeletonNode::poseBox() const {
  auto b = animated_->skeleton().boundingBox();
  return {{b.x, b.y}, {b.width, b.height}};
}

void SkeletonNode::draw(Renderer& renderer, const Mat4& world) {
  Color4F tint(displayedColor(), displayedOpacity());
  std::vector<Vertex> vertices;
  for (const auto& slot : animated_->skeleton().drawList()) {
    auto* frame = atlas_->find(std::string(slot.image));
    if (!frame) continue;
    // Slot and node colours multiply per channel: alpha 0.5 on both gives 0.25.
    Color4F c{slot.color.r * tint.r, slot.color.g * tint.g, slot.color.b * tint.b, slot.color.a * tint.a};
    Color4B color = premultiplied(c);
    vertices.clear();
    for (const auto& v : slot.vertices) {
      Vec3 p(world * glm::vec4(v.x, v.y, 0, 1));
      vertices.push_back({p, color, frame->uv(v.u, v.v)});
    }
    // The colour already carries its alpha, so additive slots need no alpha factor here: a fully
    // transparent one adds nothing.
    BlendFunc blend = slot.blend == BlendMode::Additive ? BlendFunc{blend::One, blend::One} : BlendFunc{};
    renderer.drawTriangles(frame->texture(), blend, vertices.data(), vertices.size(), slot.indices.data(),
                           slot.indices.size());
  }
}

// Gives members without the enclosing braces, such as "skin": "a", "animations": ["walk",
// "blink"], for the caller to place inside an object.
std::string SkeletonNode::describe() const {
  std::string names;
  const auto& state = animated_->state();
  for (const auto& entry : state.currentEntries())
    if (entry->isPlaying()) names += (names.empty() ? "" : ", ") + jsonString(entry->animationName());
  return fmt::format("\"skin\": {}, \"animations\": [{}]", jsonString(skin()), names);
}

}  // namespace engine
