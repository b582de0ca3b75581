/*
 * Turns frame times into progress for update(), clamping negative lengths and steps to zero and
 * passing exactly 1 on the last step.
 */
#include "actions/FiniteTimeAction.h"

#include <algorithm>

namespace engine {

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(0.f, duration)) {}

void FiniteTimeAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  stepped_ = false;
}

void FiniteTimeAction::step(float dt) {
  if (isDone()) return;
  stepped_ = true;
  elapsed_ += std::max(0.f, dt);
  update(isDone() ? 1.f : float(elapsed_ / duration_));
}

// Without stepped_, a zero-length action would count as done before its only update.
bool FiniteTimeAction::isDone() const { return stepped_ && elapsed_ + kTimeEpsilon >= duration_; }

}  // namespace engine
