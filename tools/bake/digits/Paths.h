#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bake::digits {

struct Point {
  double x = 0, y = 0;
};

// One stroke as taught: a polyline sampled from its cubic Béziers, with the length run so far at each point.
// Points are in the skeleton's space: y up, the origin at the centre of the digit's box.
struct Stroke {
  std::vector<Point> points;
  std::vector<double> lengths;  // lengths[i]: along the path from the start to points[i]

  double length() const { return lengths.empty() ? 0 : lengths.back(); }
  Point at(double along) const;        // the point `along` the path from its start (clamped to the path)
  double angleAt(double along) const;  // the direction of travel there, degrees counter-clockwise from +x
};

struct Digit {
  int value = 0;
  std::vector<Stroke> strokes;
};

// All ten digits and the box they are drawn in.
struct Strokes {
  double boxWidth = 600, boxHeight = 800;
  std::vector<Digit> digits;  // 0 to 9
};

// How many strokes each digit is written with.
int strokeCountOf(int digit);

// Reads art/digits/strokes.json (see its header); false with the reason.
bool readStrokes(const std::string& file, Strokes& out, std::string& error);
bool parseStrokes(const nlohmann::json& source, Strokes& out, std::string& error);

// Evenly spaced places along the stroke, as near `spacing` apart as a whole number of gaps allows, from its start
// to its end (at least two).
std::vector<double> evenStops(const Stroke& stroke, double spacing);

}  // namespace bake::digits
