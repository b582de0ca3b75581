/*
 * Turns a picture and a content size into one textured quad. Each way of choosing a picture ends
 * in setSpriteFrame(SpriteFrame*), which holds the frame and takes its original size as the
 * content size; draw then asks quad for the rectangle and texture coordinates and hands them to
 * the renderer. A picture that fails to load leaves the earlier frame in place, and without a
 * frame draw does nothing.
 */
#include "render/Sprite.h"

#include "render/TextureCache.h"

namespace engine {

Ptr<Sprite> Sprite::create() { return make<Sprite>(); }

Ptr<Sprite> Sprite::create(const std::string& file) {
  auto s = create();
  s->setTexture(file);
  return s;
}

Ptr<Sprite> Sprite::create(const std::string& file, Rect rect) {
  auto s = create();
  s->setSource(file);
  if (auto t = TextureCache::instance().add(file)) s->setSpriteFrame(SpriteFrame::create(t, rect));
  return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  auto s = create();
  s->setSpriteFrame(name);
  // Keeps the name as the source even when the lookup above found no frame.
  s->setSource(name);
  return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto s = create();
  s->setSpriteFrame(frame);
  return s;
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture> texture) {
  auto s = create();
  s->setTexture(std::move(texture));
  return s;
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture> texture, Rect rect, bool rotated) {
  auto s = create();
  if (texture) s->setSpriteFrame(SpriteFrame::create(std::move(texture), rect, rotated));
  return s;
}

void Sprite::setTexture(const std::string& file) {
  // Set before the load, so that the overload below finds a source and does not put the texture's
  // path in its place.
  setSource(file);
  if (auto t = TextureCache::instance().add(file)) setTexture(t);
}

void Sprite::setTexture(Ptr<Texture> texture) {
  if (!texture) return;
  if (source().empty()) setSource(texture->path());
  // Read first, because the move in the next statement empties the pointer.
  Size s = texture->size();
  setSpriteFrame(SpriteFrame::create(std::move(texture), {{0, 0}, s}));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  frame_ = frame;
  // This undoes an earlier stretch, so a content size of one's own must be set after the picture.
  setContentSize(frame->originalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
  if (auto* f = SpriteFrameCache::instance().get(name)) {
    setSpriteFrame(f);
    setSource(name);
  }
}

bool Sprite::quad(Rect& local, Vec2 uv[4]) const {
  if (!frame_ || !frame_->texture()) return false;
  Size original = frame_->originalSize(), content = contentSize();
  if (original.width <= 0 || original.height <= 0) return false;
  float sx = content.width / original.width, sy = content.height / original.height;
  Size trimmed = frame_->rect().size;
  Vec2 offset = frame_->offset();
  // The offset runs from centre to centre, so mirroring the picture only changes its sign.
  if (flipX_) offset.x = -offset.x;
  if (flipY_) offset.y = -offset.y;
  // An original width of 100 trimmed to 60 with offset 5 starts at 25, or at 15 when flipped; sx
  // then scales that to the content size.
  float x0 = (original.width - trimmed.width) / 2 + offset.x, y0 = (original.height - trimmed.height) / 2 + offset.y;
  local = {{x0 * sx, y0 * sy}, {trimmed.width * sx, trimmed.height * sy}};
  float u0 = flipX_ ? 1.f : 0.f, u1 = 1 - u0, vBottom = flipY_ ? 0.f : 1.f, vTop = 1 - vBottom;
  uv[0] = frame_->uv(u0, vBottom);
  uv[1] = frame_->uv(u1, vBottom);
  uv[2] = frame_->uv(u0, vTop);
  uv[3] = frame_->uv(u1, vTop);
  return true;
}

void Sprite::draw(Renderer& renderer, const Mat4& world) {
  Rect local;
  Vec2 uv[4];
  if (!quad(local, uv)) return;
  renderer.drawRect(world, frame_->texture(), blend_, local, uv, premultiplied(displayedColor(), displayedOpacity()));
}

}  // namespace engine
