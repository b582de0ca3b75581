#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace lost {

struct KillOptions {
  std::string playtest;   // build/playtest, the process that is killed
  std::string recorder;   // this program, which records each play on a copy of the data
  std::string resources;  // the baked resources, for both
  std::string work;       // a folder of the run's own: the data, its copies and the logs
  uint32_t seed = 1;
  int count = 200;
  std::vector<std::string> rows;  // the plays to draw from; empty: every play this build has
};

struct KillReport {
  int kills = 0;
  int duringWrites = 0;        // the command under way was one that writes settings
  int caughtBefore = 0;        // the restart found the state before that command
  int caughtAfter = 0;         // ... after it
  int caughtBetween = 0;       // ... part of it: the command writes in more than one transaction
  int hotJournals = 0;         // the kill left a whole journal for the next start to play back
  int unfinishedJournals = 0;  // ... a journal cut before its header, the file itself untouched
  std::vector<std::string> failures;
};

// Kills build/playtest `count` times at moments drawn from the seed, a line per kill on `log`, and after each
// checks the store and that the game starts again, reaches the activity menu and keeps everything finished.
// Kill i of a seed always interrupts the same command of the same play, after the same share of the time that
// command took when recorded; run with --count i to replay the series up to it.
KillReport runKills(const KillOptions& options, std::ostream& log);

}  // namespace lost
