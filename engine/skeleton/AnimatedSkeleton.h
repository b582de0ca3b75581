#pragma once

#include <string>

#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

namespace engine {

// A skeleton with its animation state and its own time scale: what a scene node that draws a skeleton holds.
class AnimatedSkeleton {
 public:
  explicit AnimatedSkeleton(Ptr<SkeletonData> data);

  Skeleton& skeleton() { return skeleton_; }
  const Skeleton& skeleton() const { return skeleton_; }
  AnimationState& state() { return state_; }
  const AnimationState& state() const { return state_; }

  // Multiplies the state's own time scale; negative counts as 0.
  void setTimeScale(float scale);
  float timeScale() const { return timeScale_; }

  // Advances the tracks by dt times the time scale, then poses the skeleton and updates its world transform.
  // update(0) only poses.
  void update(float dt);

 private:
  Skeleton skeleton_;
  AnimationState state_;
  float timeScale_ = 1;
};

}  // namespace engine
