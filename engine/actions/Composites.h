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

// Runs an action `times` times, each time started afresh from the node's state at that moment.
class Repeat : public ActionInterval {
 public:
  Repeat(Ptr<FiniteTimeAction> action, unsigned times);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
  unsigned times() const { return times_; }

 private:
  // Ends the cycle under way; false when a function inside stopped this action.
  bool endCycle();

  Ptr<FiniteTimeAction> action_;
  unsigned times_, cycle_ = 0;
  bool innerRunning_ = false;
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

// Runs an action faster (rate above 1) or slower.
class Speed : public Action {
 public:
  Speed(Ptr<Action> action, float rate);
  void start(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  void stop() override;
  Ptr<Action> clone() const override;
  float rate() const { return rate_; }
  void setRate(float rate) { rate_ = rate; }

 private:
  Ptr<Action> action_;
  float rate_;
};

// Runs an action on another node, as part of what this node runs. The other node is kept alive meanwhile.
class TargetedAction : public ActionInterval {
 public:
  TargetedAction(Ptr<Node> other, Ptr<FiniteTimeAction> action);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  Ptr<Node> other_;
  Ptr<FiniteTimeAction> action_;
};

}  // namespace engine
