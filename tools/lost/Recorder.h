#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "lost/SavedState.h"
#include "playtest/Playtest.h"
#include "scene/Types.h"

namespace engine {
class Node;
}

namespace lost {

// Plays the game through the driver's own commands and writes a line of JSON for each one: the command, the
// scene and time of its answer, the wall time it took and what it changed in the settings. build/playtest given
// the same options, data and commands gives the same answers, so the lines are a script that it replays.
//   {"send": "tap 375 750", "scene": "SelectModeScene", "time": 5.03, "ms": 0.4, "store": {"SOUND": 1}}
// The first line is the launch, with "send" empty: what the start wrote over `before`, the settings the folder held.
// A play that cannot go on writes {"problem": "..."} as its last line.
class Recorder {
 public:
  Recorder(playtest::Playtest& game, std::string dataFolder, const Settings& before, double launchMs,
           std::ostream& out);

  // Runs one command; false once a problem was reported.
  bool send(const std::string& line);
  bool wait(double seconds);
  // Waits in tenths of a second until the condition holds; reports a problem named `what` when it never does.
  bool waitUntil(const std::function<bool()>& condition, const std::string& what, double timeout = 20);
  bool tap(engine::Vec2 at);
  bool tap(const engine::Node* node);
  bool down(engine::Vec2 at);
  bool move(engine::Vec2 at);
  bool up(engine::Vec2 at);
  // Presses at `from` and drags to `to` in steps of about eight pixels, without lifting.
  bool drag(engine::Vec2 from, engine::Vec2 to);
  bool problem(const std::string& what);
  bool failed() const { return failed_; }

  playtest::Playtest& game() { return game_; }

 private:
  playtest::Playtest& game_;
  std::string data_;
  std::ostream& out_;
  Settings settings_;
  bool failed_ = false;
};

engine::Vec2 centreOf(const engine::Node* node);

}  // namespace lost
