#pragma once

#include <vector>

#include "actions/FiniteTimeAction.h"

namespace engine {

// Runs actions one after the other. Each starts when the one before has ended, in the same step; the time of the
// whole is summed once, so a child that ends at 1.5 s ends on the step where 1.5 s have passed, and a run of
// instant actions completes in one step.
class Sequence : public ActionInterval {
 public:
  explicit Sequence(std::vector<Ptr<FiniteTimeAction>> actions);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Ptr<Action> clone() const override;
  // None when a child has none.
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  std::vector<Ptr<FiniteTimeAction>> actions_;
  std::vector<double> ends_;  // the end time of each child
  size_t current_ = 0;
  bool currentStarted_ = false;
};

// Runs actions side by side; it lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  explicit Spawn(std::vector<Ptr<FiniteTimeAction>> actions);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  std::vector<Ptr<FiniteTimeAction>> actions_;
  std::vector<bool> running_;
};

// Runs an action again and again; it never ends by itself. Time left over at the end of a cycle goes to the next.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(Ptr<FiniteTimeAction> action);
  void start(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  Ptr<Action> clone() const override;
  FiniteTimeAction* inner() const { return action_.get(); }

 private:
  Ptr<FiniteTimeAction> action_;
};

}  // namespace engine
