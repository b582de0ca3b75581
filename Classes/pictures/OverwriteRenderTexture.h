#pragma once

#include "render/RenderTexture.h"

// The picture game's drawing target. Passes begun from touch handlers (a dot erased from the cover, several
// fills of one tapped number) must each land on top of what the texture already holds, in the order issued,
// and never be dropped or merged with the frame's own drawing. The engine's texture draws each pass at once,
// which gives exactly that; this class pins it down and owns the texture's children.
class OverwriteRenderTexture : public engine::RenderTexture {
 public:
  // Pixel formats the game asks for; the game always uses RGBA 8888.
  enum class PixelFormat { RGBA8888 };

  // A transparent texture of width x height pixels; nullptr when that size cannot be had.
  static engine::Ptr<OverwriteRenderTexture> createNew(int width, int height,
                                                       PixelFormat format = PixelFormat::RGBA8888);
  // Removes all children with clean-up.
  ~OverwriteRenderTexture() override;

  void begin() override;
  void end() override;
  // Passes run so far (each begin() that reached the renderer).
  int passCount() const { return passes; }

 private:
  int passes = 0;
};
