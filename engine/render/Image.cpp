#include "render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "core/Log.h"

namespace engine {

Ptr<Image> Image::create(const std::string& name) {
  auto bytes = Files::instance().read(name);
  if (!bytes) return nullptr;
  return decode(*bytes, name);
}

Ptr<Image> Image::decode(const Bytes& encoded, const std::string& name) {
  if (encoded.empty()) {
    log::missing(name, "empty image file");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), int(encoded.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    log::missing(name, "not a readable image");
    return nullptr;
  }
  bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || surface->format->palette;
  Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;  // byte order R, G, B(, A)
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
  SDL_FreeSurface(surface);
  if (!converted) {
    log::missing(name, "not a readable image");
    return nullptr;
  }
  int bpp = alpha ? 4 : 3;
  Bytes pixels(size_t(converted->w) * converted->h * bpp);
  SDL_LockSurface(converted);
  for (int row = 0; row < converted->h; ++row)
    std::memcpy(pixels.data() + size_t(row) * converted->w * bpp,
                static_cast<uint8_t*>(converted->pixels) + size_t(row) * converted->pitch, size_t(converted->w) * bpp);
  SDL_UnlockSurface(converted);
  auto image = fromPixels(converted->w, converted->h, bpp, std::move(pixels));
  SDL_FreeSurface(converted);
  return image;
}

Ptr<Image> Image::fromPixels(int width, int height, int bytesPerPixel, Bytes pixels) {
  if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4) ||
      pixels.size() != size_t(width) * height * bytesPerPixel)
    return nullptr;
  auto image = make<Image>();
  image->width_ = width;
  image->height_ = height;
  image->bytesPerPixel_ = bytesPerPixel;
  image->pixels_ = std::move(pixels);
  return image;
}

Color4B Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = pixels_.data() + (size_t(y) * width_ + x) * bytesPerPixel_;
  return {p[0], p[1], p[2], uint8_t(bytesPerPixel_ == 4 ? p[3] : 255)};
}

Bytes Image::rgba() const {
  if (bytesPerPixel_ == 4) return pixels_;
  Bytes out(size_t(width_) * height_ * 4);
  for (size_t i = 0, n = size_t(width_) * height_; i < n; ++i) {
    std::memcpy(&out[i * 4], &pixels_[i * 3], 3);
    out[i * 4 + 3] = 255;
  }
  return out;
}

bool Image::savePng(const std::string& path) const {
  Bytes data = rgba();
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(data.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) log::info("could not save {}: {}", path, IMG_GetError());
  return ok;
}

}  // namespace engine
