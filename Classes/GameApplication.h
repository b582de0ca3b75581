#pragma once

#include "app/Application.h"

// The application object the engine calls at launch, on pause and on resume. It holds nothing of its own.
class GameApplication : public engine::Application {
 public:
  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Hands the scene switcher how every screen that exists is built.
  static void registerScenes();
};
