#pragma once

#include "scene/Scene.h"

namespace engine {

// The outgoing scene fades to a colour over the first half, the incoming one fades in from it over the second.
class FadeTransition : public TransitionScene {
 public:
  static Ptr<FadeTransition> create(float duration, Ptr<Scene> in, Color3B color = Color3B::black());
  FadeTransition(float duration, Ptr<Scene> in, Color3B color);

 protected:
  void drawScenes(Renderer& renderer, const Mat4& transform) override;

 private:
  Color3B color_;
};

// The incoming scene slides in over the outgoing one, from the right or from the left edge, slowing down as it
// arrives.
class SlideInTransition : public TransitionScene {
 public:
  static Ptr<SlideInTransition> fromRight(float duration, Ptr<Scene> in);
  static Ptr<SlideInTransition> fromLeft(float duration, Ptr<Scene> in);
  SlideInTransition(float duration, Ptr<Scene> in, bool fromRight);

 protected:
  void place(float p) override;

 private:
  bool fromRight_;
};

}  // namespace engine
