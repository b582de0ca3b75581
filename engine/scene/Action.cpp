/*
 * Steps the actions of running nodes once per update(). Removal only marks an entry dead, and an
 * action added during the walk waits in added_, so neither shifts the entries being walked;
 * sweep() tidies both lists at the end. An action that finishes or is removed gets stop(), while
 * clear() drops actions without it.
 */
#include "scene/Action.h"

#include <algorithm>

#include "scene/DeferredList.h"
#include "scene/Node.h"

namespace engine {

void ActionManager::add(Ptr<Action> action, Node* target) {
  if (!action || !target) return;
  // Started before it is listed, so a lookup made inside start() does not find it yet.
  action->start(target);
  (updating_ ? added_ : entries_).push_back({std::move(action), target});
}

void ActionManager::remove(Action* action) {
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list)
      if (e.action.get() == action && !e.dead) {
        // Marked before stop(), so a removal made from inside stop() skips this entry.
        e.dead = true;
        e.action->stop();
      }
}

void ActionManager::removeByTag(int tag, Node* target) {
  if (auto* a = byTag(tag, target)) remove(a);
}

void ActionManager::removeAll(Node* target) {
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list)
      if (e.target == target && !e.dead) {
        e.dead = true;
        e.action->stop();
      }
}

Action* ActionManager::byTag(int tag, Node* target) const {
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list)
      if (!e.dead && e.target == target && e.action->tag() == tag) return e.action.get();
  return nullptr;
}

size_t ActionManager::count(Node* target) const {
  size_t n = 0;
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list) n += !e.dead && e.target == target;
  return n;
}

void ActionManager::clear() {
  // Emptied into locals first: a node that dies with its action may call back in, and then finds
  // nothing listed.
  auto doomed = std::move(entries_);
  auto added = std::move(added_);
  entries_.clear();
  added_.clear();
}

void ActionManager::update(float dt) {
  updating_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].dead || !entries_[i].target->isRunning()) continue;
    // Hold both while the action runs: its last step may remove its own node.
    Ptr<Action> action = entries_[i].action;
    Ptr<Node> target(entries_[i].target);
    action->step(dt);
    // step() may have removed the action, which has stopped it already; the dead check avoids a
    // second stop().
    if (!entries_[i].dead && action->isDone()) {
      entries_[i].dead = true;
      action->stop();
    }
  }
  updating_ = false;
  sweep(entries_, added_);
}

}  // namespace engine
