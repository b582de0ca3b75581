/*
 * Works out distances, connected groups, filled shapes and boundary lines on pixel masks, and
 * smooths and measures lines of points. filled rests on label, run over the pixels that are off.
 * traceOuter expects a start that is first in reading order in its group, and the line it gives,
 * in pixel centres, is closed without a repeated point, which is the form smoothClosed wraps
 * around. No function keeps state between calls.
 */
#include "pictures/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace bake::pictures {

std::vector<float> insideDistance(const Mask& mask) {
  const int w = mask.width, h = mask.height;
  // Two scans add up steps of 1 along a side and 1.414 across a corner. The result is close to the
  // true distance but can exceed it: 2 across and 1 down gives 2.414 where the straight line is
  // 2.236.
  const float big = 1e9f, side = 1, corner = float(std::sqrt(2.0));
  std::vector<float> d(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d[mask.index(x, y)] = mask.at(x, y) ? big : 0;
  // Outside the picture counts as off: a pixel on the edge is one step from it.
  auto get = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.f : d[mask.index(x, y)]; };
  // The first scan carries distances in from the top and left, the second from the bottom and
  // right. Each reads just the neighbours it has already passed, so both are needed.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float& v = d[mask.index(x, y)];
      if (v == 0) continue;
      v = std::min(
          {v, get(x - 1, y) + side, get(x, y - 1) + side, get(x - 1, y - 1) + corner, get(x + 1, y - 1) + corner});
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      float& v = d[mask.index(x, y)];
      if (v == 0) continue;
      v = std::min(
          {v, get(x + 1, y) + side, get(x, y + 1) + side, get(x + 1, y + 1) + corner, get(x - 1, y + 1) + corner});
    }
  return d;
}

std::vector<int> label(const Mask& mask, bool eightNeighbours, int& count) {
  // Groups are numbered from 0 in reading order of their first pixel. A pixel gets its label when
  // it is queued, not when it is taken out, so none is queued twice.
  std::vector<int> labels(mask.on.size(), -1);
  count = 0;
  std::deque<std::pair<int, int>> queue;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      if (!mask.at(x, y) || labels[mask.index(x, y)] >= 0) continue;
      labels[mask.index(x, y)] = count;
      queue.push_back({x, y});
      while (!queue.empty()) {
        auto [px, py] = queue.front();
        queue.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || (!eightNeighbours && dx != 0 && dy != 0)) continue;
            int nx = px + dx, ny = py + dy;
            // `at` is false outside the mask and is tested first, so `index` never sees a
            // coordinate out of range.
            if (!mask.at(nx, ny) || labels[mask.index(nx, ny)] >= 0) continue;
            labels[mask.index(nx, ny)] = count;
            queue.push_back({nx, ny});
          }
      }
      ++count;
    }
  return labels;
}

Mask filled(const Mask& mask) {
  // Four neighbours for the off pixels, so that on pixels touching just at their corners still
  // close a hole.
  Mask outside(mask.width, mask.height);
  for (size_t i = 0; i < mask.on.size(); ++i) outside.on[i] = !mask.on[i];
  int count = 0;
  auto groups = label(outside, false, count);
  std::vector<uint8_t> touchesEdge(size_t(count), 0);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if ((x == 0 || y == 0 || x == mask.width - 1 || y == mask.height - 1) && groups[mask.index(x, y)] >= 0)
        touchesEdge[size_t(groups[mask.index(x, y)])] = 1;
  Mask out(mask.width, mask.height);
  for (size_t i = 0; i < mask.on.size(); ++i) out.on[i] = groups[i] < 0 || !touchesEdge[size_t(groups[i])];
  return out;
}

std::vector<Point> traceOuter(const Mask& mask, int startX, int startY) {
  // Neighbours clockwise on the screen (y grows downwards), from the west.
  static const std::array<std::pair<int, int>, 8> around{
      {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
  auto direction = [](int dx, int dy) {
    for (int i = 0; i < 8; ++i)
      if (around[size_t(i)].first == dx && around[size_t(i)].second == dy) return i;
    return 0;
  };
  std::vector<Point> line{{startX + 0.5, startY + 0.5}};
  int cx = startX, cy = startY, back = 0;  // the start is first in reading order, so its west is off
  int firstMove = -1;
  const size_t limit = mask.on.size() * 4 + 16;
  while (line.size() < limit) {
    int found = -1;
    // The search turns clockwise from just after the neighbour known to be off, which keeps the
    // outside on the walk's left.
    for (int k = 1; k <= 8; ++k) {
      int d = (back + k) % 8;
      if (mask.at(cx + around[size_t(d)].first, cy + around[size_t(d)].second)) {
        found = d;
        break;
      }
    }
    if (found < 0) break;  // a single pixel
    // Where the group is one pixel wide the walk can cross the start midway, so being there is not
    // enough to stop: it must also be about to leave by its first move.
    if (cx == startX && cy == startY) {
      if (firstMove == found) break;  // round once, entering the start as the first time
      if (firstMove < 0) firstMove = found;
    }
    // Seen from the new pixel, that off neighbour is where the next search begins. After a move
    // north (2), the off one was north-west (1), which lies west (0) of the new pixel.
    int prev = (found + 7) % 8;  // the last neighbour looked at that is off
    int px = cx + around[size_t(prev)].first, py = cy + around[size_t(prev)].second;
    cx += around[size_t(found)].first;
    cy += around[size_t(found)].second;
    back = direction(px - cx, py - cy);
    line.push_back({cx + 0.5, cy + 0.5});
  }
  // The walk ends back on the start; the line is closed without repeating it.
  while (line.size() > 1 && line.back().x == line.front().x && line.back().y == line.front().y) line.pop_back();
  return line;
}

std::vector<Point> smoothClosed(const std::vector<Point>& line, int radius, int passes) {
  std::vector<Point> out = line;
  const int n = int(line.size());
  if (n < 3) return out;
  for (int pass = 0; pass < passes; ++pass) {
    std::vector<Point> next(out.size());
    for (int i = 0; i < n; ++i) {
      Point sum;
      for (int k = -radius; k <= radius; ++k) {
        // Wraps both ways round the closed line: with 10 points, index -2 becomes 8.
        const Point& p = out[size_t(((i + k) % n + n) % n)];
        sum.x += p.x, sum.y += p.y;
      }
      next[size_t(i)] = {sum.x / (2 * radius + 1), sum.y / (2 * radius + 1)};
    }
    out = std::move(next);
  }
  return out;
}

double segmentDistance(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // A segment of no length counts as the point a. The clamp measures past either end to the end
  // itself, which gives strokes their round ends.
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

}  // namespace bake::pictures
