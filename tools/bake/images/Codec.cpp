// Picture files in and out, and the few pixel operations the pictures need.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "images/Raster.h"

namespace bake::images {

namespace fs = std::filesystem;

// Only the middle of the larger picture is written here, so the margin keeps what the Image
// constructor put there; border() needs its alpha to be zero. A 10x6 picture with a pad of 3
// becomes 16x12, with its old corner at (3, 3). A pad of zero or less returns a plain copy.
Image pad(const Image& image, int pad) {
  if (pad <= 0) return image;
  Image out(image.width + 2 * pad, image.height + 2 * pad);
  // Rows are copied one at a time because the two pictures have different row lengths; a pixel is
  // four bytes.
  for (int y = 0; y < image.height; ++y) std::memcpy(out.at(pad, y + pad), image.at(0, y), size_t(image.width) * 4);
  return out;
}

// The result is larger than the picture by the width on each side, and its outline follows the
// visible shape rather than the rectangle. The first pass stamps a round brush at each visible
// pixel, so the time grows with the square of the width; the second composes the picture over the
// result.
Image border(const Image& image, int width, Color color) {
  if (width <= 0) return image;
  Image grown = pad(image, width);
  int w = grown.width, h = grown.height;
  // Coverage of the border at each pixel: the strongest alpha within the round brush, with a soft rim.
  std::vector<float> cover(size_t(w) * size_t(h), 0.f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = grown.at(x, y)[3] / 255.f;
      // A transparent pixel casts no border, and skipping it saves a whole stamp.
      if (a <= 0) continue;
      for (int dy = -width - 1; dy <= width + 1; ++dy)
        for (int dx = -width - 1; dx <= width + 1; ++dx) {
          int px = x + dx, py = y + dy;
          // The brush square reaches past the grown picture near its edges, and those positions
          // have no entry in the coverage.
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          // With a width of 2, a distance of 1 gives 1.5, clamped to 1; a distance of 2 gives 0.5;
          // a distance of 3 gives 0. That half step is the soft rim.
          float edge = std::clamp(float(width) + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
          float& c = cover[size_t(py) * size_t(w) + size_t(px)];
          // Taking the maximum keeps overlapping stamps from adding up, so a half-transparent edge
          // casts a border of at most half strength.
          c = std::max(c, a * edge);
        }
    }
  // The picture laid over the border.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // This pass overwrites the alphas the coverage was measured from, so it cannot be merged
      // into the first one: fresh border pixels would then cast a border of their own.
      uint8_t* p = grown.at(x, y);
      float fa = p[3] / 255.f, ba = cover[size_t(y) * size_t(w) + size_t(x)] * (color.a / 255.f);
      float oa = fa + ba * (1 - fa);
      // Where neither picture nor border shows there is nothing to write, and the mix below would
      // divide by zero.
      if (oa <= 0) continue;
      // Pixels hold straight colour, so each side is weighted by its share of the alpha and
      // divided by the total. A picture alpha of 0.5 over a full border gives a total of 1 and an
      // even blend of both colours.
      auto mix = [&](uint8_t f, uint8_t b) { return uint8_t(std::lround((f * fa + b * ba * (1 - fa)) / oa)); };
      p[0] = mix(p[0], color.r), p[1] = mix(p[1], color.g), p[2] = mix(p[2], color.b);
      p[3] = uint8_t(std::lround(oa * 255));
    }
  return grown;
}

namespace {

// libpng hands over the file in pieces, so each is appended; encodePng empties the vector
// beforehand.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng does not allow its error handler to return. The message goes into the caller's error
// string first, then the jump lands in the setjmp branch of decodePng or encodePng, which puts its
// own words in front.
void pngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

// Without a handler libpng would print warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

// A read position in bytes owned by the caller, which must outlive the decoding.
struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

void pngRead(png_structp png, png_bytep data, png_size_t length) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below is reached only when enough bytes remain.
  if (r->at + length > r->bytes->size()) png_error(png, "the file ends early");
  std::memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
}

bool decodePng(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
  png_infop info = png_create_info_struct(png);
  Reader reader{&bytes};
  std::vector<png_bytep> rows;
  // A libpng error after this point comes back here with a nonzero result and the message already
  // in `error`. The picture may be partly filled by then, so a caller must not use it after false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "not a readable PNG: " + error;
    return false;
  }
  png_set_read_fn(png, &reader, pngRead);
  png_read_info(png, info);
  // These four settings bring palette, grey, 16-bit and opaque files to one form, 8-bit RGBA,
  // which the four-byte rows of Image require. Pixels without alpha become opaque.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  // The row layout changes with the settings above, so libpng must be told to recompute it before
  // any row is read.
  png_read_update_info(png, info);
  out = Image(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)));
  // The pointers lead straight into the picture, so it must have its final size before they are
  // taken.
  for (int y = 0; y < out.height; ++y) rows.push_back(out.at(0, y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The manager has to stay the first member: libjpeg knows only a pointer to it, and jpegFail casts
// that back to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's own handler, which would end the process. The text is formatted before the
// jump, while the failing state is still there to describe.
void jpegFail(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, e->message);
  std::longjmp(e->jump, 1);
}

bool decodeJpeg(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
  jpeg_decompress_struct info;
  JpegError failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jpegFail;
  std::vector<uint8_t> row;
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    error = std::string("not a readable JPEG: ") + failure.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // The output colours must be chosen after the header is read, which sets a default, and before
  // decompression starts.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out = Image(int(info.output_width), int(info.output_height));
  row.resize(size_t(out.width) * 3);
  // libjpeg advances output_scanline itself as rows are read, so the loop needs no counter.
  while (info.output_scanline < info.output_height) {
    int y = int(info.output_scanline);
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < out.width; ++x) {
      uint8_t* p = out.at(x, y);
      std::memcpy(p, &row[size_t(x) * 3], 3);
      p[3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool encodePng(const Image& image, std::vector<uint8_t>& out, std::string& error) {
  // pngWrite appends, so bytes left from earlier use would end up in front of the file.
  out.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
  png_infop info = png_create_info_struct(png);
  std::vector<png_const_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot encode the PNG: " + error;
    return false;
  }
  png_set_write_fn(png, &out, pngWrite, nullptr);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) rows.push_back(image.at(0, y));
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), png_uint_32(rows.size()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// JPEG has no alpha, so each pixel is laid over the background first. The 127 rounds to nearest:
// 200 at alpha 128 over 255 is (25600 + 32385 + 127) / 255, which gives 227.
bool encodeJpeg(const Image& image, int quality, Color background, std::vector<uint8_t>& out, std::string& error) {
  jpeg_compress_struct info;
  JpegError failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jpegFail;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row(size_t(image.width) * 3);
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    error = std::string("cannot encode the JPEG: ") + failure.message;
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(image.width);
  info.image_height = JDIMENSION(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    int y = int(info.next_scanline);
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      int a = p[3];
      row[size_t(x) * 3 + 0] = uint8_t((p[0] * a + background.r * (255 - a) + 127) / 255);
      row[size_t(x) * 3 + 1] = uint8_t((p[1] * a + background.g * (255 - a) + 127) / 255);
      row[size_t(x) * 3 + 2] = uint8_t((p[2] * a + background.b * (255 - a) + 127) / 255);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The buffer and its size are final only after jpeg_finish_compress. libjpeg leaves the memory
  // to its caller, hence the copy and the free.
  out.assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

// The leading bytes decide the format, whatever the file is called. The size checks come first so
// that short input is never read past its end.
bool decodeImage(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
  if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) return decodePng(bytes, out, error);
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8) return decodeJpeg(bytes, out, error);
  error = "neither a PNG nor a JPEG";
  return false;
}

// An empty file still counts as read; decodeImage then turns it away as neither format.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool readImage(const std::string& file, Image& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readFile(file, bytes)) {
    error = "cannot be read";
    return false;
  }
  return decodeImage(bytes, out, error);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  // An error here is not reported by itself: if the folder is missing, opening the temporary file
  // fails below.
  fs::create_directories(fs::path(path).parent_path(), ec);
  // A name of its own per writer, since jobs run on many threads.
  auto temporary = path + ".part" + std::to_string(::getpid()) + "-" +
                   std::to_string(std::hash<std::string>{}(path) ^ uintptr_t(&bytes));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      error = "cannot write " + path;
      return false;
    }
  }
  // The temporary file lies in the same folder as the target, so the rename replaces the target in
  // one step and a reader sees the old file or the new one, not a half-written one.
  fs::rename(temporary, path, ec);
  if (ec) {
    error = "cannot write " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace bake::images
