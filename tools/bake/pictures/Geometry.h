#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bake::pictures {

struct Point {
  double x = 0, y = 0;
};

// A yes/no value per pixel, rows from the top.
struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> on;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), on(size_t(w) * size_t(h), 0) {}
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[index(x, y)]; }
  size_t index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
};

// For each pixel that is on, roughly how far it lies from the nearest pixel that is off (the picture's edge
// counts as off); 0 for pixels that are off.
std::vector<float> insideDistance(const Mask& mask);

// Connected groups of the pixels that are on (four or eight neighbours); -1 for pixels that are off.
std::vector<int> label(const Mask& mask, bool eightNeighbours, int& count);

// The mask with every hole closed: what cannot be reached from the edge through off pixels is on.
Mask filled(const Mask& mask);

// The outer boundary of the eight-connected group holding pixel `start` (the group's first pixel in reading
// order), as pixel centres, clockwise on the screen, closed (the last point is next to the first).
std::vector<Point> traceOuter(const Mask& mask, int startX, int startY);

// A closed line smoothed by a moving average of `radius` points each side, `passes` times.
std::vector<Point> smoothClosed(const std::vector<Point>& line, int radius, int passes);

// Distance from p to the segment a-b.
double segmentDistance(Point p, Point a, Point b);

}  // namespace bake::pictures
