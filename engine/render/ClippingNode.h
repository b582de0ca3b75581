#pragma once

#include "scene/Node.h"

namespace engine {

// Draws its children only where its stencil node draws (fragments whose alpha is above the threshold; with the
// threshold at 1, every fragment the stencil draws). The stencil is drawn in the clipping node's space and is
// not itself shown. Clipping nodes nest.
class ClippingNode : public Node {
 public:
  static Ptr<ClippingNode> create(Ptr<Node> stencil = nullptr);
  void setStencil(Ptr<Node> stencil) { stencil_ = std::move(stencil); }
  Node* stencil() const { return stencil_.get(); }
  void setAlphaThreshold(float t) { alphaThreshold_ = t; }
  float alphaThreshold() const { return alphaThreshold_; }

  void visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible = true) override;

 private:
  Ptr<Node> stencil_;
  float alphaThreshold_ = 1;
};

// Draws its children only inside its own content rectangle (on screen: the rectangle's bounding box), the cheap
// clip of scroll views.
class ClippingRectNode : public Node {
 public:
  static Ptr<ClippingRectNode> create(Size size);
  void setClippingEnabled(bool on) { enabled_ = on; }
  bool isClippingEnabled() const { return enabled_; }

  void visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible = true) override;

 private:
  bool enabled_ = true;
};

}  // namespace engine
