#pragma once

#include <string>
#include <vector>

#include "actions/FiniteTimeAction.h"
#include "render/SpriteFrame.h"

namespace engine {

// Frames shown one after another, each for the same time, a number of loops.
class FrameAnimation : public Ref {
 public:
  static Ptr<FrameAnimation> create(std::vector<Ptr<SpriteFrame>> frames, float delayPerFrame, unsigned loops = 1);
  // Frames by name from the frame cache; missing names are logged and left out.
  static Ptr<FrameAnimation> createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame,
                                                  unsigned loops = 1);

  void addSpriteFrame(Ptr<SpriteFrame> frame);
  // The whole image of a file as one more frame; a missing file is logged and left out.
  void addSpriteFrameWithFile(const std::string& file);
  const std::vector<Ptr<SpriteFrame>>& frames() const { return frames_; }
  float delayPerFrame() const { return delay_; }
  void setDelayPerFrame(float d) { delay_ = d; }
  unsigned loops() const { return loops_; }
  void setLoops(unsigned n) { loops_ = n; }
  // Whether the sprite shows its former picture again when the animation ends.
  void setRestoreOriginalFrame(bool on) { restore_ = on; }
  bool restoresOriginalFrame() const { return restore_; }
  float duration() const { return float(frames_.size()) * delay_ * float(loops_); }

 private:
  std::vector<Ptr<SpriteFrame>> frames_;
  float delay_ = 0.1f;
  unsigned loops_ = 1;
  bool restore_ = false;
};

// Plays an animation on a sprite.
class Animate : public ActionInterval {
 public:
  explicit Animate(Ptr<FrameAnimation> animation);
  FrameAnimation* animation() const { return animation_.get(); }
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  Ptr<FrameAnimation> animation_;
  Ptr<SpriteFrame> original_;
  int shown_ = -1;
};

inline Ptr<Animate> animate(Ptr<FrameAnimation> animation) { return make<Animate>(std::move(animation)); }

}  // namespace engine
