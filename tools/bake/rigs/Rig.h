#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rigs/Drawing.h"
#include "rigs/Motions.h"

namespace bake::rigs {

// A colour variant of the drawing: replacements as the image renderer takes them ("#ffc64b" -> "#f2efe6").
struct SkinVariant {
  std::string name;
  std::map<std::string, std::string> colors;
};

// A rig file read, checked against its drawing and the motion library, and ready to bake.
struct Rig {
  std::string file;                      // the rig file
  std::string drawingFile;               // the SVG beside it
  std::string skeleton, atlas, texture;  // outputs, relative to the Resources folder
  bool encrypted = false;                // the texture is sealed with the build's atlas key
  double scale = 1;                      // pixels per drawing unit
  double originX = 0, originY = 0;       // the drawing point at the skeleton's origin
  Drawing drawing;
  std::vector<int> slotOrder;      // pieces, back to front
  std::vector<SkinVariant> skins;  // besides the default one
  nlohmann::json animations;       // finished, in the skeleton file's format
};

// Reads and checks a rig file; false with the reason (the file is named by the caller).
bool readRig(const std::string& file, const MotionLibrary& motions, Rig& rig, std::string& error);

// Where each drawing of a piece landed, in drawing units: the box of its picture.
struct Placed {
  std::string image;                                // the atlas frame
  double left = 0, top = 0, width = 0, height = 0;  // drawing units
  int pixelWidth = 0, pixelHeight = 0;
};
// skin -> slot -> drawing -> placement; a skin lists only the drawings that differ from the default ones.
using Placements = std::map<std::string, std::map<std::string, std::map<std::string, Placed>>>;

// The skeleton file: bones at the pivots, slots in order, the skins' regions relative to their bones.
nlohmann::json skeletonJson(const Rig& rig, const Placements& placements);

// Renders every drawing of every skin, packs the atlas and writes the three outputs under `outputDir`.
// An encrypted rig's texture is sealed with `atlasKey` (32 hex digits).
bool bakeRig(const Rig& rig, const std::string& outputDir, const std::string& atlasKey, std::string& error);

}  // namespace bake::rigs
