#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "scene/Node.h"
#include "skeleton/AnimatedSkeleton.h"

namespace engine {

// A skeleton on stage: posed by its tracks every frame and drawn from the images of its atlas.
// The node's origin is the skeleton's origin; its content size is zero, so boxes come from the pose.
class SkeletonNode : public Node {
 public:
  // The skeleton's JSON and its atlas (a property list of frames); scale multiplies every length.
  // nullptr, with one missing line, when either cannot be read.
  static Ptr<SkeletonNode> create(const std::string& json, const std::string& atlas, float scale = 1);
  // Lets go of the skeleton data that no node uses any more (read again from its file when next asked for): a scene
  // change calls it, so that the data of scenes left behind does not pile up.
  static void releaseUnusedData();

  Ptr<TrackEntry> setAnimation(int track, const std::string& name, bool loop);
  Ptr<TrackEntry> addAnimation(int track, const std::string& name, bool loop, float delay);
  void clearTrack(int track) { animated_->state().clearTrack(track); }
  void clearTracks() { animated_->state().clearTracks(); }
  Ptr<TrackEntry> current(int track) const { return animated_->state().current(track); }
  float duration(const std::string& name) const { return animated_->state().duration(name); }
  bool hasAnimation(const std::string& name) const;

  void setSkin(const std::string& name);
  const std::string& skin() const { return animated_->skeleton().skinName(); }
  void setToSetupPose();
  void setTimeScale(float scale) { animated_->setTimeScale(scale); }
  float timeScale() const { return animated_->timeScale(); }

  void setStartListener(TrackEntry::Listener l) { animated_->state().setStartListener(std::move(l)); }
  void setCompleteListener(TrackEntry::Listener l) { animated_->state().setCompleteListener(std::move(l)); }
  void setEndListener(TrackEntry::Listener l) { animated_->state().setEndListener(std::move(l)); }

  // A bone by name (nullptr and a missing line when there is none); positions are in the node's space.
  Bone* findBone(const std::string& name) const;
  Vec2 bonePosition(const std::string& name) const;
  // The pose's box in the node's space.
  Rect poseBox() const;

  Skeleton& skeleton() { return animated_->skeleton(); }
  AnimationState& state() { return animated_->state(); }

  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& renderer, const Mat4& world) override;
  std::string describe() const override;

 private:
  SkeletonNode(Ptr<SkeletonData> data, std::shared_ptr<SpriteFrameCache> atlas);
  std::unique_ptr<AnimatedSkeleton> animated_;
  std::shared_ptr<SpriteFrameCache> atlas_;
};

}  // namespace engine
