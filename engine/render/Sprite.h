#pragma once

#include <string>

#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "scene/Node.h"

namespace engine {

// A picture: a whole image file or a sprite frame. Its content size is the picture's (original) size; a content
// size set later stretches the picture. Colour and opacity are the node's displayed ones.
class Sprite : public Node {
 public:
  // An empty sprite (draws nothing until it gets a picture).
  static Ptr<Sprite> create();
  // A sprite is placed by its centre unless told otherwise.
  Sprite() { setAnchor({0.5f, 0.5f}); }
  // From an image file; empty (and the file logged) when it cannot be read.
  static Ptr<Sprite> create(const std::string& file);
  // A rectangle of an image file, in pixels from its top-left corner.
  static Ptr<Sprite> create(const std::string& file, Rect rect);
  static Ptr<Sprite> createWithSpriteFrameName(const std::string& name);
  static Ptr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
  static Ptr<Sprite> createWithTexture(Ptr<Texture> texture);
  static Ptr<Sprite> createWithTexture(Ptr<Texture> texture, Rect rect, bool rotated = false);

  // The whole image of a file (the content size follows); a missing file is logged and leaves the picture as it was.
  void setTexture(const std::string& file);
  void setTexture(Ptr<Texture> texture);
  Texture* texture() const { return frame_ ? frame_->texture() : nullptr; }
  void setSpriteFrame(SpriteFrame* frame);
  // By name in the frame cache; a missing name is logged and leaves the picture as it is.
  void setSpriteFrame(const std::string& name);
  SpriteFrame* spriteFrame() const { return frame_.get(); }

  void setFlippedX(bool on) { flipX_ = on; }
  void setFlippedY(bool on) { flipY_ = on; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  BlendFunc blendFunc() const { return blend_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }

  void draw(Renderer& renderer, const Mat4& world) override;

 protected:
  // The picture's rectangle in the node's space and its texture coordinates (bl, br, tl, tr).
  bool quad(Rect& local, Vec2 uv[4]) const;

 private:
  Ptr<SpriteFrame> frame_;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_;
};

}  // namespace engine
