#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "digits/Paths.h"
#include "digits/Plays.h"

namespace bake::digits {

// A band laid along every stroke of a digit: a plain colour or a tile of the look's drawing repeated along it.
struct Layer {
  std::string name;
  double width = 64;
  std::string color = "#ffffff";  // the band's colour, or the tint of its tile
  std::string tile;               // id of a group in the look's drawing, drawn in a box of `period` x `width`
  double period = 0;              // the tile's length along the stroke
  bool caps = false;              // round ends (plain bands only)
  std::string shownBy;            // empty: drawn stroke by stroke by the runs; else the finish that draws it
  // The part of the stroke still to draw, laid from the stroke's end backwards, so it shrinks as the drawing grows.
  bool remaining = false;
};

// Guide dots along the strokes, each hidden once the drawing has passed it.
struct Dots {
  bool on = false;
  double spacing = 40, size = 18;
  std::string color = "#ffffff", ring = "#4a2c2a";
  double ringWidth = 4;
};

// A finish animation: everything drawn, and what moves.
struct Finish {
  std::string name;
  double duration = 0;                                    // 0: the travel's own length
  double speed = 500;                                     // points a second for `travel` and `reveal`
  std::vector<std::string> travel;                        // bones that run along all the strokes
  std::vector<std::string> reveal;                        // layers drawn along the strokes
  std::vector<std::string> full;                          // layers shown whole
  std::map<std::string, std::pair<double, double>> fade;  // layer -> alpha from, to
  std::string pulseLayer;                                 // a layer whose colour swings between two colours
  std::vector<std::string> pulseColors;
  double pulsePeriod = 1.2;
};

// A character or prop: an element of the look's drawing riding a bone.
struct Rider {
  std::string element;  // id in the drawing
  std::string bone = "follow_bone";
  double scale = 1;
  bool turn = false;  // turns with the path
  double angle = 0;   // its drawing's own direction of travel, degrees counter-clockwise from +x
  Point offset;       // from the bone, in points (y up)
};

// What one skeleton of a digit looks like and which bones and animations it carries.
struct Look {
  std::string name;
  std::vector<Layer> layers;  // back to front
  Dots dots;
  std::vector<Rider> riders;
  std::vector<std::string> bones;  // extra named bones: follow_bone, smoke_bone, monkey_bone
  double smokeBehind = 0;          // smoke_bone's distance behind the tip
  std::string objects;             // "egg" or "banana": bones "bone%d" along the strokes
  bool flowers = false;            // bones "Fl%d" along the digit
  bool runs = true;                // idle0..3, run1..3, back1..3
  bool guides = false;             // guide_1..3: each stroke drawn over and over
  std::vector<Finish> finishes;
};

// A look file: the skeletons of a folder (a theme, or the baseline, draw or guide drawings).
struct LookFile {
  std::string file;                    // the JSON
  std::string drawing;                 // the SVG beside it, with the tiles and riders (may be empty)
  std::string folder;                  // under Resources, such as "images/spine/number_spine/train"
  std::string atlas;                   // name of the atlas and texture, such as "train"
  Look main;                           // the digits' skeletons, "%d.json"
  std::map<std::string, Look> extras;  // more skeletons: "0_rocket" (digit 0 only) or "{n}_finish" (every digit)
  // A picture of each digit in the look, such as the mowed lawn: output pattern with {n}, band width and fills.
  std::string picture;
  double pictureWidth = 70;
  std::string pictureFill, pictureRing = "#4a2c2a";
  double pictureRingWidth = 8;
  // Things counted on the picture: as many copies as the digit says, evenly along it. The element is drawn in a
  // box of 100 x 100 centred on the drawing's origin, and shown `thingSize` points across.
  std::string thing;
  double thingSize = 90;
};

bool readLookFile(const std::string& file, const std::string& resourcesFolder, LookFile& out, std::string& error);

// One skeleton file. `regions` gives each picture of the atlas its size in points (width, height).
nlohmann::json skeletonJson(const Look& look, const Digit& digit, const Plays& plays,
                            const std::map<std::string, std::pair<double, double>>& regions);

// The name of the strip a tiled layer uses for one stroke of one digit.
std::string stripName(const Layer& layer, int digit, int stroke);

}  // namespace bake::digits
