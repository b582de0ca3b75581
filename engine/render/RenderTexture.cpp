/*
 * Lets nodes be drawn into a texture, which a sprite then shows as part of the scene. begin()
 * redirects the current renderer to the texture's frame buffer and remembers it in renderer_,
 * which stays set until end() restores the previous target. render() draws only while that pointer
 * is set.
 */
#include "render/RenderTexture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Ptr<RenderTexture> RenderTexture::create(int width, int height) {
  auto rt = make<RenderTexture>();
  if (!rt->initWithSize(width, height)) return nullptr;
  return rt;
}

RenderTexture::RenderTexture() { setAnchor({0.5f, 0.5f}); }

bool RenderTexture::initWithSize(int width, int height) {
  texture_ = Texture::createTarget(width, height);
  if (!texture_) return false;
  sprite_ = Sprite::createWithTexture(texture_);
  sprite_->setFlippedY(true);  // the frame buffer's first row is the bottom
  sprite_->setAnchor({0, 0});
  setContentSize(texture_->size());
  return true;
}

void RenderTexture::begin() {
  Renderer* r = Renderer::current();
  // Also does nothing when a pass is already open, so begin() calls don't nest and one end()
  // closes the pass.
  if (!r || !texture_ || renderer_) return;
  uint32_t fb = texture_->framebuffer();
  if (!fb) return;
  renderer_ = r;
  float w = float(texture_->width()), h = float(texture_->height());
  r->pushTarget(fb, texture_->width(), texture_->height(), glm::ortho(0.f, w, 0.f, h, -1024.f, 1024.f));
}

void RenderTexture::end() {
  if (!renderer_) return;
  renderer_->popTarget();
  renderer_ = nullptr;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  // Opens a pass only if none is running, and closes only the one it opened, so a caller's pass
  // survives. newImage() does the same.
  bool own = !renderer_;
  if (own) begin();
  if (renderer_) renderer_->clear({r, g, b, a});
  if (own) end();
}

void RenderTexture::render(Node* node) {
  if (renderer_ && node) node->visit(*renderer_, Mat4(1.f));
}

Ptr<Image> RenderTexture::newImage() {
  bool own = !renderer_;
  if (own) begin();
  Ptr<Image> image = renderer_ ? renderer_->readPixels() : nullptr;
  if (own) end();
  return image;
}

void RenderTexture::draw(Renderer& renderer, const Mat4& world) {
  if (sprite_) {
    sprite_->setColor(displayedColor());
    sprite_->setOpacity(displayedOpacity());
    sprite_->visit(renderer, world);
  }
}

}  // namespace engine
