/*
 * Lays pictures and atlas frames out on one labelled contact sheet. collectTiles() turns each
 * argument into files and each file into tiles: one for a picture, one per frame for a .plist
 * atlas, whose texture is first opened with the key from the options if it is sealed. It stops at
 * the first file that fails, with the reason in error, and leaves the tiles gathered so far in the
 * list. contactSheet() then draws the tiles with cairo, in the order given, and copies the result
 * into an Image.
 */
#include "Sheet.h"

#include <cairo.h>
#include <glob.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "storage/PropertyList.h"

namespace preview {

namespace fs = std::filesystem;
using bake::images::Image;

namespace {

bool isPicture(const fs::path& p) {
  // The comparison is exact, so ".PNG" does not count. It applies to folders only; a file named or
  // matched by a pattern is taken whatever its extension.
  auto e = p.extension();
  return e == ".png" || e == ".jpg" || e == ".plist";
}

// Files named, matched by a pattern, or found under a folder.
std::vector<std::string> expand(const std::string& argument) {
  std::vector<std::string> files;
  if (fs::is_directory(argument)) {
    for (auto& e : fs::recursive_directory_iterator(argument))
      if (e.is_regular_file() && isPicture(e.path())) files.push_back(e.path().string());
    // A folder is listed in no fixed order; sorting gives the same sheet each time.
    std::sort(files.begin(), files.end());
    return files;
  }
  glob_t found;
  if (glob(argument.c_str(), 0, nullptr, &found) == 0)
    for (size_t i = 0; i < found.gl_pathc; ++i) files.push_back(found.gl_pathv[i]);
  globfree(&found);
  if (files.empty()) files.push_back(argument);  // reported as missing when read
  return files;
}

Image crop(const Image& source, int x, int y, int w, int h) {
  // The part of the rectangle beyond the source's right or bottom edge is not copied and keeps
  // what a new Image holds.
  Image out(w, h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      if (x + col < source.width && y + row < source.height)
        std::copy_n(source.at(x + col, y + row), 4, out.at(col, row));
  return out;
}

bool atlasTiles(const std::string& plist, const SheetOptions& options, std::vector<Tile>& tiles, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!bake::images::readFile(plist, bytes)) {
    error = plist + ": cannot be read";
    return false;
  }
  auto root = engine::PropertyList::parse(bytes.data(), bytes.size(), plist);
  if (!root.isMap() || !root["frames"].isMap()) {
    error = plist + ": not an atlas";
    return false;
  }
  std::string texture = root["texture"].asString();
  // The texture's name is relative to the atlas's folder. Without a name, "ui/menu.plist" means
  // "ui/menu.png".
  texture = texture.empty() ? fs::path(plist).replace_extension(".png").string()
                            : (fs::path(plist).parent_path() / texture).string();
  if (!bake::images::readFile(texture, bytes)) {
    error = texture + ": cannot be read";
    return false;
  }
  if (engine::atlas::isEncrypted(bytes)) {
    bake::images::AtlasKey key;
    // Stays empty both for a key that does not parse and for one that decrypt() rejects, so the
    // two share a message.
    std::optional<engine::Bytes> plain;
    if (bake::images::parseAtlasKey(options.key, key)) plain = engine::atlas::decrypt(bytes, key);
    if (!plain) {
      error = texture + ": sealed; give the right --atlas-key";
      return false;
    }
    bytes = std::move(*plain);
  }
  Image image;
  if (!bake::images::decodeImage(bytes, image, error)) {
    error = texture + ": " + error;
    return false;
  }
  for (auto& [name, f] : root["frames"].asMap()) {
    // For a rotated frame, w and h are its upright size while the texture holds it on its side: 40
    // x 60 is cut as 60 wide and 40 high. The tile is shown as it lies, not turned back.
    bool rotated = f["rotated"].asBool();
    int w = f["w"].asInt(), h = f["h"].asInt();
    tiles.push_back({name, crop(image, f["x"].asInt(), f["y"].asInt(), rotated ? h : w, rotated ? w : h)});
  }
  return true;
}

cairo_surface_t* surfaceOf(const Image& image) {
  auto* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      // Cairo needs colours multiplied by alpha: 200 at alpha 51 is stored as 40. Held in 32 bits,
      // since the product does not fit a byte.
      uint32_t a = p[3];
      *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) =
          a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
    }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

bool collectTiles(const std::vector<std::string>& arguments, const SheetOptions& options, std::vector<Tile>& tiles,
                  std::string& error) {
  for (auto& argument : arguments)
    for (auto& file : expand(argument)) {
      if (fs::path(file).extension() == ".plist") {
        if (!atlasTiles(file, options, tiles, error)) return false;
        continue;
      }
      Tile tile{fs::path(file).filename().string(), {}};
      if (!bake::images::readImage(file, tile.image, error)) {
        error = file + ": " + error;
        return false;
      }
      tiles.push_back(std::move(tile));
    }
  return true;
}

Image contactSheet(const std::vector<Tile>& tiles, const SheetOptions& options) {
  const int cell = std::max(options.cell, 32), label = 28, gap = 8;
  // Counting at least one tile keeps the divisions below valid; an empty list gives a single blank
  // place.
  int n = int(std::max<size_t>(tiles.size(), 1));
  // Without a set number of columns the grid is nearly square: 10 tiles give 4 columns, and (10 +
  // 3) / 4 = 3 rows, rounded up.
  int columns = options.columns > 0 ? options.columns : int(std::ceil(std::sqrt(double(n))));
  int rows = (n + columns - 1) / columns;
  int width = columns * (cell + gap) + gap, height = rows * (cell + label + gap) + gap;
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
  cairo_paint(cr);
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Tiles fill row by row: with 4 columns, tile 5 goes to column 1 of row 1, both counted from
    // 0.
    int x0 = gap + int(i) % columns * (cell + gap), y0 = gap + int(i) / columns * (cell + label + gap);
    // A checkerboard shows what is transparent.
    for (int cy = 0; cy < cell; cy += 8)
      for (int cx = 0; cx < cell; cx += 8) {
        double shade = ((cx + cy) / 8) % 2 ? 0.8 : 0.95;
        cairo_set_source_rgb(cr, shade, shade, shade);
        cairo_rectangle(cr, x0 + cx, y0 + cy, 8, 8);
        cairo_fill(cr);
      }
    const Image& image = tiles[i].image;
    if (image.width > 0 && image.height > 0) {
      // Fits the picture with 2 pixels free on each side and enlarges it at most 4 times. In a
      // cell of 128, a 620 x 310 picture gets 0.2, and a 16 x 16 one gets 4 instead of 7.75.
      double scale = std::min({double(cell - 4) / image.width, double(cell - 4) / image.height, 4.0});
      auto* picture = surfaceOf(image);
      // Restored after painting, so that the shift and scale do not reach the caption or the next
      // tile.
      cairo_save(cr);
      cairo_translate(cr, x0 + (cell - image.width * scale) / 2, y0 + (cell - image.height * scale) / 2);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, picture, 0, 0);
      if (scale > 1) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);  // pixels stay sharp
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(picture);
    }
    std::string name = tiles[i].label, size = std::to_string(image.width) + " x " + std::to_string(image.height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_font_size(cr, 11);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, name.c_str(), &extents);
    while (name.size() > 4 && extents.x_advance > cell) {  // long names keep their end
      // Each round is one character shorter: "background.png" becomes "...ground.png", then
      // "...round.png". The check on the size ends the loop even if the dots alone are too wide.
      name = "..." + name.substr(4);
      cairo_text_extents(cr, name.c_str(), &extents);
    }
    cairo_move_to(cr, x0, y0 + cell + 12);
    cairo_show_text(cr, name.c_str());
    cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
    cairo_move_to(cr, x0, y0 + cell + 24);
    cairo_show_text(cr, size.c_str());
  }
  cairo_destroy(cr);
  // Pending drawing must reach memory before the pixels are read, and the surface must live until
  // the loop is done.
  cairo_surface_flush(surface);
  Image out(width, height);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      uint8_t* o = out.at(x, y);  // the background is opaque, so no alpha to undo
      o[0] = uint8_t(p >> 16), o[1] = uint8_t(p >> 8), o[2] = uint8_t(p), o[3] = 255;
    }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace preview
