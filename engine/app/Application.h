#pragma once

#include <memory>

namespace engine {

// What the drawing surface is asked for, before the window exists.
struct GLContextAttrs {
  int red = 8, green = 8, blue = 8, alpha = 8;
  int depth = 24, stencil = 8;
  int samples = 0;
  bool operator==(const GLContextAttrs&) const = default;
};

// The application object: the host calls it at launch, when launching has finished, and when the app goes to
// the background and comes back. There is one at a time.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* instance();

  // At launch, before the view exists: set the surface attributes here.
  virtual void initGLContextAttrs() {}
  // The view and the director are ready: build the first scene. False ends the app.
  virtual bool applicationDidFinishLaunching() = 0;
  // By default the animation loop stops, then every sound pauses.
  virtual void applicationDidEnterBackground();
  // By default the animation loop restarts, then every paused sound resumes.
  virtual void applicationWillEnterForeground();

  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static GLContextAttrs glContextAttrs();
};

// Makes the application object. The game defines it; until it does, a weak default runs the engine's demo.
std::unique_ptr<Application> createApplication();

// Hands the surface attributes to the windowing library; call before creating the window.
void applyGLContextAttrs(const GLContextAttrs& attrs);

}  // namespace engine
