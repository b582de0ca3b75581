#pragma once

#include <string>
#include <vector>

#include "lost/Recorder.h"

namespace lost {

// One kind of play that the kills interrupt: a name, how many variants `pick` chooses from, and the play itself,
// from the launch to its end. Each play checks on the way that the game shows what the store holds.
struct Round {
  std::string name;
  int picks = 1;
  bool (*play)(Recorder& recorder, int pick) = nullptr;
  // Whether this build has the scenes the play needs.
  bool (*available)() = nullptr;
};

const std::vector<Round>& rounds();
const Round* findRound(const std::string& name);

}  // namespace lost
