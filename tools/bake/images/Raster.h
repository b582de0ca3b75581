#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bake::images {

// Pixels with straight (not premultiplied) alpha, 4 bytes a pixel, rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
  uint8_t* at(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
  const uint8_t* at(int x, int y) const { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color&) const = default;
};
// "#rgb", "#rrggbb" or "#rrggbbaa"; false for anything else.
bool parseColor(const std::string& text, Color& out);

// Changes made to a drawing before it is rendered, so one source gives many pictures.
struct Variant {
  // Keys: a colour ("#ffc64b") replaced wherever it is a fill, stroke or stop colour; or ".class" / "#id",
  // whose elements get this fill. Each key must match something in the drawing.
  std::map<std::string, std::string> colors = {};
  std::map<std::string, std::string> texts = {};  // element id -> its new text
  std::vector<std::string> hide = {};             // "#id" or ".class": left out of the picture
  // Line art: paint regions (class "area") white, shading (class "shade") dropped, darkness turned into alpha of
  // the ink colour, so lines hidden behind a region stay hidden.
  bool lineArt = false;
  std::string ink = "#4a2c2a";
};

struct RenderOptions {
  std::string element;        // id of one element to render alone, cropped to its ink; empty for the whole drawing
  double scale = 1;           // pixels per drawing unit
  int width = 0, height = 0;  // when set, the drawing is fitted into this size, centred
  Variant variant;
};

// A rendered picture and where its top-left corner lies in drawing units (not 0 when an element is cropped).
struct Rendered {
  Image image;
  double x = 0, y = 0;
};

// Renders an SVG file (resolving its own references beside it). On failure `error` holds the reason.
bool renderSvg(const std::string& file, const RenderOptions& options, Rendered& out, std::string& error);
// The same for SVG text; `baseFile` names it and resolves its references.
bool renderSvgText(const std::string& text, const std::string& baseFile, const RenderOptions& options, Rendered& out,
                   std::string& error);
// The files an SVG refers to (images, other drawings), as absolute paths; false when it is not readable XML.
bool svgReferences(const std::string& file, std::vector<std::string>& references, std::string& error);

// A transparent margin of `pad` pixels on each side.
Image pad(const Image& image, int pad);
// A die-cut border: everything within `width` pixels of the picture's shape is filled with `color` behind it.
Image border(const Image& image, int width, Color color);

// PNG bytes, always RGBA, at a fixed compression, so the same pixels give the same bytes.
bool encodePng(const Image& image, std::vector<uint8_t>& out, std::string& error);
// JPEG bytes; alpha is laid over `background`.
bool encodeJpeg(const Image& image, int quality, Color background, std::vector<uint8_t>& out, std::string& error);
// Reads a PNG or JPEG file.
bool readImage(const std::string& file, Image& out, std::string& error);
bool decodeImage(const std::vector<uint8_t>& bytes, Image& out, std::string& error);
// Writes a file whole through a temporary beside it.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
bool readFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace bake::images
