/*
 * Changes a node's scale, rotation or opacity over time. start() reads the node's present value,
 * and update() computes each new value afresh from that start and the progress, so rounding errors
 * do not add up from frame to frame. Clones are built from the constructor arguments, not from the
 * captured start, so a copy begins from whatever its own node has.
 */
#include "actions/Intervals.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounds and clamps before narrowing, because eased progress can leave 0 to 1: fading from 255 to
// 0 at t = 1.1 gives about -25.5, which becomes 0 instead of wrapping round.
uint8_t channel(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// Scale -----------------------------------------------------------------------------------------------------------

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), given_(scaleX, scaleY) {}

void ScaleTo::start(Node* target) {
  ActionInterval::start(target);
  from_ = {target->scaleX(), target->scaleY()};
  to_ = given_;
}

void ScaleTo::update(float t) { target_->setScale(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)); }

Ptr<Action> ScaleTo::clone() const { return make<ScaleTo>(duration(), given_.x, given_.y); }

void ScaleBy::start(Node* target) {
  ScaleTo::start(target);
  // Replaces the end that ScaleTo::start() has just set, so it must follow that call: a node at
  // scale 2 with factor 3 ends at 6.
  to_ = from_ * given_;
}

Ptr<Action> ScaleBy::clone() const { return make<ScaleBy>(duration(), given_.x, given_.y); }

Ptr<FiniteTimeAction> ScaleBy::reverse() const {
  if (given_.x == 0 || given_.y == 0) return nullptr;
  return make<ScaleBy>(duration(), 1 / given_.x, 1 / given_.y);
}

// Rotate ----------------------------------------------------------------------------------------------------------

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), to_(degrees) {}

void RotateTo::start(Node* target) {
  ActionInterval::start(target);
  from_ = std::fmod(target->rotation(), 360.f);
  // The remainder is less than one turn either way, so a single correction finds the short way:
  // from 350 to 10 gives -340, then +20. A difference of exactly half a turn keeps its sign.
  by_ = std::fmod(to_ - from_, 360.f);
  if (by_ > 180) by_ -= 360;
  if (by_ < -180) by_ += 360;
}

void RotateTo::update(float t) { target_->setRotation(from_ + by_ * t); }

Ptr<Action> RotateTo::clone() const { return make<RotateTo>(duration(), to_); }

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), by_(degrees) {}

void RotateBy::start(Node* target) {
  ActionInterval::start(target);
  from_ = target->rotation();
}

void RotateBy::update(float t) { target_->setRotation(from_ + by_ * t); }

Ptr<Action> RotateBy::clone() const { return make<RotateBy>(duration(), by_); }
Ptr<FiniteTimeAction> RotateBy::reverse() const { return make<RotateBy>(duration(), -by_); }

// Fade ------------------------------------------------------------------------------------------------------------

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

void FadeTo::start(Node* target) {
  ActionInterval::start(target);
  from_ = target->opacity();
}

void FadeTo::update(float t) { target_->setOpacity(channel(lerp(from_, to_, t))); }

Ptr<Action> FadeTo::clone() const { return make<FadeTo>(duration(), to_); }

Ptr<Action> FadeIn::clone() const { return make<FadeIn>(duration()); }
// The reverse fades to 0 from the opacity found at its own start; it does not bring back the
// opacity this action began with.
Ptr<FiniteTimeAction> FadeIn::reverse() const { return make<FadeOut>(duration()); }
Ptr<Action> FadeOut::clone() const { return make<FadeOut>(duration()); }
Ptr<FiniteTimeAction> FadeOut::reverse() const { return make<FadeIn>(duration()); }

// Delay -------------------------------------------------------------------------------------------------

Ptr<Action> DelayTime::clone() const { return make<DelayTime>(duration()); }
Ptr<FiniteTimeAction> DelayTime::reverse() const { return make<DelayTime>(duration()); }

}  // namespace engine
