/*
 * Steps an animation state and poses its skeleton from it, treating negative time as zero.
 */
#include "skeleton/AnimatedSkeleton.h"

namespace engine {

// skeleton_ must stay declared before state_, which is built from its data.
AnimatedSkeleton::AnimatedSkeleton(Ptr<SkeletonData> data) : skeleton_(data), state_(skeleton_.dataPtr()) {}

void AnimatedSkeleton::setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

void AnimatedSkeleton::update(float dt) {
  state_.update(dt > 0 ? dt * timeScale_ : 0);
  state_.apply(skeleton_);
  skeleton_.updateWorldTransform();
}

}  // namespace engine
