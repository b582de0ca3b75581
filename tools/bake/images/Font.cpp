// Bitmap fonts: glyph outlines from FreeType, drawn by cairo with a round stroke behind the fill.
#include "images/Font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace bake::images {

namespace {

// Cairo takes straight colour from 0 to 1 and premultiplies it itself.
void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

// Cairo's premultiplied ARGB to straight RGBA.
Image fromSurface(cairo_surface_t* surface) {
  // Cairo may still hold drawing back, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each pixel is a 32-bit word in the machine's own byte order, so shifts find the channels
      // on any platform. Rows are stepped by the stride, which may be longer than the pixels need.
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      uint8_t a = uint8_t(p >> 24);
      uint8_t* o = out.at(x, y);
      // A transparent pixel keeps what the Image constructor gave it, and the divisions below
      // never see a zero alpha.
      if (!a) continue;
      // Undoes the premultiplying, rounded to nearest: a stored red of 64 at alpha 128 becomes
      // (16320 + 64) / 128 = 128.
      o[0] = uint8_t(std::min(255u, (((p >> 16) & 0xff) * 255 + a / 2) / a));
      o[1] = uint8_t(std::min(255u, (((p >> 8) & 0xff) * 255 + a / 2) / a));
      o[2] = uint8_t(std::min(255u, ((p & 0xff) * 255 + a / 2) / a));
      o[3] = a;
    }
  return out;
}

}  // namespace

// Code points are appended to `out`, and those found before a bad byte stay in it when the result
// is false.
bool decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    auto c = uint8_t(text[i]);
    // The top bits of the lead byte tell how many bytes follow; a continuation byte in lead
    // position gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text is refused here, before its missing bytes are
    // read.
    if (extra < 0 || i + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0)) return false;
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 following bytes. For C3 A9 that is
    // 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t code = extra == 0 ? c : char32_t(c & (0x3f >> extra));
    for (int k = 1; k <= extra; ++k) {
      auto next = uint8_t(text[i + size_t(k)]);
      if ((next >> 6) != 2) return false;
      code = (code << 6) | (next & 0x3f);
    }
    out.push_back(code);
    i += size_t(extra) + 1;
  }
  return true;
}

bool bakeFont(const FontStyle& style, const std::string& textureName, BakedFont& out, std::string& error) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library)) {
    error = "FreeType cannot start";
    return false;
  }
  if (FT_New_Face(library, style.file.c_str(), style.face, &face)) {
    FT_Done_FreeType(library);
    error = style.file + ": not a readable font";
    return false;
  }
  cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_matrix_t matrix, identity;
  cairo_matrix_init_scale(&matrix, style.size, style.size);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting is off, so outlines and metrics stay fractional and the advance is rounded once, when
  // the JSON is written.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_scaled_font_t* font = cairo_scaled_font_create(fontFace, &matrix, &identity, options);
  cairo_font_extents_t metrics;
  cairo_scaled_font_extents(font, &metrics);

  double s = style.strokeWidth;
  // One pixel more than the stroke needs, so each glyph picture ends in transparent pixels; the
  // atlas below relies on that to do without extruded edges.
  int margin = int(std::ceil(s)) + 1;
  double ascent = std::ceil(metrics.ascent + s), lineHeight = std::ceil(metrics.ascent + metrics.descent + 2 * s);
  std::vector<Picture> pictures;
  struct Placement {
    char32_t code;
    int xoffset, yoffset;
    double advance;
    bool empty;
  };
  std::vector<Placement> placements;
  // A missing glyph leaves the loop through this flag rather than returning, so that the fonts and
  // the library are released first.
  bool ok = true;
  for (char32_t code : style.characters) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is FreeType's answer for a character the font does not map.
    if (index == 0) {
      char text[16];
      std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
      error = style.file + ": has no glyph for " + text;
      ok = false;
      break;
    }
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
    // A character without ink, such as a space, keeps its advance but gets no picture.
    Placement p{code, 0, 0, extents.x_advance + s, extents.width <= 0 || extents.height <= 0};
    if (!p.empty) {
      // Whole pixels around the ink and its outline; the pen sits at (left, top) inside the picture.
      int left = int(std::floor(extents.x_bearing)) - margin, top = int(std::floor(extents.y_bearing)) - margin;
      // With a bearing of 1.3, a width of 10.2 and a margin of 3, left is 1 - 3 = -2, the right
      // edge is 12 + 3 = 15, and the picture is 17 wide.
      int w = int(std::ceil(extents.x_bearing + extents.width)) + margin - left;
      int h = int(std::ceil(extents.y_bearing + extents.height)) + margin - top;
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* cr = cairo_create(surface);
      cairo_set_scaled_font(cr, font);
      glyph.x = -left, glyph.y = -top;
      cairo_glyph_path(cr, &glyph, 1);
      if (s > 0) {
        setColor(cr, style.stroke);
        // A stroke is centred on the outline, so twice the width puts the wanted part outside. The
        // path is preserved for the fill, which is painted over the inner half.
        cairo_set_line_width(cr, 2 * s);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
      }
      setColor(cr, style.fill);
      cairo_fill(cr);
      cairo_destroy(cr);
      char name[16];
      std::snprintf(name, sizeof name, "%u", unsigned(code));
      pictures.push_back({name, fromSurface(surface)});
      cairo_surface_destroy(surface);
      // The offsets place the picture's corner from the pen and the top of the line. Y runs
      // downwards, so top is negative above the baseline: an ascent of 40 and a top of -34 give 6.
      p.xoffset = left + int(std::round(s));
      p.yoffset = int(ascent) + top;
    }
    placements.push_back(p);
  }
  cairo_scaled_font_destroy(font);
  cairo_font_options_destroy(options);
  cairo_font_face_destroy(fontFace);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!ok) return false;
  if (pictures.empty()) {
    error = "the font has no visible characters";
    return false;
  }

  AtlasOptions atlasOptions;
  atlasOptions.extrude = 0;  // glyph pictures end in transparent pixels already
  if (!packAtlas(pictures, atlasOptions, out.atlas, error)) return false;
  nlohmann::json glyphs = nlohmann::json::object();
  // Frames come back in the order of the pictures, and empty characters have none, so this index
  // moves on only for visible ones.
  size_t next = 0;
  for (auto& p : placements) {
    nlohmann::json g{{"xoffset", p.xoffset}, {"yoffset", p.yoffset}, {"advance", std::round(p.advance)}};
    if (p.empty) {
      g["x"] = 0, g["y"] = 0, g["w"] = 0, g["h"] = 0;
    } else {
      auto& f = out.atlas.frames[next++];
      g["x"] = f.x, g["y"] = f.y, g["w"] = f.w, g["h"] = f.h;
    }
    // The key is the code point in decimal, so "A" is "65". A character listed twice ends with the
    // entry of its last placement.
    glyphs[std::to_string(unsigned(p.code))] = g;
  }
  nlohmann::json doc{{"texture", textureName}, {"lineHeight", lineHeight}, {"base", ascent}, {"glyphs", glyphs}};
  out.json = doc.dump(1) + "\n";
  return true;
}

}  // namespace bake::images
