#pragma once

#include <memory>

#include "app/Application.h"
#include "scene/Scene.h"

namespace engine {

// A small scene of the engine's own, shown until a game is linked in, and used by the shell's and the driver's
// tests: a ball ("demo:ball") crossing the screen, and a button ("demo:button") that counts taps, plays
// "demo/tap.wav" and shares the count. The back key ends the app.
Ptr<Scene> createDemoScene();
std::unique_ptr<Application> createDemoApplication();

}  // namespace engine
