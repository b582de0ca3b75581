#pragma once

#include <string>
#include <vector>

#include "images/Atlas.h"

namespace bake::images {

// A bitmap font drawn from an installed font file: each glyph filled, with an outline of its own colour.
struct FontStyle {
  std::string file;  // absolute path of the .ttf / .otf / .ttc
  int face = 0;      // face index inside a collection
  double size = 48;  // pixels per em
  Color fill{255, 255, 255, 255};
  Color stroke{0x4a, 0x2c, 0x2a, 255};
  double strokeWidth = 0;  // pixels outside the glyph's edge (round joins)
  std::vector<char32_t> characters;
};

struct BakedFont {
  std::string json;  // the engine's font file, naming the texture
  Atlas atlas;
};

// Renders the glyphs and lays out the font file; fails on a missing file or a character the font lacks.
bool bakeFont(const FontStyle& style, const std::string& textureName, BakedFont& out, std::string& error);

// The code points of UTF-8 text; false when it is not valid UTF-8.
bool decodeUtf8(const std::string& text, std::vector<char32_t>& out);

}  // namespace bake::images
