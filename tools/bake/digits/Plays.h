#pragma once

#include <string>
#include <vector>

#include "digits/Paths.h"

namespace bake::digits {

// art/digits/plays.json: the matching sizes and the drawing's pace.
struct Plays {
  double minSpacing = 60, maxSpacing = 75, dotSize = 40, dragDotSize = 120;
  double drawSpeed = 420, restSeconds = 0.6, backSeconds = 0.4;
  std::vector<std::vector<int>> eggs, bananas;  // per digit, per stroke
  std::vector<int> flowers;                     // per digit
};
bool readPlays(const std::string& file, Plays& out, std::string& error);

constexpr int kFramesPerDot = 5;  // the plays turn each dot into five steps of progress

// What a stroke becomes for the plays: its dots and progress frames (as lengths along it) and its run's timing.
struct Track {
  std::vector<double> dots;    // evenly spaced, the first at the start and the last at the end
  std::vector<double> frames;  // kFramesPerDot per dot, evenly along the stroke, the last at its end
  double duration = 0;         // of the stroke's run animation
  // Progress frame f shows the stroke drawn up to frames[f], and the run animation reaches it at this time.
  double timeOf(size_t frame) const { return duration * double(frame + 1) / double(frames.size()); }
};

// The finger's marker is a third of the drag dot; it meets a dot's rectangle this far from the dot's centre.
double markerReach(const Plays& plays);
// The dots and frames of a stroke; false when no even spacing within the limits fits its length.
bool trackOf(const Stroke& stroke, const Plays& plays, Track& out);

}  // namespace bake::digits
