#pragma once

#include "actions/FiniteTimeAction.h"

namespace engine {

enum class Easing {
  Linear,
  // t to the power of a rate, and its mirror images.
  RateIn,
  RateOut,
  RateInOut,
  // Goes a little past its end, then back.
  BackOut,
  // Springs around its end; the parameter is the period of the swing (0.3 when not given).
  ElasticOut,
};

// The eased progress for t in [0, 1]: 0 at 0 and 1 at 1. `parameter` is the rate or the period, as the kind needs.
float ease(Easing kind, float t, float parameter = 0);

// Runs an action with its progress reshaped by an easing. Mirrored, the easing is played backwards
// (1 - f(1 - t)), which is what the reverse of an eased action needs.
class Ease : public ActionInterval {
 public:
  Ease(Ptr<FiniteTimeAction> action, Easing kind, float parameter = 0, bool mirrored = false);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
  Easing kind() const { return kind_; }

 private:
  Ptr<FiniteTimeAction> action_;
  Easing kind_;
  float parameter_;
  bool mirrored_;
};

}  // namespace engine
