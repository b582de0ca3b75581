#pragma once

#include <string>

#include "core/Ref.h"
#include "scene/Types.h"
#include "skeletonnode/SkeletonNode.h"

// A chicken of the farm, from the unhatched egg (level 0) to level 10, rooster (odd sex) or hen (even sex). The
// object is a holder: the farm scene shows its skeleton, whose tag is the chicken ID. Every look comes from the
// shared chicken tables by level; every size is multiplied by Lib::scale_for_chicken.
class Chicken : public engine::Ref {
 public:
  // Nothing when the chicken's skeleton cannot be loaded.
  static engine::Ptr<Chicken> createChicken(int sex, int id, int level, int eggs, int hungry);

  // Start the looping look of the level on track 0: hungry when hungry, else idle.
  void timeOutAnimationChickenRooster();
  void timeOutAnimationChickenHen();

  bool isRooster() const { return sex % 2 != 0; }
  int id() const { return skeleton->tag(); }
  const std::string& skin(int at) const;
  const std::string& idleAnimation(int at) const;
  const std::string& hungryAnimation(int at) const;
  const std::string& eatingAnimation(int at) const;
  const std::string& runAnimation(int at) const;
  const std::string& happyAnimation(int at) const;
  // The level's size factor from the table (1 at level 0), not yet times the chicken scale.
  float tableScale(int at) const;
  // The size the chicken shows at its level: table x Lib::scale_for_chicken (the plain chicken scale for an egg).
  float displayScale() const;
  // Plays the looping look that fits the hunger flag, from the set-up pose, and records which one shows.
  void showRestingLook();
  // Loads the skeleton of its sex at its level: skin, scale and tag; no animation yet.
  static engine::Ptr<engine::SkeletonNode> loadSkeleton(int sex, int level);
  // The skeleton's box in its parent's space, from its pose.
  engine::Rect box() const;

  int sex = 0;
  int level = 0;
  int eaten = 0;
  int eggs = 0;
  int hungry = 0;
  bool hungryShown = false;
  bool max = false;
  engine::Ptr<engine::SkeletonNode> skeleton;
};

// An egg a hen laid, lying on the ground; its skeleton's tag is the mother's chicken ID and its name the egg ID.
class Egg : public engine::Ref {
 public:
  static engine::Ptr<Egg> createEgg(int motherId, int eggId, int belong);

  int id() const;
  int mother() const { return skeleton->tag(); }
  engine::Rect box() const;

  int belong = 1;
  engine::Ptr<engine::SkeletonNode> skeleton;
};

namespace farm {
// A skeleton's box in its parent's space, from its pose.
engine::Rect skeletonBox(const engine::SkeletonNode* skeleton);
}  // namespace farm
