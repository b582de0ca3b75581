#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Job.h"
#include "images/Raster.h"

namespace bake {

// Adds one job per drawing art/pictures/NAME.svg (with NAME.json beside it): its line art, its cover, its dash and
// paint layouts and its painted thumbnail, plus the erasing dot every cover shares. A source that breaks a rule fails
// the bake with the file and the reason.
void planPictures(const Context& context, Plan& plan);

}  // namespace bake

namespace bake::pictures {

// The sizes of the game's touch rules, in layout units (one pixel of the line art).
inline constexpr double kFingerWander = 25;  // how far a finger strays from the path
inline constexpr double kFingerStep = 30;    // the longest move between two touch events
inline constexpr double kDotScale = 1.2;     // the game scales each path dot before testing it
inline constexpr int kDotSize = 50;          // a path dot's picture: its box, scaled, is what the finger must reach
inline constexpr int kHoleSize = 52;         // the erasing dot, "images/my_dot.png"
inline constexpr int kBadgeSize = 64;        // a number badge's diameter
inline constexpr double kDotSpacing = 36;    // the wanted distance between path dots, along the path
inline constexpr int kMinNumbers = 3, kMaxNumbers = 10;
inline constexpr int kAlphaLimit = 200;  // a line-art pixel below this alpha is paintable
inline constexpr int kPad = 8;           // transparent margin around every picture
inline constexpr int kThumbnailShrink = 3;

inline constexpr const char* kHolePicture = "images/my_dot.png";

// A picture's source: the drawing and its settings file.
struct Source {
  std::string name;      // "LION"
  std::string drawing;   // art/pictures/LION.svg
  std::string settings;  // art/pictures/LION.json
  int points = 0;        // numbered points of the dash path, 2 or more
  double scale = 1;      // pixels per drawing unit
  double stroke = 8;     // width of the outline the path follows, drawing units
  std::string element;   // the path follows this element's outline (empty: the whole drawing's)
  bool hasStart = false;
  double startX = 0, startY = 0;     // the path begins at the outline point nearest this drawing point
  bool clockwise = true;             // as seen on the screen
  std::vector<std::string> numbers;  // area colours in number order (empty: as they first appear in the drawing)
};

// Reads NAME.json beside the drawing; false with the reason.
bool readSource(const std::string& drawing, Source& out, std::string& error);

// Everything one picture bakes into.
struct Baked {
  images::Image lineArt;    // regions clear, ink as alpha: the fill mask and what the paint layout shows
  images::Image flat;       // the finished colours without shading, where the paint colours come from
  images::Image cover;      // the line art with the dash path dashed, drawn into the white cover
  images::Image thumbnail;  // the line art painted by the paint layout, shrunk
  nlohmann::json dash;      // the dash layout
  nlohmann::json paint;     // the paint layout
};

// Bakes a picture; false with the reason when the drawing or a layout breaks a rule.
bool bakePicture(const Source& source, Baked& out, std::string& error);

// The files a picture writes under the Resources folder.
std::vector<std::string> outputsOf(const std::string& name);
bool writePicture(const std::string& name, const Baked& baked, const std::string& outputDir, std::string& error);

// The erasing dot: a white disc with a soft rim.
bool holePicture(images::Image& out, std::string& error);

// Checks a dash layout against the touch rules; false with the reason.
bool checkDash(const nlohmann::json& dash, std::string& error);

}  // namespace bake::pictures
