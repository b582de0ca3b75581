#pragma once

#include <cstddef>
#include <vector>

#include "core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action library builds on this.
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // Called when the action starts on its target.
  virtual void start(Node* target) { target_ = target; }
  // Advances by dt seconds of the action's own time.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  virtual void stop() { target_ = nullptr; }
  // A fresh copy that has not started.
  virtual Ptr<Action> clone() const = 0;

  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = kInvalidTag;
};

// Runs actions on their nodes. A node that is off stage holds its actions where they are;
// a node that is cleaned up or destroyed loses them.
class ActionManager {
 public:
  void add(Ptr<Action> action, Node* target);
  void remove(Action* action);
  void removeByTag(int tag, Node* target);
  void removeAll(Node* target);
  Action* byTag(int tag, Node* target) const;
  size_t count(Node* target) const;
  void update(float dt);
  // Drops every action; those that hold nodes let go of them after the list is empty.
  void clear();

 private:
  struct Entry {
    Ptr<Action> action;
    Node* target;
    bool dead = false;
  };
  std::vector<Entry> entries_, added_;
  bool updating_ = false;
};

}  // namespace engine
