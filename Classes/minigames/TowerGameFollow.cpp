/*
 * Keeps a followed node in the middle of the screen by setting its layer to the screen's centre
 * minus the node's position, first in start() and then again on each step.
 */
#include "minigames/TowerGameFollow.h"

#include "scene/Director.h"

using namespace engine;

Ptr<TowerGameFollow> TowerGameFollow::create(Node* followed) { return make<TowerGameFollow>(followed); }

void TowerGameFollow::start(Node* target) {
  Action::start(target);
  place();
}

void TowerGameFollow::step(float) { place(); }

Ptr<Action> TowerGameFollow::clone() const { return make<TowerGameFollow>(followed.get()); }

void TowerGameFollow::place() {
  if (!target_ || !followed) return;
  const Size screen = Director::instance().visibleSize();
  const Vec2 centre{screen.width / 2, screen.height / 2};
  target_->setPosition(centre - followed->position());
}
