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
inline Ptr<CardinalSplineBy> cardinalSplineBy(float duration, std::vector<Vec2> points, float tension) {
  return make<CardinalSplineBy>(duration, std::move(points), tension);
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
inline Ptr<RepeatForever> repeatForever(Ptr<FiniteTimeAction> action) { return make<RepeatForever>(action); }

// At once.
inline Ptr<CallFunc> call(std::function<void()> function) { return make<CallFunc>(std::move(function)); }
inline Ptr<Show> show() { return make<Show>(); }
inline Ptr<Hide> hide() { return make<Hide>(); }
inline Ptr<RemoveSelf> removeSelf(bool cleanup = true) { return make<RemoveSelf>(cleanup); }
inline Ptr<Place> place(Vec2 position) { return make<Place>(position); }

// Easings.
inline Ptr<Ease> ease(Ptr<FiniteTimeAction> action, Easing kind, float parameter = 0) {
  return make<Ease>(action, kind, parameter);
}
inline Ptr<Ease> easeIn(Ptr<FiniteTimeAction> a, float rate) { return ease(a, Easing::RateIn, rate); }
inline Ptr<Ease> easeOut(Ptr<FiniteTimeAction> a, float rate) { return ease(a, Easing::RateOut, rate); }
inline Ptr<Ease> easeInOut(Ptr<FiniteTimeAction> a, float rate) { return ease(a, Easing::RateInOut, rate); }
inline Ptr<Ease> easeBackOut(Ptr<FiniteTimeAction> a) { return ease(a, Easing::BackOut); }
inline Ptr<Ease> easeElasticOut(Ptr<FiniteTimeAction> a, float period = 0.3f) {
  return ease(a, Easing::ElasticOut, period);
}

}  // namespace engine
