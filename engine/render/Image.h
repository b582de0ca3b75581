#pragma once

#include <string>

#include "core/Files.h"
#include "core/Ref.h"
#include "scene/Types.h"

namespace engine {

// Decoded pixels, rows from the top, straight (not premultiplied) alpha: 4 bytes a pixel (RGBA) when the file has
// an alpha channel, else 3 (RGB).
class Image : public Ref {
 public:
  // From a file through the search paths; nullptr and one missing line when it cannot be read or decoded.
  static Ptr<Image> create(const std::string& name);
  // From encoded bytes (PNG, JPEG...); `name` is only for the log.
  static Ptr<Image> decode(const Bytes& encoded, const std::string& name);
  // A PNG only, logging nothing: nullptr when the bytes are not a readable PNG. Safe on any thread.
  static Ptr<Image> decodePng(const Bytes& encoded);
  // From raw pixels.
  static Ptr<Image> fromPixels(int width, int height, int bytesPerPixel, Bytes pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  int bytesPerPixel() const { return bytesPerPixel_; }
  bool hasAlpha() const { return bytesPerPixel_ == 4; }
  const uint8_t* data() const { return pixels_.data(); }
  size_t dataLength() const { return pixels_.size(); }
  const Bytes& pixels() const { return pixels_; }

  // The pixel at column x and row y (row 0 at the top); opaque when there is no alpha channel.
  Color4B pixel(int x, int y) const;
  // Always 4 bytes a pixel.
  Bytes rgba() const;
  // The same, moved out when the pixels already are RGBA: the image is left empty. For a picture decoded only to be
  // uploaded, which then needs no second copy of its pixels.
  Bytes takeRgba();
  bool savePng(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0, bytesPerPixel_ = 4;
  Bytes pixels_;
};

}  // namespace engine
