#pragma once

#include <functional>

#include "actions/FiniteTimeAction.h"

namespace engine {

// Calls a function. The function may remove the node or stop the action that runs it: nothing of the action runs
// after that.
class CallFunc : public ActionInstant {
 public:
  explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
  void update(float) override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  std::function<void()> function_;
};

class Show : public ActionInstant {
 public:
  void update(float) override { target_->setVisible(true); }
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
};

class Hide : public ActionInstant {
 public:
  void update(float) override { target_->setVisible(false); }
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
};

// Takes the node out of its parent, by default with its actions and schedules.
class RemoveSelf : public ActionInstant {
 public:
  explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
  void update(float) override { target_->removeFromParent(cleanup_); }
  Ptr<Action> clone() const override;

 private:
  bool cleanup_;
};

// Puts the node at a position at once.
class Place : public ActionInstant {
 public:
  explicit Place(Vec2 position) : position_(position) {}
  void update(float) override { target_->setPosition(position_); }
  Ptr<Action> clone() const override;

 private:
  Vec2 position_;
};

}  // namespace engine
