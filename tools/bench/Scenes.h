#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/SceneType.h"
#include "playtest/Playtest.h"

namespace bench {

// One screen as a child plays it: how to open it (the switch to it timed on its own), and what happens in each
// measured frame.
struct Scenario {
  std::string name;
  SceneType type;
  // Switches to the scene and plays it into the state worth measuring; answers the milliseconds the switch took
  // to build the scene, or a negative number when the scene could not be opened.
  std::function<double(playtest::Playtest&)> open;
  // Runs exactly one frame of play (frame i of the measured ones), with or without a touch.
  std::function<void(playtest::Playtest&, int i)> play;
};

// Every screen of the game, in the order of the table printed.
std::vector<Scenario> scenarios();

// Switches to a scene of that type with a fade and answers the milliseconds the switch took (the scene is built and
// set up inside it), or -1 when the game has no such scene.
double switchTo(SceneType type);

// The processor milliseconds of the build that the last `open` timed (of its switch, or of its longest frame).
double lastBuildProcessorMs();

}  // namespace bench
