#pragma once

#include <cstdint>

#include "scene/Types.h"

namespace engine {
class Renderer;
}

namespace platform {

// The game's screen as an offscreen frame of its own size: the scene is drawn there at one pixel per point, then
// scaled into whatever the window is, so clips and stencils work in screen pixels whatever the window size.
class ScreenBuffer {
 public:
  ScreenBuffer(int width, int height);
  ~ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;
  bool isComplete() const { return complete_; }

  // Starts drawing into the screen (cleared); draws go through the renderer until finish().
  void begin(engine::Renderer& renderer, int windowWidth, int windowHeight, const engine::Mat4& projection);
  // Scales the screen into the window with bars on the sides that are left over.
  void finish(engine::Renderer& renderer, const engine::Rect& shown);

 private:
  int width_, height_;
  uint32_t framebuffer_ = 0, color_ = 0, depthStencil_ = 0;
  bool complete_ = false;
};

}  // namespace platform
