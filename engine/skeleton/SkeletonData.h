#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Ref.h"
#include "skeleton/Animation.h"

namespace engine {

struct BoneData {
  std::string name;
  int parent = -1;  // index of the parent bone, -1 for a root; parents always come before their children
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

enum class BlendMode { Normal, Additive };

struct SlotData {
  std::string name;
  int bone = 0;
  glm::vec4 color{1, 1, 1, 1};
  std::string attachment;  // shown in the set-up pose; empty for none
  BlendMode blend = BlendMode::Normal;
  float reveal = 1;  // how much of a ribbon shows in the set-up pose, 0..1
};

// An image placed on a bone, or a ribbon drawn along a path in the bone's space.
struct Attachment {
  enum class Type { Region, Ribbon };
  Type type = Type::Region;
  std::string name;
  std::string image;
  glm::vec4 color{1, 1, 1, 1};

  // Region: the image's four corners in bone space, bottom-left first, counter-clockwise.
  glm::vec2 corners[4]{};

  // Ribbon: the path sampled into a polyline, with the arc length up to each point.
  std::vector<glm::vec2> points;
  std::vector<float> lengths;
  float width = 0;

  float length() const { return lengths.empty() ? 0.f : lengths.back(); }
};

// Attachments by slot and name. The default skin backs up every other skin.
struct Skin {
  std::string name;
  std::vector<std::map<std::string, Attachment, std::less<>>> slots;  // indexed by slot

  const Attachment* find(int slot, std::string_view name) const;
};

// Everything loaded from one skeleton file; shared by all skeletons made from it.
class SkeletonData : public Ref {
 public:
  // An empty skeleton: no bones, no slots, an empty default skin.
  SkeletonData();

  // Loads a skeleton file through Files. A missing, truncated or malformed file logs one line naming it and gives
  // nullptr. `scale` multiplies every length (positions, sizes, paths, translations).
  static Ptr<SkeletonData> load(const std::string& file, float scale = 1);
  // The same from text already in memory; `name` is what the log line names.
  static Ptr<SkeletonData> parse(std::string_view text, const std::string& name, float scale = 1);

  const std::string& name() const { return name_; }
  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const Skin& defaultSkin() const { return skins_.at("default"); }

  int findBone(std::string_view name) const;  // index or -1
  int findSlot(std::string_view name) const;  // index or -1
  const Skin* findSkin(std::string_view name) const;
  const Animation* findAnimation(std::string_view name) const;
  const std::map<std::string, Animation, std::less<>>& animations() const { return animations_; }

  // The length of an animation in seconds; 0 and a log line when there is none of that name.
  float duration(std::string_view animation) const;

 private:
  friend class SkeletonReader;

  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::map<std::string, Skin, std::less<>> skins_;
  std::map<std::string, Animation, std::less<>> animations_;
};

}  // namespace engine
