#pragma once

#include <string>
#include <vector>

#include "images/Atlas.h"

namespace preview {

// One thumbnail of a contact sheet.
struct Tile {
  std::string label;
  bake::images::Image image;
};

struct SheetOptions {
  int cell = 160;   // thumbnail box in pixels
  int columns = 0;  // 0: about square
  std::string key;  // 32 hex digits, to open sealed atlas textures
};

// The pictures of files and glob patterns: PNG and JPEG files are one tile each, an atlas's property list a tile
// per frame. False with the file and the reason when one cannot be read.
bool collectTiles(const std::vector<std::string>& arguments, const SheetOptions& options, std::vector<Tile>& tiles,
                  std::string& error);
// Thumbnails on a checkerboard with their names below.
bake::images::Image contactSheet(const std::vector<Tile>& tiles, const SheetOptions& options);

}  // namespace preview
