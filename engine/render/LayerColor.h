#pragma once

#include "render/Renderer.h"
#include "scene/Events.h"
#include "scene/Node.h"

namespace engine {

// A rectangle of one colour (its content size; the visible size by default). It can swallow every touch that
// begins while it is on screen, so nothing beneath hears it.
class LayerColor : public Node {
 public:
  static Ptr<LayerColor> create();
  static Ptr<LayerColor> create(Color4B color);
  static Ptr<LayerColor> create(Color4B color, float width, float height);
  LayerColor();

  // Sets the colour and the opacity together.
  void setColor4B(Color4B c);
  void setSwallowsTouches(bool on);
  bool swallowsTouches() const { return listener_ != nullptr; }
  BlendFunc blendFunc() const { return blend_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }

  void draw(Renderer& renderer, const Mat4& world) override;

 private:
  Ptr<TouchListener> listener_;
  BlendFunc blend_;
};

}  // namespace engine
