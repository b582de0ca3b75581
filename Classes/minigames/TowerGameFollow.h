#pragma once

#include "core/Ref.h"
#include "scene/Action.h"
#include "scene/Node.h"

// Keeps a node of the target's subtree at the centre of the screen by moving the target (a layer) the other way,
// with no bounding rectangle. It never ends.
class TowerGameFollow : public engine::Action {
 public:
  static engine::Ptr<TowerGameFollow> create(engine::Node* followed);

  explicit TowerGameFollow(engine::Node* followed) : followed(followed) {}

  void start(engine::Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  engine::Ptr<engine::Action> clone() const override;

 private:
  void place();

  engine::Ptr<engine::Node> followed;
};
