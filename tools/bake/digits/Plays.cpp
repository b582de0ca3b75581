/*
 * Reads the JSON of dot sizes, drawing pace and per-digit counts, and divides a stroke into evenly
 * spaced dots, progress frames and a run time. readPlays starts from the defaults in Plays and
 * copies each value once it has been checked, so after a failure the output may be half filled.
 * trackOf takes its spacing limits and speed from such a Plays and divides by them, so they have
 * to be above zero.
 */
#include "digits/Plays.h"

#include <algorithm>
#include <cmath>

#include "images/Source.h"

namespace bake::digits {

namespace {

// Appends one row per digit, so `out` has to come in empty for row n to belong to digit n. A row
// must be as long as the digit has strokes.
bool readTable(const nlohmann::json& source, const char* key, std::vector<std::vector<int>>& out, std::string& error) {
  auto table = source.find(key);
  if (table == source.end() || !table->is_array() || table->size() != 10) {
    error = std::string("\"") + key + "\" needs a list of counts per stroke for each of the ten digits";
    return false;
  }
  for (size_t n = 0; n < 10; ++n) {
    auto& row = (*table)[n];
    if (!row.is_array() || int(row.size()) != strokeCountOf(int(n))) {
      error = std::string("\"") + key + "\" of digit " + std::to_string(n) + " needs one count per stroke";
      return false;
    }
    std::vector<int> counts;
    for (auto& count : row) {
      if (!count.is_number_integer() || count.get<int>() < 1) {
        error = std::string("\"") + key + "\" of digit " + std::to_string(n) + ": counts are whole numbers from 1";
        return false;
      }
      counts.push_back(count.get<int>());
    }
    out.push_back(counts);
  }
  return true;
}

}  // namespace

bool readPlays(const std::string& file, Plays& out, std::string& error) {
  nlohmann::json source;
  if (!images::readJson(file, source, error)) return false;
  out = {};
  if (auto spacing = source.find("dotSpacing"); spacing != source.end()) {
    if (!spacing->is_array() || spacing->size() != 2 || !(*spacing)[0].is_number() || !(*spacing)[1].is_number() ||
        !((*spacing)[0].get<double>() > 0) || (*spacing)[1].get<double>() < (*spacing)[0].get<double>()) {
      error = "\"dotSpacing\" must be [least, most], above 0";
      return false;
    }
    out.minSpacing = (*spacing)[0].get<double>(), out.maxSpacing = (*spacing)[1].get<double>();
  }
  for (auto [key, value] : {std::pair{"dotSize", &out.dotSize},
                            {"dragDotSize", &out.dragDotSize},
                            {"drawSpeed", &out.drawSpeed},
                            {"restSeconds", &out.restSeconds},
                            {"backSeconds", &out.backSeconds}}) {
    // A missing key keeps its default, whereas the three count tables below are required.
    if (!source.contains(key)) continue;
    if (!source[key].is_number() || !(source[key].get<double>() > 0)) {
      error = std::string("\"") + key + "\" must be a number above 0";
      return false;
    }
    *value = source[key].get<double>();
  }
  if (!readTable(source, "eggs", out.eggs, error) || !readTable(source, "bananas", out.bananas, error)) return false;
  auto flowers = source.find("flowers");
  if (flowers == source.end() || !flowers->is_array() || flowers->size() != 10) {
    error = "\"flowers\" needs a count for each of the ten digits";
    return false;
  }
  for (auto& count : *flowers) {
    if (!count.is_number_integer() || count.get<int>() < 1) {
      error = "\"flowers\": counts are whole numbers from 1";
      return false;
    }
    out.flowers.push_back(count.get<int>());
  }
  // Neighbouring dots on a 45 degree stroke differ by only spacing / sqrt(2) in x and in y, which
  // is what the marker has to clear against a rectangle. With the defaults, 60 / 1.414 is about
  // 42.4, just above the reach of 40.
  if (out.minSpacing / std::sqrt(2.0) <= markerReach(out)) {
    // Standing on the last dot the marker would still meet the one before it, which the search prefers.
    error = "\"dotSpacing\" is too small for the dot and drag dot sizes: a stroke could never be completed";
    return false;
  }
  return true;
}

// Half the marker, a sixth of the drag dot, plus half the dot: 120 / 6 + 40 / 2 = 40 with the
// defaults.
double markerReach(const Plays& plays) { return plays.dragDotSize / 6 + plays.dotSize / 2; }

bool trackOf(const Stroke& stroke, const Plays& plays, Track& out) {
  out = {};
  // As few gaps as keep the spacing within the most; too short a stroke then has them too close.
  int gaps = std::max(1, int(std::ceil(stroke.length() / plays.maxSpacing - 1e-9)));
  // With limits of 60 and 75, a length of 200 gets 3 gaps of 66.7, while 160 also needs 3 gaps but
  // they come to 53.3 and the stroke is refused. The 1e-9 keeps rounding from adding a gap at
  // exact multiples such as 150.
  double spacing = stroke.length() / gaps;
  if (spacing < plays.minSpacing - 1e-9) return false;
  for (int i = 0; i <= gaps; ++i) out.dots.push_back(stroke.length() * i / gaps);
  // The plays show the run at (f + 1) / frames of its length for frame f, so the frames lie there on the path.
  size_t frames = out.dots.size() * kFramesPerDot;
  for (size_t f = 0; f < frames; ++f) out.frames.push_back(stroke.length() * double(f + 1) / double(frames));
  // Short strokes still run for 0.8 seconds; at a speed of 420 that covers lengths below 336.
  out.duration = std::max(0.8, stroke.length() / plays.drawSpeed);
  return true;
}

}  // namespace bake::digits
