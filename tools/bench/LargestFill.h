#pragma once

#include <memory>
#include <string>

#include "core/Ref.h"
#include "pictures/FloodFill.h"
#include "pictures/OverwriteRenderTexture.h"
#include "render/DrawNode.h"

// The largest region that any of the baked pictures paints from one seed, drawn as the picture game draws it:
// found once, then filled and drawn as often as asked. Needs a current graphics context.
class LargestFill {
 public:
  // Searches every baked picture (through the file search paths); nullptr when none is baked.
  static std::unique_ptr<LargestFill> find();

  // One tap: the fill, its spans into the drawer, one pass into the paint texture, waited for.
  void fillAndDraw();

  // The picture and seed, such as "LION DOT_3_FILL_0", and the points of the region.
  const std::string& where() const { return where_; }
  size_t points() const { return points_; }

 private:
  LargestFill() = default;

  std::unique_ptr<FloodFill> fill_;
  engine::Ptr<OverwriteRenderTexture> texture_;
  engine::Ptr<engine::DrawNode> drawer_;
  int seedX_ = 0, seedY_ = 0;
  size_t points_ = 0;
  std::string where_;
};
