#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "images/Raster.h"
#include "render/AtlasCipher.h"

namespace bake::images {

struct AtlasOptions {
  int padding = 2;     // transparent pixels between two frames' extruded edges
  int extrude = 2;     // edge pixels repeated outwards around each frame, so filtering never reads a neighbour
  bool trim = false;   // cut fully transparent borders (the frame remembers its original size and centre)
  int maxSize = 4096;  // the texture's largest side
};

struct Frame {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // in the texture, without the extruded edge
  int sourceW = 0, sourceH = 0;    // before trimming
  float offsetX = 0, offsetY = 0;  // trimmed centre minus original centre, y up
};

struct Atlas {
  Image texture;
  std::vector<Frame> frames;  // in the order of the pictures given
};

struct Picture {
  std::string name;
  Image image;
};

// Packs the pictures into one texture. The same pictures in the same order give the same atlas.
bool packAtlas(const std::vector<Picture>& pictures, const AtlasOptions& options, Atlas& out, std::string& error);

// The atlas's property list (the engine's layout) naming `textureName`, relative to the list's folder.
std::string atlasPropertyList(const Atlas& atlas, const std::string& textureName);

// Textures are sealed and opened by the engine's own cipher (render/AtlasCipher.h).
using AtlasKey = engine::atlas::Key;
// 32 hex digits: four 32-bit parts, part 0 first.
bool parseAtlasKey(const std::string& hex, AtlasKey& key);

// Writes `plistPath` and `texturePath` (absolute); the texture is sealed when a key is given.
bool writeAtlas(const Atlas& atlas, const std::string& plistPath, const std::string& texturePath, const AtlasKey* key,
                std::string& error);

}  // namespace bake::images
