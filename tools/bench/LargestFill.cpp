/*
 * Runs the flood fill from the fill markers of each picture whose layout and line art both load,
 * and keeps the winner's fill, seed and size. Drawing then repeats that fill from the same seed,
 * so a timed call covers finding the region as well as painting it.
 */
#include "LargestFill.h"

#include "common/GameTables.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "ui/LayoutReader.h"

std::unique_ptr<LargestFill> LargestFill::find() {
  std::unique_ptr<LargestFill> largest(new LargestFill);
  int width = 0, height = 0;
  for (const std::string& item : itemNames) {
    auto layout = engine::LayoutReader::load("images/csb_paint/" + item + "_PAINT.csb");
    auto art = engine::Image::create("images/image_line/" + item + "_LINE.png");
    if (!layout || !art) continue;
    const int w = int(layout->contentSize().width), h = int(layout->contentSize().height);
    auto fill = std::make_unique<FloodFill>(art, w, h);
    bool kept = false;
    for (auto& child : layout->children()) {
      if (child->name().find("_FILL_") == std::string::npos) continue;
      const int x = int(child->position().x), y = int(child->position().y);
      const size_t points = FloodFill::pointCount(fill->fill(x, y));
      // Only a strictly larger region wins: of 500, 800 and 800 points the first 800 stays, and an
      // empty region never counts.
      if (points <= largest->points_) continue;
      largest->points_ = points, largest->seedX_ = x, largest->seedY_ = y;
      largest->where_ = item + " " + child->name();
      width = w, height = h, kept = true;
    }
    // Moved only after the last child, since the loop above still fills from it.
    if (kept) largest->fill_ = std::move(fill);
  }
  if (!largest->fill_) return nullptr;
  // The winning picture's size, not that of the last one searched.
  largest->texture_ = OverwriteRenderTexture::createNew(width, height);
  largest->drawer_ = engine::DrawNode::create(2);
  largest->drawer_->setBlendFunc(engine::BlendFunc::disabled());
  return largest;
}

void LargestFill::fillAndDraw() {
  // Each span widened by a point on every side, as the picture game paints it.
  for (const auto& s : fill_->fill(seedX_, seedY_))
    drawer_->drawSolidRect({float(s.x0 - 1), float(s.y - 1)}, {float(s.x1 + 1), float(s.y + 1)}, {0.2f, 0.6f, 0.9f, 1});
  texture_->begin();
  texture_->render(drawer_.get());
  // Reading a pixel back waits for the graphics library to finish the pass; the game itself never waits.
  if (auto* renderer = engine::Renderer::current()) renderer->readPixels(0, 0, 1, 1);
  texture_->end();
  // The drawer outlives the call, so rectangles left in it would be drawn again next time.
  drawer_->clear();
}
