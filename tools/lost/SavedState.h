#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lost {

using Json = nlohmann::json;

// What a data folder saves, as plain values keyed by name: the settings table (integers, reals and text as JSON),
// and each row of the farm's file "data.sql" under "data.sql/<table>/<rowid>" as an object of its columns.
using Settings = std::map<std::string, Json>;

// Whether a key is a row of the farm's file rather than a setting.
bool isFarmRow(const std::string& key);

struct ReadResult {
  bool ok = false;
  std::string problem;  // why the file could not be read, or what its own check found
  Settings settings;
};

// Reads "settings.db" of a folder and, when there is one, "data.sql", each after SQLite's own integrity check. The
// files are opened for writing, as the game opens them, so that a journal left by a killed process is rolled back
// first: give it a copy when the folder must stay as it was.
ReadResult readSettings(const std::string& folder);

// What changed from one state to the next: a key's new value, or null for a key that went.
Json changes(const Settings& before, const Settings& after);
void applyChanges(Settings& settings, const Json& changes);

// The rules every saved state keeps, whatever moment it was cut at; an empty list when it keeps them all.
// Stickers: a count of 0 to 10 and, below the count, ids of 1 to 159 that differ within the picture. Plays: true
// or false. The farm: at most twelve chickens, each of level 0 to 10.
std::vector<std::string> brokenRules(const Settings& settings);

// Whether `after` keeps everything finished in `before`, given that `during` is the state the step under way when
// the process died would have left: each key holds its value from before or from during, and sticker slots below
// the count of before are untouched. Answers what is lost or changed, one line each.
std::vector<std::string> lostSince(const Settings& before, const Settings& during, const Settings& after);

}  // namespace lost
