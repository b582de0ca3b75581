/*
 * Maps pictures to rectangles of shared textures and keeps them by name. Loading an atlas reads
 * the list, settles the texture file, loads that texture once and makes a frame for each entry
 * that fits inside it. Sprites look frames up by name and call uv to turn fractions of the picture
 * into texture coordinates, so they need not know whether a frame is stored rotated. The cache is
 * one shared object, and a frame added under a name already in use replaces the earlier one.
 */
#include "render/SpriteFrame.h"

#include <cmath>

#include "core/Log.h"
#include "render/TextureCache.h"
#include "storage/PropertyList.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::create(Ptr<Texture> texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
  auto f = make<SpriteFrame>();
  f->texture_ = std::move(texture);
  f->rect_ = rect;
  f->rotated_ = rotated;
  f->offset_ = offset;
  // An original width of 0 means the frame was not trimmed.
  f->originalSize_ = originalSize.width > 0 ? originalSize : rect.size;
  return f;
}

Ptr<SpriteFrame> SpriteFrame::create(const std::string& file, Rect rect) {
  auto texture = TextureCache::instance().add(file);
  if (!texture) return nullptr;
  auto f = create(texture, rect);
  f->setName(file);
  return f;
}

Vec2 SpriteFrame::uv(float u, float v) const {
  float tw = texture_ ? float(texture_->width()) : 1.f, th = texture_ ? float(texture_->height()) : 1.f;
  float x, y;
  if (rotated_) {  // turned clockwise: the frame's left edge lies along the stored rectangle's top
    // A 30 x 50 frame at (10, 20) covers 50 x 30 pixels: its top-left (0, 0) maps to pixel (60,
    // 20) and its bottom-left (0, 1) to (10, 20).
    x = rect_.origin.x + (1 - v) * rect_.size.height;
    y = rect_.origin.y + u * rect_.size.width;
  } else {
    x = rect_.origin.x + u * rect_.size.width;
    y = rect_.origin.y + v * rect_.size.height;
  }
  return {x / tw, y / th};
}

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

size_t SpriteFrameCache::addSpriteFrames(const std::string& plist) {
  Value root = PropertyList::read(plist);
  if (root.isNull()) return 0;  // already logged
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which leaves the folder
  // empty.
  std::string folder = plist.substr(0, plist.find_last_of('/') + 1);
  std::string texture = root["texture"].asString();
  if (texture.empty()) {
    auto dot = plist.find_last_of('.');
    // A dot inside the folder part is no extension: ui/icons.plist gives ui/icons.png, while
    // ui.v2/icons gives ui.v2/icons.png.
    texture = plist.substr(0, dot == std::string::npos || dot < folder.size() ? plist.size() : dot) + ".png";
  } else {
    texture = folder + texture;
  }
  return addFrames(root, plist, texture);
}

size_t SpriteFrameCache::addSpriteFrames(const std::string& plist, const std::string& textureFile) {
  Value root = PropertyList::read(plist);
  if (root.isNull()) return 0;  // already logged
  return addFrames(root, plist, textureFile);
}

size_t SpriteFrameCache::addFrames(const Value& root, const std::string& plist, const std::string& textureFile) {
  const Value& frames = root["frames"];
  if (!frames.isMap()) {
    log::missing(plist, "no frames in the atlas");
    return 0;
  }
  auto texture = TextureCache::instance().add(textureFile);
  if (!texture) return 0;
  size_t added = 0;
  bool outside = false;
  for (const auto& [name, v] : frames.asMap()) {
    Rect rect{{v["x"].asFloat(), v["y"].asFloat()}, {v["w"].asFloat(), v["h"].asFloat()}};
    bool rotated = v["rotated"].asBool();
    // The space taken in the texture, with the sides swapped for a rotated frame: 30 x 50 at x =
    // 60 reaches 110, too far for a texture 100 wide.
    float sw = rotated ? rect.size.height : rect.size.width, sh = rotated ? rect.size.width : rect.size.height;
    if (!v.isMap() || sw <= 0 || sh <= 0 || rect.minX() < 0 || rect.minY() < 0 ||
        rect.minX() + sw > float(texture->width()) || rect.minY() + sh > float(texture->height())) {
      // Only noted here, so that many bad entries still give a single log line after the loop.
      outside = true;
      continue;
    }
    Size original{v["sourceW"].asFloat(), v["sourceH"].asFloat()};
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    auto frame =
        SpriteFrame::create(texture, rect, rotated, {v["offsetX"].asFloat(), v["offsetY"].asFloat()}, original);
    frame->setName(name);
    frames_[name] = frame;
    ++added;
  }
  if (outside) log::missing(plist, "frames outside the texture were left out");
  return added;
}

void SpriteFrameCache::add(Ptr<SpriteFrame> frame, const std::string& name) {
  if (!frame) return;
  // Must come before the move, which empties the pointer.
  frame->setName(name);
  frames_[name] = std::move(frame);
}

// The map keeps its hold on the frame; the caller gets a bare pointer.
SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::get(const std::string& name) const {
  SpriteFrame* f = find(name);
  if (!f) log::missing(name, "no such sprite frame");
  return f;
}

}  // namespace engine
