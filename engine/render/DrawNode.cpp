/*
 * Turns shapes into coloured triangles, kept in items_ and sent anew by each draw(). Most shape
 * methods work out corners and end in addTriangle() or addQuad(), which append to the last run of
 * triangles; points are only listed, and draw() has mergeSpans() turn a changed list into
 * rectangles. The order of items_ is the order of painting, so a switch between points and
 * triangles starts a new item. Colours are premultiplied on entry, while tint, opacity and the
 * world transform are applied at draw time, so changing those needs no shape added again.
 */
#include "render/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

Ptr<DrawNode> DrawNode::create(float lineWidth) { return make<DrawNode>(lineWidth); }

// The reference holds only until items_ grows, so each shape fetches it afresh.
DrawNode::Item& DrawNode::triangles() {
  if (items_.empty() || items_.back().points) items_.emplace_back();
  return items_.back();
}

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
  Item& item = triangles();
  // Indices count from the item's own first corner and are 32-bit, since one item may outgrow 16
  // bits; draw() narrows them.
  auto base = uint32_t(item.corners.size());
  for (Vec2 p : {a, b, c}) item.corners.push_back({p, color});
  item.indices.insert(item.indices.end(), {base, base + 1, base + 2});
}

void DrawNode::addQuad(Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr, Color4B color) {
  Item& item = triangles();
  auto base = uint32_t(item.corners.size());
  for (Vec2 p : {bl, br, tl, tr}) item.corners.push_back({p, color});
  // Two triangles sharing the br-tl edge. The corners come row by row, not around the outline:
  // outline order would give a crossed shape.
  item.indices.insert(item.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
}

void DrawNode::drawPoint(Vec2 p, float size, Color4F color) { drawPoints(&p, 1, size, color); }

void DrawNode::drawPoints(const Vec2* points, size_t count, float size, Color4F color) {
  Color4B c = premultiplied(color);
  // Only the last item is extended, even when an earlier one matches: points added to that one
  // would be painted beneath whatever came in between.
  if (items_.empty() || !items_.back().points || items_.back().pointSize != size || items_.back().pointColor != c) {
    Item item;
    item.points = true;
    item.pointSize = size;
    item.pointColor = c;
    items_.push_back(std::move(item));
  }
  Item& item = items_.back();
  item.pointList.insert(item.pointList.end(), points, points + count);
  // Spans built by an earlier draw no longer cover the whole list, so the next draw rebuilds them.
  item.merged = false;
}

// Points of one row (same y) whose squares touch become one rectangle.
void DrawNode::mergeSpans(Item& item) {
  item.corners.clear();
  item.indices.clear();
  std::vector<Vec2> sorted = item.pointList;
  // Ordering by row and then x puts neighbours side by side, so a single pass finds the runs
  // whatever order the points were added in.
  std::sort(sorted.begin(), sorted.end(), [](Vec2 a, Vec2 b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  float half = item.pointSize / 2;
  auto emit = [&](float y, float x0, float x1) {
    auto base = uint32_t(item.corners.size());
    for (Vec2 p :
         {Vec2(x0 - half, y - half), Vec2(x1 + half, y - half), Vec2(x0 - half, y + half), Vec2(x1 + half, y + half)})
      item.corners.push_back({p, item.pointColor});
    item.indices.insert(item.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  };
  for (size_t i = 0; i < sorted.size();) {
    float y = sorted[i].y, x0 = sorted[i].x, x1 = x0;
    size_t j = i + 1;
    // Size 1 at x 0, 1, 2 and 5 gives two rectangles, -0.5 to 2.5 and 4.5 to 5.5. A repeated point
    // differs by 0 and joins its run. Rows match only on exactly equal y.
    while (j < sorted.size() && sorted[j].y == y && sorted[j].x - x1 <= std::max(item.pointSize, 1.f))
      x1 = sorted[j++].x;
    emit(y, x0, x1);
    i = j;
  }
  item.merged = true;
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) { drawSolidCircle(centre, radius, 24, color); }

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color) {
  Vec2 d = to - from;
  float len = glm::length(d);
  // Without length there is no direction, and the normal below would divide by zero.
  if (len <= 0) return;
  // Half the width at right angles to the line: from (0, 0) to (10, 0) at width 2, n is (0, 1) and
  // the quad spans y -1 to 1.
  Vec2 n = Vec2(-d.y, d.x) / len * (lineWidth_ / 2);
  addQuad(from - n, to - n, from + n, to + n, premultiplied(color));
}

// Borrows lineWidth_ because drawLine() takes no width, then puts it back. When both ends coincide
// the line adds nothing and the end discs leave a dot.
void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
  float saved = lineWidth_;
  lineWidth_ = radius * 2;
  drawLine(from, to, color);
  lineWidth_ = saved;
  drawSolidCircle(from, radius, 16, color);
  drawSolidCircle(to, radius, 16, color);
}

// d is the corner opposite o, not a size.
void DrawNode::drawRect(Vec2 o, Vec2 d, Color4F color) {
  Vec2 corners[4] = {o, {d.x, o.y}, d, {o.x, d.y}};
  for (int i = 0; i < 4; ++i) drawLine(corners[i], corners[(i + 1) % 4], color);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4F color) {
  addQuad(o, {d.x, o.y}, {o.x, d.y}, d, premultiplied(color));
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border) {
  if (points.size() < 3) return;
  Color4B c = premultiplied(fill);
  // The fill is a fan from points[0], n - 2 triangles for n points, which is why the shape must be
  // convex.
  if (c.a > 0)
    for (size_t i = 1; i + 1 < points.size(); ++i) addTriangle(points[0], points[i], points[i + 1], c);
  if (borderWidth > 0) {
    float saved = lineWidth_;
    lineWidth_ = borderWidth;
    // The modulo closes the outline from the last point to the first. The border is centred on the
    // edge, half of it outside the fill.
    for (size_t i = 0; i < points.size(); ++i) drawLine(points[i], points[(i + 1) % points.size()], border);
    lineWidth_ = saved;
  }
}

void DrawNode::drawCircle(Vec2 centre, float radius, unsigned segments, Color4F color) {
  segments = std::max(segments, 3u);
  for (unsigned i = 0; i < segments; ++i) {
    float a0 = glm::two_pi<float>() * float(i) / float(segments),
          a1 = glm::two_pi<float>() * float(i + 1) / float(segments);
    drawLine(centre + radius * Vec2(std::cos(a0), std::sin(a0)), centre + radius * Vec2(std::cos(a1), std::sin(a1)),
             color);
  }
}

void DrawNode::drawSolidCircle(Vec2 centre, float radius, unsigned segments, Color4F color) {
  segments = std::max(segments, 3u);
  Color4B c = premultiplied(color);
  for (unsigned i = 0; i < segments; ++i) {
    float a0 = glm::two_pi<float>() * float(i) / float(segments),
          a1 = glm::two_pi<float>() * float(i + 1) / float(segments);
    addTriangle(centre, centre + radius * Vec2(std::cos(a0), std::sin(a0)),
                centre + radius * Vec2(std::cos(a1), std::sin(a1)), c);
  }
}

void DrawNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) { addTriangle(a, b, c, premultiplied(color)); }

void DrawNode::clear() { items_.clear(); }

void DrawNode::draw(Renderer& renderer, const Mat4& world) {
  lastTriangles_ = 0;
  Color3B tint = displayedColor();
  unsigned opacity = displayedOpacity();
  auto shade = [&](Color4B c) {
    // Dividing by 255 * 255 brings a product of three bytes back to one: 128 at tint 255 and
    // opacity 128 gives 64. Opacity scales the colour channels too, as the corners are
    // premultiplied.
    return Color4B{uint8_t(c.r * tint.r * opacity / 65025), uint8_t(c.g * tint.g * opacity / 65025),
                   uint8_t(c.b * tint.b * opacity / 65025), uint8_t(c.a * opacity / 255)};
  };
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  for (Item& item : items_) {
    if (item.points && !item.merged) mergeSpans(item);
    // Sent in pieces that 16-bit indices can address; a primitive's corners are consecutive.
    uint32_t base = 0;
    auto send = [&] {
      renderer.drawTriangles(nullptr, blend_, vertices.data(), vertices.size(), indices.data(), indices.size());
      lastTriangles_ += indices.size() / 3;
      vertices.clear();
      indices.clear();
    };
    for (size_t t = 0; t + 2 < item.indices.size(); t += 3) {
      uint32_t lo = std::min({item.indices[t], item.indices[t + 1], item.indices[t + 2]});
      uint32_t hi = std::max({item.indices[t], item.indices[t + 1], item.indices[t + 2]});
      // With quads alone, corners 0 to 59999 fill one piece; the next triangle reaches 60002, so
      // the piece is sent and base moves to 60000. A quad split between its triangles has its
      // shared corners copied into both pieces.
      if (hi - base >= 60000) {
        send();
        base = lo;
      }
      while (vertices.size() <= hi - base) {
        const Corner& k = item.corners[base + vertices.size()];
        vertices.push_back({Vec3(world * glm::vec4(k.position, 0, 1)), shade(k.color), {0.5f, 0.5f}});
      }
      for (size_t i = 0; i < 3; ++i) indices.push_back(uint16_t(item.indices[t + i] - base));
    }
    // An item with an empty point list has no indices and sends nothing.
    if (!indices.empty()) send();
    vertices.clear();
  }
}

}  // namespace engine
