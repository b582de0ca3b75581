#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "scene/Types.h"

// A toddler let loose on the whole game: seeded taps, drags, up to five fingers, cancels, the back key and
// backgrounding, aimed mostly at what listens for touches, on the playtest driver's virtual clock. The same
// settings give the same run, event for event, so a failure replays from its seed.
//
//   monkey::Settings s;
//   s.seed = 7;
//   s.scenes = {NUMBER_PUZZLE};
//   monkey::Report r = monkey::run(s);
//   if (r.failure) std::cerr << r.failure->what;
namespace monkey {

// One thing done to the game; each runs at least one frame.
struct Event {
  enum Kind { Down, Move, Up, Cancel, Back, Background, Foreground, Wait, Return };
  Kind kind = Wait;
  engine::Vec2 at{0, 0};
  int finger = 0;
  double seconds = 0;  // a wait's length
  int scene = 0;       // a return: the scene type run again,
  int transition = 0;  // and its transition
  std::string aim;     // the picture of the node aimed at, "" for a random point
};

// "down 375.0 667.0 finger 2 on play_button.png", as the replay prints it.
std::string describe(const Event& event);

struct Settings {
  uint32_t seed = 1;
  long events = 300;  // for each scene
  engine::Size size{750, 1334};
  std::vector<int> scenes;         // empty: every scene the game can build, in the order of their numbers
  std::string resources;           // "" finds them next to the executable
  std::ostream* replay = nullptr;  // when set, each event is printed here before it is applied
  bool blind = false;              // random points only, to see what aiming adds
  std::string shot;                // when set, the screen is saved to this PNG file on a failure
};

// Where and why a run failed; `event` is the index of the last event applied (-1 before the first).
struct Failure {
  long event = -1;
  int sceneType = -1;
  std::string scene, what;
};

// What the monkey did to one scene.
struct SceneTally {
  int type = 0;
  long events = 0;
  long inside = 0;            // events while the scene under test was the current one
  long duringTransition = 0;  // events while a transition ran
  long returns = 0;           // times it was run again after the monkey had left it
  // The layers, sounds and pictures met there: how deep the monkey got.
  std::set<std::string> screens, sounds, pictures;
  bool left = false;  // the check afterwards led out of it
};

struct Report {
  long events = 0;
  int mostFingers = 0;
  std::vector<SceneTally> scenes;
  std::optional<Failure> failure;
};

Report run(const Settings& settings);

// The command line that replays a run of these settings, printing each event.
std::string replayCommand(const Settings& settings);

// Prints the run's seed and event index if the process dies (a signal, or a sanitizer's report).
void noteCrashes();

}  // namespace monkey
