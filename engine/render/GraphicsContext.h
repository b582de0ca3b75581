#pragma once

#include <functional>
#include <memory>
#include <string>

#include "render/Renderer.h"

namespace engine {

// A window with an OpenGL ES 3.0 context and the renderer on it. Under SDL_VIDEODRIVER=offscreen there is no
// visible window, which is how tests and the playtest driver draw.
class GraphicsContext {
 public:
  // Sizes in pixels. Returns nullptr (and logs why) when no context can be had.
  static std::unique_ptr<GraphicsContext> create(int width, int height, const std::string& title = "Number",
                                                 bool hidden = true);
  ~GraphicsContext();
  // Has `clear` run whenever a context goes, for a cache kept outside this library (as the texture and frame
  // caches are cleared), so that what comes after starts from its files again.
  static void clearWithContext(std::function<void()> clear);

  Renderer& renderer() { return *renderer_; }
  int pixelWidth() const;
  int pixelHeight() const;

  // Clears, draws the director's scene under its camera and finishes the frame (without showing it).
  void drawFrame(Color4F clear = {0, 0, 0, 1});
  // Shows the finished frame in the window.
  void present();
  // The whole window, rows from the top.
  Ptr<Image> readPixels() { return renderer_->readPixels(); }
  bool saveScreenshot(const std::string& path);

  void* window() const { return window_; }

 private:
  GraphicsContext() = default;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
