#include "render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>

#include "core/Log.h"

namespace engine {

Ptr<Image> Image::create(const std::string& name) {
  auto bytes = Files::instance().read(name);
  if (!bytes) return nullptr;
  return decode(*bytes, name);
}

namespace {

// A PNG read by the reference decoder straight into the image's bytes: the art is nearly all PNG, and the general
// path costs a surface and two copies more, tens of milliseconds for a screen's pictures. The same layouts as that
// path: RGB stays 3 bytes a pixel, and every other kind (grey, palette, with alpha) becomes RGBA. Nothing, and
// nothing logged, for a file this reader does not take; the general path then decides.
struct PngReader {
  explicit PngReader(const Bytes& e) : encoded(e) {}
  const Bytes& encoded;
  size_t offset = 0;
  Bytes pixels;
  std::vector<png_bytep> rows;
  int width = 0, height = 0, bytesPerPixel = 0;

  static void read(png_structp png, png_bytep out, png_size_t length) {
    auto* self = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > self->encoded.size() - self->offset) png_error(png, "truncated");
    std::memcpy(out, self->encoded.data() + self->offset, length);
    self->offset += length;
  }
  // Errors and warnings stay silent here (the general path logs what fails): an error returns to decode().
  static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void quiet(png_structp, png_const_charp) {}

  bool decode() {
    if (encoded.size() < 8 || png_sig_cmp(encoded.data(), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
      png_destroy_read_struct(&png, nullptr, nullptr);
      return false;
    }
    // Errors come back here; nothing with a destructor is made between this point and the reads.
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_read_struct(&png, &info, nullptr);
      return false;
    }
    png_set_read_fn(png, this, read);
    // A header claiming more than any texture can be fails here rather than at the allocation.
    png_set_user_limits(png, 16384, 16384);
    // The file's own checksum of its pixel stream is skipped: a damaged stream still fails to inflate.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    // Grey with a transparent grey is left to the general path, as it is read there.
    if (type == PNG_COLOR_TYPE_GRAY && png_get_valid(png, info, PNG_INFO_tRNS)) {
      png_destroy_read_struct(&png, &info, nullptr);
      return false;
    }
    // A transparent colour marks clear pixels in every kind but RGB, which the general path keeps without alpha.
    const bool clearColour = type != PNG_COLOR_TYPE_RGB && png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
      png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
    }
    if (clearColour) png_set_tRNS_to_alpha(png);
    if (type != PNG_COLOR_TYPE_RGB && !(type & PNG_COLOR_MASK_ALPHA) && !clearColour)
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    bytesPerPixel = int(png_get_channels(png, info));
    if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4) ||
        png_get_rowbytes(png, info) != size_t(width) * size_t(bytesPerPixel)) {
      png_destroy_read_struct(&png, &info, nullptr);
      return false;
    }
    pixels.resize(size_t(width) * size_t(height) * size_t(bytesPerPixel));
    rows.resize(size_t(height));
    for (int r = 0; r < height; ++r)
      rows[size_t(r)] = pixels.data() + size_t(r) * size_t(width) * size_t(bytesPerPixel);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
};

}  // namespace

Ptr<Image> Image::decodePng(const Bytes& encoded) {
  if (encoded.empty()) return nullptr;
  if (auto png = std::make_unique<PngReader>(encoded); png->decode())
    return fromPixels(png->width, png->height, png->bytesPerPixel, std::move(png->pixels));
  return nullptr;
}

Ptr<Image> Image::decode(const Bytes& encoded, const std::string& name) {
  if (encoded.empty()) {
    log::missing(name, "empty image file");
    return nullptr;
  }
  if (auto image = decodePng(encoded)) return image;
  SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), int(encoded.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    log::missing(name, "not a readable image");
    return nullptr;
  }
  bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || surface->format->palette;
  Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;  // byte order R, G, B(, A)
  // A decoder that already gave these bytes needs no converted copy: a large atlas is megabytes.
  SDL_Surface* converted = surface;
  if (surface->format->format != format) {
    converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
  }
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

Bytes Image::takeRgba() {
  Bytes out = bytesPerPixel_ == 4 ? std::move(pixels_) : rgba();
  Bytes().swap(pixels_);
  width_ = height_ = 0;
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
