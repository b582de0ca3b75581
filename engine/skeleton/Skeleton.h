#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/Ref.h"
#include "skeleton/SkeletonData.h"

namespace engine {

// A bone of a posed skeleton: its local pose (free to change) and its world transform in the skeleton's space.
class Bone {
 public:
  const BoneData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  int parent() const { return data_->parent; }

  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;

  // World values, as of the last Skeleton::updateWorldTransform().
  glm::vec2 worldPosition() const { return {worldX_, worldY_}; }
  float worldX() const { return worldX_; }
  float worldY() const { return worldY_; }
  float worldRotation() const;  // degrees, counter-clockwise
  glm::vec2 localToWorld(glm::vec2 local) const;

  void setToSetupPose();

 private:
  friend class Skeleton;
  explicit Bone(const BoneData& data) : data_(&data) { setToSetupPose(); }
  void updateWorld(const Bone* parent);

  const BoneData* data_;
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Slot {
 public:
  const SlotData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  int bone() const { return data_->bone; }

  glm::vec4 color{1, 1, 1, 1};
  float reveal = 1;  // 0..1 of a ribbon attachment shown from its start

  const std::string& attachmentName() const { return attachmentName_; }
  const Attachment* attachment() const { return attachment_; }

 private:
  friend class Skeleton;
  explicit Slot(const SlotData& data) : data_(&data) {}

  const SlotData* data_;
  std::string attachmentName_;
  const Attachment* attachment_ = nullptr;
};

struct SkeletonVertex {
  float x, y;  // skeleton space
  float u, v;  // 0..1 over the attachment's image, v = 0 at its top row
};

// What one slot draws: triangles over one image, in one colour and blend mode.
struct SlotDraw {
  std::string_view slot;   // valid while the skeleton's data lives
  std::string_view image;  // likewise
  std::vector<SkeletonVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
  glm::vec4 color{1, 1, 1, 1};
  BlendMode blend = BlendMode::Normal;
};

struct SkeletonBounds {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner in skeleton space
};

// One posed instance of a skeleton. Bone and slot pointers stay valid as long as the skeleton.
class Skeleton {
 public:
  explicit Skeleton(Ptr<SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const Ptr<SkeletonData>& dataPtr() const { return data_; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slot indices, back to front.
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  // Null and a log line when there is none of that name.
  Bone* findBone(std::string_view name);
  Slot* findSlot(std::string_view name);

  // An unknown skin is logged and the current one kept; returns whether the skin is now `name`.
  bool setSkin(std::string_view name);
  const std::string& skinName() const;

  // Shows an attachment of the current skin (or of the default skin) in a slot; an empty name shows none.
  void setAttachment(Slot& slot, std::string_view name);

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();  // colours, attachments, reveals and the draw order

  void updateWorldTransform();

  // What to draw, back to front: each slot with a visible attachment (drawn in the last updated pose).
  std::vector<SlotDraw> drawList() const;
  // The box around everything drawList() draws; empty (all zero) when nothing shows.
  SkeletonBounds boundingBox() const;

 private:
  bool drawSlot(const Slot& slot, SlotDraw& out) const;

  Ptr<SkeletonData> data_;
  const Skin* skin_ = nullptr;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
};

}  // namespace engine
