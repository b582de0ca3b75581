/*
 * Fills a node's content rectangle with one colour and, on request, blocks touches. A new layer
 * takes the director's visible size, and the sized factory then overrides it. Touch blocking hangs
 * on a listener that exists only while it is switched on.
 */
#include "render/LayerColor.h"

#include "scene/Director.h"

namespace engine {

Ptr<LayerColor> LayerColor::create() { return make<LayerColor>(); }

Ptr<LayerColor> LayerColor::create(Color4B color) {
  auto l = create();
  l->setColor4B(color);
  return l;
}

Ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
  auto l = create(color);
  l->setContentSize({width, height});
  return l;
}

// A layer's colour and opacity are its own look: a see-through dimmer does not hide what is put on it.
LayerColor::LayerColor() {
  setContentSize(Director::instance().visibleSize());
  setCascadeColor(false);
  setCascadeOpacity(false);
}

void LayerColor::setColor4B(Color4B c) {
  setColor({c.r, c.g, c.b});
  setOpacity(c.a);
}

void LayerColor::setSwallowsTouches(bool on) {
  auto& events = Director::instance().events();
  // The old listener goes first, so a second call with true leaves one registered.
  if (listener_) events.removeListener(listener_);
  listener_ = nullptr;
  if (!on) return;
  listener_ = TouchListener::create();
  listener_->setSwallowTouches(true);
  listener_->onBegan = [this](Touch&) { return isVisibleOnScreen(); };
  events.addListener(listener_, this);
}

void LayerColor::draw(Renderer& renderer, const Mat4& world) {
  Size s = contentSize();
  if (s.width <= 0 || s.height <= 0) return;
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // With no texture the renderer samples its white pixel, so the uv values don't matter.
  renderer.drawRect(world, nullptr, blend_, {{0, 0}, s}, uv, premultiplied(displayedColor(), displayedOpacity()));
}

}  // namespace engine
