#pragma once

#include <nlohmann/json.hpp>

#include "Job.h"
#include "digits/Paths.h"
#include "digits/Plays.h"

namespace bake {

// Adds the jobs of art/digits: each digit's strokes (strokes.json) and the matching sizes (plays.json) become the
// layouts of the digit plays, and every look in art/digits/skeletons/ becomes a folder of skeletons, one per digit,
// with their atlas.
void planDigits(const Context& context, Plan& plan);

}  // namespace bake

namespace bake::digits {

// The layout file of one digit: the stroke count, and each stroke's dots and progress frames.
nlohmann::json layoutJson(const Digit& digit, const Strokes& strokes, const Plays& plays);

// Where the layouts and their pictures go.
inline constexpr const char* kLayoutFolder = "images/csb_number";
inline constexpr const char* kDotPicture = "images/csb_number/dot.png";
inline constexpr const char* kDragDotPicture = "images/dot_w.png";
inline constexpr const char* kSkeletonFolder = "images/spine/number_spine";

}  // namespace bake::digits
