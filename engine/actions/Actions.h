#pragma once

// The timed actions in one include, with short functions that build them:
//   panel->run(sequence(scaleTo(0.5f, 1.2f * s), scaleTo(0.5f, s), call([this] { next(); })));
//   star->run(repeatForever(sequence(fadeOut(0.3f), fadeIn(0.3f))));

#include <functional>
#include <vector>

#include "actions/Composites.h"
#include "actions/Easing.h"
#include "actions/Instants.h"
#include "actions/Intervals.h"
#include "actions/Motion.h"

namespace engine {

using ActionList = std::vector<Ptr<FiniteTimeAction>>;

// Motion.
inline Ptr<MoveTo> moveTo(float duration, Vec2 end) { return make<MoveTo>(duration, end); }
inline Ptr<MoveBy> moveBy(float duration, Vec2 delta) { return make<MoveBy>(duration, delta); }
inline Ptr<MoveBy> moveBy(float duration, Vec3 delta) { return make<MoveBy>(duration, delta); }
inline Ptr<JumpTo> jumpTo(float duration, Vec2 end, float height, int jumps) {
  return make<JumpTo>(duration, end, height, jumps);
}
inline Ptr<JumpBy> jumpBy(float duration, Vec2 delta, float height, int jumps) {
  return make<JumpBy>(duration, delta, height, jumps);
}
inline Ptr<BezierTo> bezierTo(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
  return make<BezierTo>(duration, control1, control2, end);
}
inline Ptr<BezierBy> bezierBy(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
  return make<BezierBy>(duration, control1, control2, end);
}
inline Ptr<CardinalSplineTo> cardinalSplineTo(float duration, std::vector<Vec2> points, float tension) {
  return make<CardinalSplineTo>(duration, std::move(points), tension);
}
inline Ptr<CardinalSplineBy> cardinalSplineBy(float duration, std::vector<Vec2> points, float tension) {
  return make<CardinalSplineBy>(duration, std::move(points), tension);
}
inline Ptr<CardinalSplineTo> catmullRomTo(float duration, std::vector<Vec2> points) {
  return cardinalSplineTo(duration, std::move(points), 0.5f);
}
inline Ptr<CardinalSplineBy> catmullRomBy(float duration, std::vector<Vec2> points) {
  return cardinalSplineBy(duration, std::move(points), 0.5f);
}

// Shape and look.
inline Ptr<ScaleTo> scaleTo(float duration, float scale) { return make<ScaleTo>(duration, scale); }
inline Ptr<ScaleTo> scaleTo(float duration, float scaleX, float scaleY) {
  return make<ScaleTo>(duration, scaleX, scaleY);
}
inline Ptr<ScaleBy> scaleBy(float duration, float factor) { return make<ScaleBy>(duration, factor); }
inline Ptr<ScaleBy> scaleBy(float duration, float factorX, float factorY) {
  return make<ScaleBy>(duration, factorX, factorY);
}
inline Ptr<RotateTo> rotateTo(float duration, float degrees) { return make<RotateTo>(duration, degrees); }
inline Ptr<RotateBy> rotateBy(float duration, float degrees) { return make<RotateBy>(duration, degrees); }
inline Ptr<FadeIn> fadeIn(float duration) { return make<FadeIn>(duration); }
inline Ptr<FadeOut> fadeOut(float duration) { return make<FadeOut>(duration); }
inline Ptr<FadeTo> fadeTo(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }
inline Ptr<TintTo> tintTo(float duration, Color3B color) { return make<TintTo>(duration, color); }
inline Ptr<TintBy> tintBy(float duration, int red, int green, int blue) {
  return make<TintBy>(duration, red, green, blue);
}
inline Ptr<Blink> blink(float duration, int times) { return make<Blink>(duration, times); }
inline Ptr<Tween> tween(float duration, float from, float to, std::function<void(float)> apply) {
  return make<Tween>(duration, from, to, std::move(apply));
}

// Time and order.
inline Ptr<DelayTime> delay(float duration) { return make<DelayTime>(duration); }
inline Ptr<Sequence> sequence(ActionList actions) { return make<Sequence>(std::move(actions)); }
template <class... A>
Ptr<Sequence> sequence(const Ptr<A>&... actions) {
  return make<Sequence>(ActionList{Ptr<FiniteTimeAction>(actions)...});
}
inline Ptr<Spawn> spawn(ActionList actions) { return make<Spawn>(std::move(actions)); }
template <class... A>
Ptr<Spawn> spawn(const Ptr<A>&... actions) {
  return make<Spawn>(ActionList{Ptr<FiniteTimeAction>(actions)...});
}
inline Ptr<Repeat> repeat(Ptr<FiniteTimeAction> action, unsigned times) { return make<Repeat>(action, times); }
inline Ptr<RepeatForever> repeatForever(Ptr<FiniteTimeAction> action) { return make<RepeatForever>(action); }
inline Ptr<Speed> speed(Ptr<Action> action, float rate) { return make<Speed>(action, rate); }
inline Ptr<TargetedAction> targeted(Ptr<Node> other, Ptr<FiniteTimeAction> action) {
  return make<TargetedAction>(other, action);
}

// At once.
inline Ptr<CallFunc> call(std::function<void()> function) { return make<CallFunc>(std::move(function)); }
inline Ptr<Show> show() { return make<Show>(); }
inline Ptr<Hide> hide() { return make<Hide>(); }
inline Ptr<ToggleVisibility> toggleVisibility() { return make<ToggleVisibility>(); }
inline Ptr<RemoveSelf> removeSelf(bool cleanup = true) { return make<RemoveSelf>(cleanup); }
inline Ptr<Place> place(Vec2 position) { return make<Place>(position); }

// Easings.
inline Ptr<Ease> ease(Ptr<FiniteTimeAction> action, Easing kind, float parameter = 0) {
  return make<Ease>(action, kind, parameter);
}
inline Ptr<Ease> easeIn(Ptr<FiniteTimeAction> a, float rate) { return ease(a, Easing::RateIn, rate); }
inline Ptr<Ease> easeOut(Ptr<FiniteTimeAction> a, float rate) { return ease(a, Easing::RateOut, rate); }
inline Ptr<Ease> easeInOut(Ptr<FiniteTimeAction> a, float rate) { return ease(a, Easing::RateInOut, rate); }
inline Ptr<Ease> easeSineIn(Ptr<FiniteTimeAction> a) { return ease(a, Easing::SineIn); }
inline Ptr<Ease> easeSineOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::SineOut); }
inline Ptr<Ease> easeSineInOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::SineInOut); }
inline Ptr<Ease> easeQuadIn(Ptr<FiniteTimeAction> a) { return ease(a, Easing::QuadIn); }
inline Ptr<Ease> easeQuadOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::QuadOut); }
inline Ptr<Ease> easeQuadInOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::QuadInOut); }
inline Ptr<Ease> easeCubicIn(Ptr<FiniteTimeAction> a) { return ease(a, Easing::CubicIn); }
inline Ptr<Ease> easeCubicOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::CubicOut); }
inline Ptr<Ease> easeCubicInOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::CubicInOut); }
inline Ptr<Ease> easeExpoIn(Ptr<FiniteTimeAction> a) { return ease(a, Easing::ExpoIn); }
inline Ptr<Ease> easeExpoOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::ExpoOut); }
inline Ptr<Ease> easeExpoInOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::ExpoInOut); }
inline Ptr<Ease> easeBackIn(Ptr<FiniteTimeAction> a) { return ease(a, Easing::BackIn); }
inline Ptr<Ease> easeBackOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::BackOut); }
inline Ptr<Ease> easeBackInOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::BackInOut); }
inline Ptr<Ease> easeElasticIn(Ptr<FiniteTimeAction> a, float period = 0.3f) {
  return ease(a, Easing::ElasticIn, period);
}
inline Ptr<Ease> easeElasticOut(Ptr<FiniteTimeAction> a, float period = 0.3f) {
  return ease(a, Easing::ElasticOut, period);
}
inline Ptr<Ease> easeElasticInOut(Ptr<FiniteTimeAction> a, float period = 0.3f) {
  return ease(a, Easing::ElasticInOut, period);
}
inline Ptr<Ease> easeBounceIn(Ptr<FiniteTimeAction> a) { return ease(a, Easing::BounceIn); }
inline Ptr<Ease> easeBounceOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::BounceOut); }
inline Ptr<Ease> easeBounceInOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::BounceInOut); }

}  // namespace engine
