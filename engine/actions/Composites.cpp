#include "actions/Composites.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

Ptr<FiniteTimeAction> copy(const Ptr<FiniteTimeAction>& action) { return action ? copyOf(*action) : nullptr; }

// Drops empty entries; an action given twice is copied, since one action cannot run in two places at once.
std::vector<Ptr<FiniteTimeAction>> prepared(std::vector<Ptr<FiniteTimeAction>> actions) {
  std::erase(actions, nullptr);
  for (size_t i = 0; i < actions.size(); ++i)
    if (std::find(actions.begin(), actions.begin() + i, actions[i]) != actions.begin() + i)
      actions[i] = copy(actions[i]);
  return actions;
}

float totalOf(const std::vector<Ptr<FiniteTimeAction>>& actions) {
  double total = 0;
  for (auto& a : actions)
    if (a) total += a->duration();
  return float(total);
}

float longestOf(const std::vector<Ptr<FiniteTimeAction>>& actions) {
  float longest = 0;
  for (auto& a : actions)
    if (a) longest = std::max(longest, a->duration());
  return longest;
}

std::vector<Ptr<FiniteTimeAction>> copies(const std::vector<Ptr<FiniteTimeAction>>& actions) {
  std::vector<Ptr<FiniteTimeAction>> out;
  for (auto& a : actions) out.push_back(copy(a));
  return out;
}

}  // namespace

// Sequence --------------------------------------------------------------------------------------------------------

Sequence::Sequence(std::vector<Ptr<FiniteTimeAction>> actions)
    : ActionInterval(totalOf(actions)), actions_(prepared(std::move(actions))) {
  double end = 0;
  for (auto& a : actions_) ends_.push_back(end += a->duration());
}

void Sequence::start(Node* target) {
  ActionInterval::start(target);
  current_ = 0;
  currentStarted_ = !actions_.empty();
  if (currentStarted_) actions_[0]->start(target);
}

void Sequence::update(float t) {
  double now = t >= 1 ? kForever : double(t) * duration();
  while (current_ < actions_.size()) {
    FiniteTimeAction* action = actions_[current_].get();
    if (!currentStarted_) {
      action->start(target_);
      currentStarted_ = true;
    }
    double begin = current_ ? ends_[current_ - 1] : 0;
    bool ends = now + kTimeEpsilon >= ends_[current_];
    action->update(ends || action->duration() <= 0 ? 1.f : float((now - begin) / action->duration()));
    if (!running() || !ends) return;
    action->stop();
    currentStarted_ = false;
    ++current_;
  }
}

void Sequence::stop() {
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

Ptr<Action> Sequence::clone() const { return make<Sequence>(copies(actions_)); }

Ptr<FiniteTimeAction> Sequence::reverse() const {
  std::vector<Ptr<FiniteTimeAction>> back;
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
    auto r = (*it)->reverse();
    if (!r) return nullptr;
    back.push_back(r);
  }
  return make<Sequence>(std::move(back));
}

// Spawn -----------------------------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<Ptr<FiniteTimeAction>> actions)
    : ActionInterval(longestOf(actions)), actions_(prepared(std::move(actions))) {}

void Spawn::start(Node* target) {
  ActionInterval::start(target);
  running_.assign(actions_.size(), true);
  for (auto& a : actions_) a->start(target);
}

void Spawn::update(float t) {
  double now = t >= 1 ? kForever : double(t) * duration();
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!running_[i]) continue;
    FiniteTimeAction* action = actions_[i].get();
    double length = action->duration();
    bool ends = now + kTimeEpsilon >= length;
    action->update(ends || length <= 0 ? 1.f : float(now / length));
    if (!running()) return;
    if (ends) {
      action->stop();
      running_[i] = false;
    }
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < running_.size(); ++i)
    if (running_[i]) {
      running_[i] = false;
      actions_[i]->stop();
    }
  ActionInterval::stop();
}

Ptr<Action> Spawn::clone() const { return make<Spawn>(copies(actions_)); }

Ptr<FiniteTimeAction> Spawn::reverse() const {
  std::vector<Ptr<FiniteTimeAction>> back;
  for (auto& a : actions_) {
    auto r = a->reverse();
    if (!r) return nullptr;
    back.push_back(r);
  }
  return make<Spawn>(std::move(back));
}

// Repeat forever --------------------------------------------------------------------------------------------------

RepeatForever::RepeatForever(Ptr<FiniteTimeAction> action) : action_(std::move(action)) {}

void RepeatForever::start(Node* target) {
  Action::start(target);
  if (action_) action_->start(target);
}

void RepeatForever::step(float dt) {
  if (!action_ || !target_) return;
  action_->step(dt);
  while (target_ && action_->isDone()) {
    double over = std::max(0.0, action_->elapsed() - action_->duration());
    action_->stop();
    action_->start(target_);
    // An action of no length runs once a step rather than without end.
    if (action_->duration() < kTimeEpsilon) return;
    action_->step(float(over));
  }
}

void RepeatForever::stop() {
  if (action_ && target_) action_->stop();
  Action::stop();
}

Ptr<Action> RepeatForever::clone() const { return make<RepeatForever>(copy(action_)); }

}  // namespace engine
