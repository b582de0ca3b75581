#pragma once

#include "scene/Types.h"

namespace engine {

// How the fixed screen of the game sits in a window of any size: scaled as large as fits, keeping its shape,
// centred with bars on the two other sides.

// The window size for a screen on a desktop area: the whole screen when it fits, else scaled down to fit, in whole
// pixels and never smaller than one.
Size fitWindow(Size screen, Size available);

// Where the screen is drawn in a window of this size: the rectangle in window units (centred, so it reads the same
// from the top or from the bottom).
Rect letterbox(Size screen, Size window);

// A point of the window (origin at the top left, y down) as a point of the screen (origin at the bottom left, y up).
// Points on the bars fall outside the screen.
Vec2 windowToScreen(Vec2 point, Size window, Size screen);

inline bool isOnScreen(Vec2 point, Size screen) {
  return point.x >= 0 && point.y >= 0 && point.x <= screen.width && point.y <= screen.height;
}

}  // namespace engine
