/*
 * Draws a picture as up to nine quads, so that its corners can hold their size while the rest
 * stretches. The factories only fill in the picture and the insets; draw does the slicing, cutting
 * source and content into three columns and three rows and pairing each source slice with its
 * target. The cuts are worked out again on each draw, so a new content size or new insets need no
 * further call.
 */
#include "render/Scale9Sprite.h"

#include <algorithm>

namespace engine {

Ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file) {
  auto s = make<Scale9Sprite>();
  s->setTexture(file);
  return s;
}

Ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, Rect capInsets) {
  auto s = create(file);
  s->setCapInsets(capInsets);
  return s;
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
  auto s = make<Scale9Sprite>();
  s->setSpriteFrame(name);
  // Set here as well, because setSpriteFrame(name) records the source only when the frame is
  // found.
  s->setSource(name);
  return s;
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto s = make<Scale9Sprite>();
  s->setSpriteFrame(frame);
  return s;
}

// Insets without a positive width and height count as unset: a 90 x 60 picture then gives a middle
// rectangle at (30, 20) of size 30 x 20.
Rect Scale9Sprite::capInsets() const {
  if (insets_.size.width > 0 && insets_.size.height > 0) return insets_;
  Size o = originalSize();
  return {{o.width / 3, o.height / 3}, {o.width / 3, o.height / 3}};
}

void Scale9Sprite::draw(Renderer& renderer, const Mat4& world) {
  SpriteFrame* frame = spriteFrame();
  if (!enabled_ || !frame || !frame->texture()) return Sprite::draw(renderer, world);
  // Slices over the frame's trimmed rectangle, which is taken as the whole picture.
  Size src = frame->rect().size, dst = contentSize();
  if (src.width <= 0 || src.height <= 0) return;
  Rect in = capInsets();
  float sx[4] = {0, std::clamp(in.minX(), 0.f, src.width), std::clamp(in.maxX(), 0.f, src.width), src.width};
  float sy[4] = {0, std::clamp(in.minY(), 0.f, src.height), std::clamp(in.maxY(), 0.f, src.height), src.height};
  // Corners keep their size unless the content is smaller than both together; then they shrink alike.
  auto targets = [](const float* s, float total, float* d) {
    // With cuts 0, 10, 20, 30 a total of 100 gives 0, 10, 90, 100; a total of 10 gives k = 0.5 and
    // 0, 5, 5, 10, an empty middle that is skipped below.
    float fixed = s[1] + (s[3] - s[2]);
    float k = fixed > total && fixed > 0 ? total / fixed : 1.f;
    d[0] = 0, d[1] = s[1] * k, d[2] = total - (s[3] - s[2]) * k, d[3] = total;
  };
  float dx[4], dy[4];
  targets(sx, dst.width, dx);
  targets(sy, dst.height, dy);
  Color4B color = premultiplied(displayedColor(), displayedOpacity());
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (dx[i + 1] - dx[i] <= 0 || dy[j + 1] - dy[j] <= 0) continue;
      // Fractions of the frame: u from the left, v from the top.
      float u0 = sx[i] / src.width, u1 = sx[i + 1] / src.width;
      // sy counts up from the bottom but v down from the top: a cut at 10 of 40 becomes v = 0.75.
      float vb = 1 - sy[j] / src.height, vt = 1 - sy[j + 1] / src.height;
      if (isFlippedX()) u0 = 1 - u0, u1 = 1 - u1;
      if (isFlippedY()) vb = 1 - vb, vt = 1 - vt;
      Vec2 uv[4] = {frame->uv(u0, vb), frame->uv(u1, vb), frame->uv(u0, vt), frame->uv(u1, vt)};
      Rect local{{dx[i], dy[j]}, {dx[i + 1] - dx[i], dy[j + 1] - dy[j]}};
      renderer.drawRect(world, frame->texture(), blendFunc(), local, uv, color);
    }
}

}  // namespace engine
