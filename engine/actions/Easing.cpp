#include "actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOvershoot = 1.70158f;  // a back ease going 10 % past its end
constexpr float kDefaultPeriod = 0.3f;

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
  switch (kind) {
    case Easing::Linear:
      return t;
    case Easing::RateIn:
      return std::pow(t, rate);
    case Easing::RateOut:
      return std::pow(t, 1 / rate);
    case Easing::RateInOut:
      return inOut(t, [rate](float x) { return std::pow(x, rate); });
    case Easing::BackOut: {
      const float u = 1 - t;
      return 1 - u * u * ((kOvershoot + 1) * u - kOvershoot);
    }
    case Easing::ElasticOut:
      return elasticOut(t, parameter > 0 ? parameter : kDefaultPeriod);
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
