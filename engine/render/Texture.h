#pragma once

#include <string>

#include "core/Files.h"
#include "core/Ref.h"
#include "render/Image.h"
#include "scene/Types.h"

namespace engine {

// A picture on the graphics card. Pixels are stored premultiplied; rows from the top, so uv (0, 0) is the top left.
// The pixels are sent at the first draw, so textures (and their sizes) exist without a graphics context too.
// Sizes are in pixels, drawn at one point per pixel.
class Texture : public Ref {
 public:
  static Ptr<Texture> create(const Image& image);
  // Straight-alpha RGBA pixels, rows from the top (moved in, and premultiplied in place).
  static Ptr<Texture> fromRgba(int width, int height, Bytes rgba);
  // Straight alpha to premultiplied, each channel rounded to the nearest.
  static void premultiply(Bytes& rgba);
  // An empty texture for drawing into (render textures); owns a frame buffer when one can be made.
  static Ptr<Texture> createTarget(int width, int height);
  ~Texture() override;

  // Bytes of pixels held by every texture alive, on the card or waiting for it (mipmaps not counted).
  static size_t bytesAlive();

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {float(width_), float(height_)}; }

  // The graphics library's name for the texture, uploading it first; 0 without a graphics context.
  uint32_t glName() const;
  // The frame buffer of a target texture (made at first use); 0 for other textures or without a context.
  uint32_t framebuffer();
  const std::string& path() const { return path_; }
  void setPath(std::string p) { path_ = std::move(p); }

 private:
  void upload() const;
  bool makeFramebuffer();

  int width_ = 0, height_ = 0;
  mutable Bytes pending_;  // premultiplied pixels waiting for upload
  mutable uint32_t name_ = 0;
  uint32_t framebuffer_ = 0, depthStencil_ = 0;
  bool target_ = false;
  std::string path_;
};

}  // namespace engine
