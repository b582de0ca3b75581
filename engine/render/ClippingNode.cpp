/*
 * Limits what a node and its children draw, either to the shape of a stencil node or to a
 * rectangle. Both wrap the ordinary visit in clip state set on the renderer, which must be undone
 * afterwards or it would reach nodes drawn later.
 */
#include "render/ClippingNode.h"

#include "render/Renderer.h"

namespace engine {

Ptr<ClippingNode> ClippingNode::create(Ptr<Node> stencil) {
  auto c = make<ClippingNode>();
  c->setStencil(std::move(stencil));
  return c;
}

void ClippingNode::visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible) {
  if (!isVisible() || !parentVisible) return;
  if (!stencil_) return Node::visit(renderer, parentTransform, parentVisible);
  Mat4 world = parentTransform * localTransform();
  float threshold = alphaThreshold_ < 1 ? alphaThreshold_ : -1.f;
  renderer.beginStencil(threshold);
  stencil_->visit(renderer, world);
  renderer.endStencil();
  Node::visit(renderer, parentTransform, parentVisible);
  // The stencil is visited a second time with the same transform, so that the removal covers just
  // what was marked.
  renderer.beginStencilRemoval();
  stencil_->visit(renderer, world);
  renderer.popStencil();
}

Ptr<ClippingRectNode> ClippingRectNode::create(Size size) {
  auto c = make<ClippingRectNode>();
  c->setContentSize(size);
  return c;
}

void ClippingRectNode::visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible) {
  if (!isVisible() || !parentVisible) return;
  if (!enabled_) return Node::visit(renderer, parentTransform, parentVisible);
  Mat4 world = parentTransform * localTransform();
  Size s = contentSize();
  // The box of the rectangle's corners in world points.
  Vec2 lo(1e9f), hi(-1e9f);
  // All four corners are needed because the node may be rotated: a 100 by 100 square turned by 45
  // degrees clips to an upright box about 141 wide.
  for (Vec2 c : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
    Vec2 p = Vec2(world * glm::vec4(c, 0, 1));
    lo = glm::min(lo, p), hi = glm::max(hi, p);
  }
  renderer.pushClipRect({lo, {hi.x - lo.x, hi.y - lo.y}});
  Node::visit(renderer, parentTransform, parentVisible);
  renderer.popClipRect();
}

}  // namespace engine
