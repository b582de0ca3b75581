#pragma once

#include "scene/Node.h"

// Stretches a node's picture to the size (the window, mostly); one that failed to load, and so has no size, keeps
// its scale.
inline void stretchTo(engine::Node* node, engine::Size size) {
  const engine::Size own = node->contentSize();
  if (own.width > 0 && own.height > 0) node->setScale(size.width / own.width, size.height / own.height);
}
