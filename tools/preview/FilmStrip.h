#pragma once

#include <string>
#include <vector>

#include "images/Raster.h"

namespace preview {

struct FilmOptions {
  int frames = 8;    // per animation, from its start to its end
  float scale = 1;   // of the skeleton node
  std::string skin;  // empty: the default skin
  std::string key;   // 32 hex digits, to open a sealed atlas texture
};

// A row per animation (all of them when none are named) of frames drawn by the engine itself: a skeleton node in
// an offscreen window, advanced by the director and read back. Each row starts with the animation's name and
// length, and each frame has its time under it. False with the reason when the files or a name cannot be used.
bool filmStrip(const std::string& skeleton, const std::string& atlas, std::vector<std::string> animations,
               const FilmOptions& options, bake::images::Image& out, std::string& error);

// preview film OUT.png SKELETON.json ATLAS [ANIMATION...] [--frames N] [--scale S] [--skin NAME] [--atlas-key HEX]
int filmCommand(std::vector<std::string> args);

}  // namespace preview
