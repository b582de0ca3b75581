/*
 * Places children in a column or row, and paints an optional colour and picture behind them.
 * Positions are recomputed when children are added through addLaidOutChild, when the type or size
 * changes, on entering and on each visible visit, so changed child sizes or margins are picked up
 * at the next drawing. Both passes skip the background's own node, which is also a child.
 */
#include "ui/Layout.h"

#include <cmath>

namespace engine {

Ptr<Layout> Layout::create() { return make<Layout>(); }

Layout::Layout() : background_(this, kRendererZ) { setAnchor({0, 0}); }

void Layout::addLaidOutChild(Node* child, int localZ) {
  Node::addChild(child, localZ);
  doLayout();
}

void Layout::setLayoutType(LayoutType type) {
  type_ = type;
  doLayout();
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
  background_.load(name, type);
  background_.fit(contentSize());
}

void Layout::onSizeChanged() {
  background_.fit(contentSize());
  doLayout();
}

void Layout::onEnter() {
  doLayout();
  Widget::onEnter();
}

namespace {

struct Placement {
  Size size;  // as shown, after the child's scale
  Vec2 anchor;
  Margin margin;
  LinearGravity gravity;
};

Placement placementOf(const Node& child) {
  Size s = child.contentSize();
  // Absolute scales, so a mirrored child with scale -1 takes the same room as an unmirrored one.
  Placement p{{s.width * std::abs(child.scaleX()), s.height * std::abs(child.scaleY())}, child.anchor(), {}, {}};
  if (auto* w = dynamic_cast<const Widget*>(&child)) {
    p.margin = w->layoutParameter().margin;
    p.gravity = w->layoutParameter().gravity;
  }
  return p;
}

}  // namespace

void Layout::doLayout() {
  // With another type neither pass runs and children keep their own positions.
  if (type_ == LayoutType::Vertical) layOutVertically();
  if (type_ == LayoutType::Horizontal) layOutHorizontally();
}

void Layout::layOutVertically() {
  Size own = contentSize();
  // top is the edge still free, moving down from the full height. In a height of 100, a child 20
  // high with anchor 0.5 and top margin 5 gets y = 100 - 5 - 10 = 85, and the next starts from 75
  // less the bottom margin. Hidden children take up room too.
  float top = own.height;
  for (auto& child : children()) {
    if (child.get() == background_.node()) continue;
    Placement p = placementOf(*child);
    float x = p.margin.left + p.anchor.x * p.size.width;
    if (p.gravity == LinearGravity::Right)
      x = own.width - p.margin.right - (1 - p.anchor.x) * p.size.width;
    else if (p.gravity == LinearGravity::CenterHorizontal)
      x = own.width / 2 + (p.anchor.x - 0.5f) * p.size.width + p.margin.left - p.margin.right;
    float y = top - p.margin.top - (1 - p.anchor.y) * p.size.height;
    child->setPosition(x, y);
    top = y - p.anchor.y * p.size.height - p.margin.bottom;
  }
}

void Layout::layOutHorizontally() {
  Size own = contentSize();
  // The same walk from left to right: a left margin of 5 and a child 40 wide with anchor 0.5 give
  // x = 25, and the next starts from 45 plus the right margin.
  float left = 0;
  for (auto& child : children()) {
    if (child.get() == background_.node()) continue;
    Placement p = placementOf(*child);
    float x = left + p.margin.left + p.anchor.x * p.size.width;
    float y = own.height - p.margin.top - (1 - p.anchor.y) * p.size.height;
    if (p.gravity == LinearGravity::Bottom)
      y = p.margin.bottom + p.anchor.y * p.size.height;
    else if (p.gravity == LinearGravity::CenterVertical)
      y = own.height / 2 + (p.anchor.y - 0.5f) * p.size.height + p.margin.bottom - p.margin.top;
    child->setPosition(x, y);
    left = x + (1 - p.anchor.x) * p.size.width + p.margin.right;
  }
}

// The upright box around the four transformed corners. A rotated layout therefore clips to more
// than its own shape: a 100 by 100 square turned 45 degrees gives about 141 by 141.
static Rect worldRect(const Mat4& world, Size size) {
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 c : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
    Vec2 p(world * glm::vec4(c, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, {hi.x - lo.x, hi.y - lo.y}};
}

void Layout::visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible) {
  if (!isVisible() || !parentVisible) return;
  // Comes before drawing, so this frame already uses the new positions.
  doLayout();
  if (!clipping_) return Widget::visit(renderer, parentTransform, parentVisible);
  // The pop below must match this push, or the clip would stay on for whatever is drawn next.
  renderer.pushClipRect(worldRect(parentTransform * localTransform(), contentSize()));
  Widget::visit(renderer, parentTransform, parentVisible);
  renderer.popClipRect();
}

void Layout::draw(Renderer& renderer, const Mat4& world) {
  if (colorType_ == BackGroundColorType::None) return;
  Size s = contentSize();
  // Scales one opacity by the other in whole numbers: 128 and 128 give 16384 / 255 = 64.
  auto opacity = uint8_t(unsigned(colorOpacity_) * displayedOpacity() / 255);
  // The colour is premultiplied to suit the blend function passed to drawQuad.
  const Color4B colour = premultiplied(color_, opacity);
  Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
  Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    quad[i].position = Vec3(world * glm::vec4(corners[i], 0, 1));
    quad[i].color = colour;
    quad[i].uv = {0, 0};
  }
  renderer.drawQuad(nullptr, BlendFunc::alphaPremultiplied(), quad);
}

}  // namespace engine
