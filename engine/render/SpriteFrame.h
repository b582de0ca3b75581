#pragma once

#include <map>
#include <string>

#include "core/Value.h"
#include "render/Texture.h"

namespace engine {

// A rectangle of a texture shown as one picture. The rectangle is in texture pixels from the top-left corner, its
// size as shown; a rotated frame is stored in the texture turned 90 degrees clockwise (so it covers h x w pixels).
// A trimmed frame remembers its original size and the offset of its centre from the original's centre (y up).
class SpriteFrame : public Ref {
 public:
  static Ptr<SpriteFrame> create(Ptr<Texture> texture, Rect rect, bool rotated = false, Vec2 offset = {0, 0},
                                 Size originalSize = {});
  // A rectangle of an image file; nullptr (the file is logged) when the file cannot be read.
  static Ptr<SpriteFrame> create(const std::string& file, Rect rect);

  Texture* texture() const { return texture_.get(); }
  Rect rect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  Vec2 offset() const { return offset_; }
  Size originalSize() const { return originalSize_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // Texture coordinates of a point of the frame given as fractions (u from the left, v from the top).
  Vec2 uv(float u, float v) const;

 private:
  Ptr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_{0, 0};
  Size originalSize_;
  std::string name_;
};

// Named frames of the loaded atlases.
//
// An atlas is a property list:
//   frames   dict: frame name -> dict of
//              x, y, w, h       integers: the rectangle in the texture (see SpriteFrame)
//              rotated          bool, optional: stored turned 90 degrees clockwise
//              offsetX, offsetY reals, optional: trimmed centre minus original centre, in pixels, y up
//              sourceW, sourceH integers, optional: the size before trimming (default w, h)
//   texture  string, optional: the texture file, relative to the list's folder (default: the list's name with .png)
// The texture may be an encrypted one (see AtlasCipher.h), whatever its file name says.
class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  // Adds the frames of an atlas; returns how many. A missing or damaged list or texture gives one missing line
  // and no frames.
  size_t addSpriteFrames(const std::string& plist, const std::string& textureFile);
  size_t addSpriteFrames(const std::string& plist);
  void add(Ptr<SpriteFrame> frame, const std::string& name);
  // The frame, or nullptr without a log line.
  SpriteFrame* find(const std::string& name) const;
  // The frame, or nullptr with one missing line naming it.
  SpriteFrame* get(const std::string& name) const;
  bool has(const std::string& name) const { return find(name) != nullptr; }
  void remove(const std::string& name) { frames_.erase(name); }
  void removeAll() { frames_.clear(); }
  size_t count() const { return frames_.size(); }

 private:
  size_t addFrames(const Value& root, const std::string& plist, const std::string& textureFile);

  std::map<std::string, Ptr<SpriteFrame>> frames_;
};

}  // namespace engine
