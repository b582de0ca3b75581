/*
 * Holds one posed instance of shared skeleton data and turns it into triangles. Callers change the
 * local pose of bones and slots, updateWorldTransform() turns the bones into world matrices, and
 * drawList() carries attachment corners and ribbon points through them; without that middle step
 * drawing uses the previous bone pose. Slots keep an attachment name beside the resolved pointer,
 * so a change of skin can look the name up again.
 */
#include "skeleton/Skeleton.h"

#include <fmt/core.h>

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <numeric>

#include "core/Log.h"

namespace engine {

namespace {
constexpr float radians = 3.14159265358979f / 180;
}

float Bone::worldRotation() const { return std::atan2(c_, a_) / radians; }

glm::vec2 Bone::localToWorld(glm::vec2 p) const {
  return {a_ * p.x + b_ * p.y + worldX_, c_ * p.x + d_ * p.y + worldY_};
}

void Bone::setToSetupPose() {
  x = data_->x;
  y = data_->y;
  rotation = data_->rotation;
  scaleX = data_->scaleX;
  scaleY = data_->scaleY;
  shearX = data_->shearX;
  shearY = data_->shearY;
}

// Columns (a, c) and (b, d) are the bone's x and y axes, and shear turns each axis on its own.
// Rotation 90 with unit scale gives (0, 1) and (-1, 0). Under a parent, the local matrix is
// multiplied by the parent's, which must already be up to date.
void Bone::updateWorld(const Bone* parent) {
  float rx = (rotation + shearX) * radians, ry = (rotation + 90 + shearY) * radians;
  float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
  float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
  if (!parent) {
    a_ = la, b_ = lb, c_ = lc, d_ = ld, worldX_ = x, worldY_ = y;
    return;
  }
  const Bone& p = *parent;
  a_ = p.a_ * la + p.b_ * lc;
  b_ = p.a_ * lb + p.b_ * ld;
  c_ = p.c_ * la + p.d_ * lc;
  d_ = p.c_ * lb + p.d_ * ld;
  worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
  worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
}

// Bones and slots point into the data, which data_ keeps alive. The skin must be chosen before the
// slots are set up, because setAttachment() looks names up in it.
Skeleton::Skeleton(Ptr<SkeletonData> data) : data_(data ? std::move(data) : make<SkeletonData>()) {
  bones_.reserve(data_->bones().size());
  for (const auto& bone : data_->bones()) bones_.push_back(Bone(bone));
  slots_.reserve(data_->slots().size());
  for (const auto& slot : data_->slots()) slots_.push_back(Slot(slot));
  skin_ = &data_->defaultSkin();
  setSlotsToSetupPose();
  updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
  int i = data_->findBone(name);
  if (i >= 0) return &bones_[i];
  log::missing(name, fmt::format("no such bone in {}", data_->name()));
  return nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
  int i = data_->findSlot(name);
  if (i >= 0) return &slots_[i];
  log::missing(name, fmt::format("no such slot in {}", data_->name()));
  return nullptr;
}

bool Skeleton::setSkin(std::string_view name) {
  const Skin* skin = data_->findSkin(name);
  if (!skin) {
    log::missing(name, fmt::format("no such skin in {}", data_->name()));
    return false;
  }
  skin_ = skin;
  // The slots keep their attachment names; the new skin decides what those names show.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    // setAttachment() would return early on the unchanged name, so the pointer is resolved here
    // directly.
    slot.attachment_ = nullptr;
    if (slot.attachmentName_.empty()) continue;
    slot.attachment_ = skin_->find(int(i), slot.attachmentName_);
    // A name found in neither skin leaves null, and the slot draws nothing.
    if (!slot.attachment_) slot.attachment_ = data_->defaultSkin().find(int(i), slot.attachmentName_);
  }
  return true;
}

const std::string& Skeleton::skinName() const { return skin_->name; }

void Skeleton::setAttachment(Slot& slot, std::string_view name) {
  if (&slot < slots_.data() || &slot >= slots_.data() + slots_.size()) return;  // a slot of another skeleton
  if (name == slot.attachmentName_) return;  // already resolved against the current skin
  slot.attachmentName_ = name;
  slot.attachment_ = nullptr;
  if (name.empty()) return;
  int index = int(&slot - slots_.data());
  slot.attachment_ = skin_->find(index, name);
  if (!slot.attachment_) slot.attachment_ = data_->defaultSkin().find(index, name);
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (auto& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  for (auto& slot : slots_) {
    slot.color = slot.data().color;
    slot.reveal = slot.data().reveal;
    setAttachment(slot, slot.data().attachment);
  }
  drawOrder_.resize(slots_.size());
  // The default order is the slots' order in the data, with the first at the back.
  std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
}

void Skeleton::updateWorldTransform() {
  // Parents come before their children, so one pass in order is enough.
  for (auto& bone : bones_) bone.updateWorld(bone.parent() >= 0 ? &bones_[bone.parent()] : nullptr);
}

namespace {

void drawRegion(const Attachment& region, const Bone& bone, SlotDraw& out) {
  // Matches the corner order of readRegion(): lower left, lower right, upper right, upper left,
  // with v = 0 at the top.
  static const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    glm::vec2 p = bone.localToWorld(region.corners[i]);
    out.vertices.push_back({p.x, p.y, uvs[i].x, uvs[i].y});
  }
  out.indices = {0, 1, 2, 2, 3, 0};
}

// A quarter turn to the left: (1, 0) gives (0, 1). A direction of no length gives straight up
// instead of a division by zero.
glm::vec2 normalOf(glm::vec2 direction) {
  float length = glm::length(direction);
  if (length <= 0) return {0, 1};
  return glm::vec2(-direction.y, direction.x) / length;
}

// Two vertices across the ribbon at a point of its path: v = 0 on the left of the direction of travel.
void addRibbonPoint(const Attachment& ribbon, const Bone& bone, glm::vec2 point, glm::vec2 direction, float length,
                    SlotDraw& out) {
  glm::vec2 side = normalOf(direction) * (ribbon.width / 2);
  float u = length / ribbon.length();
  glm::vec2 left = bone.localToWorld(point + side), right = bone.localToWorld(point - side);
  out.vertices.push_back({left.x, left.y, u, 0});
  out.vertices.push_back({right.x, right.y, u, 1});
}

// The ribbon from its start up to `reveal` of its length, as a strip of quads: two triangles per path segment.
void drawRibbon(const Attachment& ribbon, const Bone& bone, float reveal, SlotDraw& out) {
  // With lengths 0, 10, 20 and reveal 0.75, shown is 15: the loop adds points 0 and 1, the cut
  // lands halfway along the last segment, and three vertex pairs make two quads.
  const auto& points = ribbon.points;
  const auto& lengths = ribbon.lengths;
  float shown = reveal * ribbon.length();
  if (points.size() < 2 || shown <= 0) return;
  size_t last = points.size() - 1;
  size_t i = 0;
  for (; i <= last && lengths[i] < shown; ++i) {
    // Inner points take the direction between their neighbours, which tilts the edge shared by two
    // quads to suit both segments; the ends use their single segment.
    glm::vec2 direction = points[std::min(i + 1, last)] - points[i > 0 ? i - 1 : 0];
    addRibbonPoint(ribbon, bone, points[i], direction, lengths[i], out);
  }
  // The cut end lies on the segment that starts at the last point added.
  size_t from = i - 1, to = std::min(i, last);
  // lengths[0] is 0 and shown is above it, so i is at least 1 here. With shown past the full
  // length, both indices are the last point, span is 0 and f becomes 1.
  float span = lengths[to] - lengths[from];
  float f = span > 0 ? (shown - lengths[from]) / span : 1;
  glm::vec2 end = glm::mix(points[from], points[to], std::min(f, 1.f));
  addRibbonPoint(ribbon, bone, end, points[to] - points[from], std::min(shown, lengths[to]), out);
  // Counts on `out` starting empty, as drawList() passes it. The reader's limit on ribbon points
  // keeps the indices within 16 bits.
  auto segments = uint16_t(out.vertices.size() / 2 - 1);
  for (uint16_t s = 0; s < segments; ++s) {
    uint16_t a = uint16_t(2 * s);
    out.indices.insert(out.indices.end(),
                       {a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 2), uint16_t(a + 1), uint16_t(a + 3)});
  }
}

}  // namespace

bool Skeleton::drawSlot(const Slot& slot, SlotDraw& out) const {
  const Attachment* attachment = slot.attachment();
  if (!attachment) return false;
  out.color = slot.color * attachment->color;
  // Fully transparent slots are left out here; a ribbon with nothing revealed is left out by the
  // final test on indices.
  if (out.color.a <= 0) return false;
  out.slot = slot.name();
  out.image = attachment->image;
  out.blend = slot.data().blend;
  const Bone& bone = bones_[slot.bone()];
  if (attachment->type == Attachment::Type::Region)
    drawRegion(*attachment, bone, out);
  else
    drawRibbon(*attachment, bone, slot.reveal, out);
  return !out.indices.empty();
}

std::vector<SlotDraw> Skeleton::drawList() const {
  std::vector<SlotDraw> list;
  for (int index : drawOrder_) {
    SlotDraw draw;
    if (drawSlot(slots_[index], draw)) list.push_back(std::move(draw));
  }
  return list;
}

SkeletonBounds Skeleton::boundingBox() const {
  constexpr float huge = std::numeric_limits<float>::max();
  // Starts inverted so that the first vertex sets both corners; still inverted afterwards means
  // nothing was drawn.
  glm::vec2 low{huge, huge}, high{-huge, -huge};
  for (const auto& draw : drawList())
    for (const auto& v : draw.vertices) {
      low = glm::min(low, glm::vec2(v.x, v.y));
      high = glm::max(high, glm::vec2(v.x, v.y));
    }
  if (low.x > high.x) return {};
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace engine
