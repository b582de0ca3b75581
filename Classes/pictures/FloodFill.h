#pragma once

#include <cstdint>
#include <vector>

#include "core/Ref.h"
#include "render/Image.h"

// The regions of a picture's line art, found at tap time. The art is W x H pixels, rows from the top; fill
// coordinates are those of the paint layout (origin bottom left, y up), so the pixel tested for the point (x, y)
// is column x of row H - y. A pixel is fillable when its alpha is below the limit; regions grow through the four
// side neighbours only, so a line whose pixels touch only at corners still holds. Growth stays within columns
// 0 ... W - 1 and heights 1 ... H - 1 (the seed itself may stand at height H, the top row).
class FloodFill {
 public:
  static constexpr int kAlphaLimit = 200;

  // One run of a row: the points (x0, y) ... (x1, y), both ends included.
  struct Span {
    int y, x0, x1;
    bool operator==(const Span&) const = default;
  };

  // Art without an alpha channel (or none at all) fills nothing; it is logged here, naming `name`.
  FloodFill(engine::Ptr<engine::Image> art, int width, int height, int alphaLimit = kAlphaLimit,
            const char* name = "line art");

  bool usable() const { return usable_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Whether the point may be filled: inside the data and its alpha below the limit.
  bool fillable(int x, int y) const;

  // The region of the seed as row runs, or nothing when the seed is off the picture (x or y negative, x >= W,
  // y > H) or on a line. Each point of the region is in exactly one span.
  std::vector<Span> fill(int x, int y) const;
  static size_t pointCount(const std::vector<Span>& spans);

 private:
  // The alpha bytes of the row at height y (alpha[4 x] for column x) and how many columns lie in the data.
  struct Row {
    const uint8_t* alpha = nullptr;
    int columns = 0;
  };
  Row row(int y) const;
  int64_t index(int x, int y) const { return int64_t(4) * (x + int64_t(height_ - y) * width_); }

  engine::Ptr<engine::Image> art_;
  int width_, height_, alphaLimit_;
  bool usable_ = false;
};
