/*
 * Maps the game's fixed screen to a window and back, with pure functions built on one scale: the
 * smaller of the width and height ratios.
 */
#include "app/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float fitScale(Size screen, Size area) {
  if (screen.width <= 0 || screen.height <= 0) return 0;
  return std::min(area.width / screen.width, area.height / screen.height);
}
}  // namespace

Size fitWindow(Size screen, Size available) {
  float scale = std::min(1.f, fitScale(screen, available));
  return {std::max(1.f, std::floor(screen.width * scale)), std::max(1.f, std::floor(screen.height * scale))};
}

Rect letterbox(Size screen, Size window) {
  float scale = std::max(0.f, fitScale(screen, window));
  Size shown{screen.width * scale, screen.height * scale};
  return {{(window.width - shown.width) / 2, (window.height - shown.height) / 2}, shown};
}

Vec2 windowToScreen(Vec2 point, Size window, Size screen) {
  Rect shown = letterbox(screen, window);
  // No visible area means no scale to divide by; the point returned lies off the screen.
  if (shown.size.width <= 0 || shown.size.height <= 0) return {-1, -1};
  float scale = shown.size.width / screen.width;
  // With a 750x1334 screen in a 1500x1334 window the scale is 1 and the left bar 375 wide, so
  // window point (375, 1334) becomes (0, 0).
  return {(point.x - shown.origin.x) / scale, screen.height - (point.y - shown.origin.y) / scale};
}

}  // namespace engine
