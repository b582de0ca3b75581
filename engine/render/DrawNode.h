#pragma once

#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

// Shapes drawn in the node's space, kept until clear(). Colours are straight (not premultiplied) and are further
// tinted by the node's displayed colour and opacity. Points added one after another in one colour and size are
// merged into horizontal spans where they touch, so a filled region costs a quad per run of a row, not per pixel.
class DrawNode : public Node {
 public:
  static Ptr<DrawNode> create(float lineWidth = 2);
  explicit DrawNode(float lineWidth = 2) : lineWidth_(lineWidth) {}

  // A square of `size` points centred on the point.
  void drawPoint(Vec2 p, float size, Color4F color);
  void drawPoints(const Vec2* points, size_t count, float size, Color4F color);
  void drawDot(Vec2 centre, float radius, Color4F color);
  // A line of the node's line width.
  void drawLine(Vec2 from, Vec2 to, Color4F color);
  // A line `radius` thick on each side with round ends.
  void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
  void drawRect(Vec2 origin, Vec2 destination, Color4F color);
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
  // A convex polygon filled, with a border `borderWidth` thick (none when 0).
  void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border);
  void drawSolidPoly(const std::vector<Vec2>& points, Color4F color) { drawPolygon(points, color, 0, {}); }
  void drawCircle(Vec2 centre, float radius, unsigned segments, Color4F color);
  void drawSolidCircle(Vec2 centre, float radius, unsigned segments, Color4F color);
  void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
  void clear();

  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float w) { lineWidth_ = w; }
  BlendFunc blendFunc() const { return blend_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }
  // Quads and triangles sent at the last draw (for checking the merging).
  size_t lastTriangleCount() const { return lastTriangles_; }

  void draw(Renderer& renderer, const Mat4& world) override;

 private:
  struct Corner {
    Vec2 position;
    Color4B color;  // premultiplied
  };
  // One run of drawing in order: triangles, or points of one colour and size.
  struct Item {
    bool points = false;
    std::vector<Corner> corners;
    std::vector<uint32_t> indices;
    std::vector<Vec2> pointList;
    float pointSize = 0;
    Color4B pointColor;
    bool merged = false;  // corners/indices hold the merged spans of pointList
  };
  Item& triangles();
  void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
  void addQuad(Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr, Color4B color);
  static void mergeSpans(Item& item);

  std::vector<Item> items_;
  float lineWidth_;
  BlendFunc blend_;
  size_t lastTriangles_ = 0;
};

}  // namespace engine
