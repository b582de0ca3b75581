/*
 * Maps the progress of a timed action to a frame index and shows that frame on the target sprite.
 * Starting remembers the sprite's picture, updates change it only when the index changes, and
 * stopping puts the old one back if the animation asks for it.
 */
#include "render/Animate.h"

#include <algorithm>
#include <cmath>

#include "render/Sprite.h"

namespace engine {

Ptr<FrameAnimation> FrameAnimation::create(std::vector<Ptr<SpriteFrame>> frames, float delayPerFrame, unsigned loops) {
  auto a = make<FrameAnimation>();
  for (auto& f : frames) a->addSpriteFrame(std::move(f));
  a->delay_ = std::max(delayPerFrame, 0.f);
  a->loops_ = loops;
  return a;
}

Ptr<FrameAnimation> FrameAnimation::createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame,
                                                         unsigned loops) {
  std::vector<Ptr<SpriteFrame>> frames;
  for (const auto& n : names)
    if (SpriteFrame* f = SpriteFrameCache::instance().get(n)) frames.push_back(f);
  return create(std::move(frames), delayPerFrame, loops);
}

void FrameAnimation::addSpriteFrame(Ptr<SpriteFrame> frame) {
  if (frame) frames_.push_back(std::move(frame));
}

void FrameAnimation::addSpriteFrameWithFile(const std::string& file) {
  auto s = Sprite::create(file);
  if (s->spriteFrame()) addSpriteFrame(s->spriteFrame());
}

// The duration is read once, before the pointer is moved into the member; later changes to the
// animation's frames, delay or loops do not alter this action's length.
Animate::Animate(Ptr<FrameAnimation> animation)
    : ActionInterval(animation ? animation->duration() : 0), animation_(std::move(animation)) {}

void Animate::start(Node* target) {
  ActionInterval::start(target);
  auto* sprite = dynamic_cast<Sprite*>(target);
  original_ = sprite ? sprite->spriteFrame() : nullptr;
  // Matches no index, so the first update sets a frame even when the action is started again.
  shown_ = -1;
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite || !animation_ || animation_->frames().empty()) return;
  const auto& frames = animation_->frames();
  size_t total = frames.size() * std::max(animation_->loops(), 1u);
  // Four frames in two loops give 8 units: t = 0.6 falls in unit 4, frame 0 of the second loop,
  // and t = 1 stays on unit 7, the last frame. Zero loops count as one here.
  size_t unit = t >= 1 ? total - 1 : std::min(size_t(std::max(t, 0.f) * float(total)), total - 1);
  auto index = int(unit % frames.size());
  if (index == shown_) return;
  shown_ = index;
  sprite->setSpriteFrame(frames[size_t(index)]);
}

void Animate::stop() {
  if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && animation_ && animation_->restoresOriginalFrame())
    sprite->setSpriteFrame(original_);
  original_ = nullptr;
  ActionInterval::stop();
}

// The clone shares the FrameAnimation, whereas reverse() builds a new one.
Ptr<Action> Animate::clone() const { return make<Animate>(animation_); }

Ptr<FiniteTimeAction> Animate::reverse() const {
  if (!animation_) return make<Animate>(nullptr);
  std::vector<Ptr<SpriteFrame>> frames(animation_->frames().rbegin(), animation_->frames().rend());
  auto a = FrameAnimation::create(std::move(frames), animation_->delayPerFrame(), animation_->loops());
  a->setRestoreOriginalFrame(animation_->restoresOriginalFrame());
  return make<Animate>(a);
}

}  // namespace engine
