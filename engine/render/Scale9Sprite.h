#pragma once

#include "render/Sprite.h"

namespace engine {

// A nine-slice picture: the corners keep their size, the edges stretch one way and the middle both ways as the
// content size changes. Cap insets are the middle rectangle in the picture's points (from its bottom-left
// corner); without them the picture is cut in thirds.
class Scale9Sprite : public Sprite {
 public:
  static Ptr<Scale9Sprite> create(const std::string& file);
  static Ptr<Scale9Sprite> create(const std::string& file, Rect capInsets);
  static Ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& name);
  static Ptr<Scale9Sprite> createWithSpriteFrame(SpriteFrame* frame);

  void setCapInsets(Rect insets) { insets_ = insets; }
  Rect capInsets() const;
  // The picture's own size.
  Size originalSize() const { return spriteFrame() ? spriteFrame()->originalSize() : Size{}; }
  // Off: drawn as a plain (stretched) sprite.
  void setScale9Enabled(bool on) { enabled_ = on; }
  bool isScale9Enabled() const { return enabled_; }

  void draw(Renderer& renderer, const Mat4& world) override;

 private:
  Rect insets_;
  bool enabled_ = true;
};

}  // namespace engine
