#pragma once

#include "scene/Action.h"
#include "scene/Node.h"

namespace engine {

// Times this close to a boundary count as having reached it: frame times summed in float then end an action on the
// frame where its time has passed, not one frame later.
inline constexpr double kTimeEpsilon = 1e-5;

// An action with a length. Its effect is a function of its progress, update(t) with t from 0 (start) to 1 (end);
// step(dt) adds time and calls update(). Composites drive their children through update() alone, so time is summed
// once, by the outermost action, and boundaries inside stay exact.
class FiniteTimeAction : public Action {
 public:
  float duration() const { return duration_; }
  double elapsed() const { return elapsed_; }

  void start(Node* target) override;
  // A zero-length action completes on its first step; a finished one ignores further steps.
  void step(float dt) override;
  bool isDone() const override;
  // Sets the effect for progress t; called only between start() and stop(). Eased progress may leave [0, 1].
  virtual void update(float t) = 0;
  // The action that undoes this one, or nullptr when there is none (actions towards a fixed end have none).
  virtual Ptr<FiniteTimeAction> reverse() const { return nullptr; }

 protected:
  explicit FiniteTimeAction(float duration);
  // Whether the action still runs: a callback inside it may have stopped it.
  bool running() const { return target_ != nullptr; }

 private:
  float duration_;
  double elapsed_ = 0;
  bool stepped_ = false;
};

// An action that takes time.
class ActionInterval : public FiniteTimeAction {
 protected:
  using FiniteTimeAction::FiniteTimeAction;
};

// An action that does its work at once, on its first step.
class ActionInstant : public FiniteTimeAction {
 protected:
  ActionInstant() : FiniteTimeAction(0) {}
};

// A fresh copy of an action, typed as the original.
template <class T>
Ptr<T> copyOf(const T& action) {
  return cast<T>(action.clone());
}

}  // namespace engine
