#include "actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOvershoot = 1.70158f;  // a back ease going 10 % past its end
constexpr float kDefaultPeriod = 0.3f;

float bounceOut(float t) {
  // Four falling arcs, each lower than the one before.
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float elasticOut(float t, float period) {
  return std::pow(2.f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

// Runs an ease-in over the first half and its mirror over the second.
template <class In>
float inOut(float t, In in) {
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

float ease(Easing kind, float t, float parameter) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float rate = parameter > 0 ? parameter : 1;
  float period = parameter > 0 ? parameter : kDefaultPeriod;
  auto power = [rate](float x) { return std::pow(x, rate); };
  auto sineIn = [](float x) { return 1 - std::cos(x * kPi / 2); };
  auto expoIn = [](float x) { return std::pow(2.f, 10 * (x - 1)); };
  auto backIn = [](float x) { return x * x * ((kOvershoot + 1) * x - kOvershoot); };
  auto backInWide = [](float x) {
    constexpr float s = kOvershoot * 1.525f;
    return x * x * ((s + 1) * x - s);
  };
  auto elasticIn = [period](float x) { return 1 - elasticOut(1 - x, period); };
  auto bounceIn = [](float x) { return 1 - bounceOut(1 - x); };
  switch (kind) {
    case Easing::Linear:
      return t;
    case Easing::RateIn:
      return power(t);
    case Easing::RateOut:
      return std::pow(t, 1 / rate);
    case Easing::RateInOut:
      return inOut(t, power);
    case Easing::SineIn:
      return sineIn(t);
    case Easing::SineOut:
      return std::sin(t * kPi / 2);
    case Easing::SineInOut:
      return (1 - std::cos(t * kPi)) / 2;
    case Easing::QuadIn:
      return t * t;
    case Easing::QuadOut:
      return 1 - (1 - t) * (1 - t);
    case Easing::QuadInOut:
      return inOut(t, [](float x) { return x * x; });
    case Easing::CubicIn:
      return t * t * t;
    case Easing::CubicOut:
      return 1 - (1 - t) * (1 - t) * (1 - t);
    case Easing::CubicInOut:
      return inOut(t, [](float x) { return x * x * x; });
    case Easing::ExpoIn:
      return expoIn(t);
    case Easing::ExpoOut:
      return 1 - expoIn(1 - t);
    case Easing::ExpoInOut:
      return inOut(t, expoIn);
    case Easing::BackIn:
      return backIn(t);
    case Easing::BackOut:
      return 1 - backIn(1 - t);
    case Easing::BackInOut:
      return inOut(t, backInWide);
    case Easing::ElasticIn:
      return elasticIn(t);
    case Easing::ElasticOut:
      return elasticOut(t, period);
    case Easing::ElasticInOut:
      return inOut(t, elasticIn);
    case Easing::BounceIn:
      return bounceIn(t);
    case Easing::BounceOut:
      return bounceOut(t);
    case Easing::BounceInOut:
      return inOut(t, bounceIn);
  }
  return t;
}

Ease::Ease(Ptr<FiniteTimeAction> action, Easing kind, float parameter, bool mirrored)
    : ActionInterval(action ? action->duration() : 0),
      action_(std::move(action)),
      kind_(kind),
      parameter_(parameter),
      mirrored_(mirrored) {}

void Ease::start(Node* target) {
  ActionInterval::start(target);
  if (action_) action_->start(target);
}

void Ease::update(float t) {
  if (!action_) return;
  action_->update(mirrored_ ? 1 - ease(kind_, 1 - t, parameter_) : ease(kind_, t, parameter_));
}

void Ease::stop() {
  if (action_ && target_) action_->stop();
  ActionInterval::stop();
}

Ptr<Action> Ease::clone() const {
  return make<Ease>(action_ ? copyOf(*action_) : nullptr, kind_, parameter_, mirrored_);
}

Ptr<FiniteTimeAction> Ease::reverse() const {
  auto r = action_ ? action_->reverse() : nullptr;
  return r ? make<Ease>(r, kind_, parameter_, !mirrored_) : nullptr;
}

}  // namespace engine
