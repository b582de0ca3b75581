/*
 * Turns the progress of a scene change into what one frame shows: a flat colour drawn over one of
 * the two scenes, or a sideways offset for the incoming one. The base class holds the scenes and
 * keeps the time.
 */
#include "render/Transitions.h"

#include <cmath>

#include "render/Renderer.h"
#include "scene/Director.h"

namespace engine {

Ptr<FadeTransition> FadeTransition::create(float duration, Ptr<Scene> in, Color3B color) {
  return make<FadeTransition>(duration, std::move(in), color);
}

FadeTransition::FadeTransition(float duration, Ptr<Scene> in, Color3B color)
    : TransitionScene(duration, std::move(in)), color_(color) {}

void FadeTransition::drawScenes(Renderer& renderer, const Mat4& transform) {
  float p = progress();
  // The scenes swap at p = 0.5, where the cover is at its full 255, so the cut itself is hidden.
  Scene* shown = p < 0.5f ? outScene() : inScene();
  if (shown) shown->visit(renderer, transform);
  float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
  // At p = 0.25 the cover is 0.5 and the opacity is lround(127.5) = 128.
  auto opacity = uint8_t(std::lround(std::clamp(cover, 0.f, 1.f) * 255));
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  Rect screen{Director::instance().visibleOrigin(), Director::instance().visibleSize()};
  renderer.drawRect(transform, nullptr, BlendFunc{}, screen, uv, premultiplied(color_, opacity));
}

Ptr<SlideInTransition> SlideInTransition::fromRight(float duration, Ptr<Scene> in) {
  return make<SlideInTransition>(duration, std::move(in), true);
}

Ptr<SlideInTransition> SlideInTransition::fromLeft(float duration, Ptr<Scene> in) {
  return make<SlideInTransition>(duration, std::move(in), false);
}

SlideInTransition::SlideInTransition(float duration, Ptr<Scene> in, bool fromRight)
    : TransitionScene(duration, std::move(in)), fromRight_(fromRight) {}

void SlideInTransition::place(float p) {
  if (!inScene()) return;
  // The square root is steep at first and flatter near 1: at p = 0.25 a screen 750 points wide has
  // 375 points left to go.
  float eased = std::sqrt(std::clamp(p, 0.f, 1.f));
  float width = Director::instance().visibleSize().width;
  inScene()->setPosition((fromRight_ ? 1 : -1) * width * (1 - eased), 0);
}

}  // namespace engine
