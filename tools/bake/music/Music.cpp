/*
 * Turns the tune table into jobs, after checking it against the music the game asks for. planMusic
 * reads the rows through readTunes, compares their outputs with gameMusic and adds a job for each
 * tune whose score exists; the job later calls renderTune. Problems are collected in the plan
 * instead of stopping at the first, so one run can report many of them.
 */
#include "Music.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "Render.h"

namespace fs = std::filesystem;

namespace bake::music {

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The names are compared with the table's outputs as plain strings, so they must match to the
// letter.
const std::vector<std::string>& gameMusic() {
  static const std::vector<std::string> names = {
      // the animated pictures
      "sounds/bg_music_1.mp3",
      "sounds/bg_music_2.mp3",
      "sounds/bg_music_3.mp3",
      "sounds/bg_music_4.mp3",
      "sounds/bg_music_for_banana.mp3",
      "sounds/bg_music_for_bell.mp3",
      "sounds/bg_music_for_boat.mp3",
      "sounds/bg_music_for_chicken.mp3",
      "sounds/bg_music_for_heart.mp3",
      "sounds/bg_music_for_horse.mp3",
      "sounds/bg_music_for_swan.mp3",
      "sounds/bg_music_for_whale.mp3",
      "sounds/bg_music_for_yacht.mp3",
      // the tower game (and the digit plays' unused music call)
      "sounds/bg_music_tower_game.mp3",
      // the dancing numbers' songs
      "sounds/dance.mp3",
      "sounds/background_dancing2.mp3",
      "sounds/background_old_macDonald.mp3",
      "sounds/background_this_old_man.mp3",
  };
  return names;
}

namespace {

// False for a missing key, a value that isn't an integer (1.0 counts as none) or one outside 0 to
// 127. `program` may already hold the bad number then.
bool readProgram(const nlohmann::json& row, const char* key, int& program) {
  if (!row.contains(key) || !row[key].is_number_integer()) return false;
  program = row[key].get<int>();
  return program >= 0 && program <= 127;
}

}  // namespace

std::vector<Tune> readTunes(const std::string& tablePath, Plan& plan) {
  std::vector<Tune> tunes;
  std::ifstream in(tablePath);
  if (!in) {
    plan.fail(tablePath, "cannot read");
    return tunes;
  }
  // With exceptions off, broken JSON comes back as a discarded value, which the next line tests.
  nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  if (table.is_discarded() || !table.contains("tunes") || !table["tunes"].is_array()) {
    plan.fail(tablePath, "not a table with a \"tunes\" list");
    return tunes;
  }
  std::set<std::string> outputs, scores;
  for (auto& row : table["tunes"]) {
    Tune tune;
    // Types are checked before the values are read, because converting a value of the wrong type
    // would throw.
    if (!row.is_object() || !row.contains("output") || !row["output"].is_string() || !row.contains("score") ||
        !row["score"].is_string() || !row.contains("tempo") || !row["tempo"].is_number_integer()) {
      plan.fail(tablePath, "row " + row.dump() + " lacks output, score or tempo");
      continue;
    }
    tune.output = row["output"];
    tune.score = row["score"];
    tune.tempo = row["tempo"].get<int>();
    // From here on a faulty row is reported but kept, so that planMusic doesn't also call its
    // output missing.
    if (tune.tempo < 40 || tune.tempo > 240) plan.fail(tablePath, tune.output + ": tempo out of 40 to 240");
    if (!readProgram(row, "melody", tune.melody) || !readProgram(row, "chords", tune.chords) ||
        !readProgram(row, "bass", tune.bass)) {
      plan.fail(tablePath, tune.output + ": melody, chords and bass need programs 0 to 127");
    }
    if (!outputs.insert(tune.output).second) plan.fail(tablePath, tune.output + ": made twice");
    if (!scores.insert(tune.score).second) plan.fail(tablePath, tune.score + ": serves two outputs");
    tunes.push_back(tune);
  }
  return tunes;
}

}  // namespace bake::music

namespace bake {

void planMusic(const Context& context, Plan& plan) {
  using namespace music;
  fs::path folder = fs::path(context.artDir) / "music";
  std::string table = (folder / "music.json").string();
  auto tunes = readTunes(table, plan);

  // This check runs one way only: a tune the game doesn't ask for is still made.
  std::set<std::string> made;
  for (auto& tune : tunes) made.insert(tune.output);
  for (auto& name : gameMusic()) {
    if (!made.count(name)) plan.fail(table, name + ": the game plays it, but no score makes it");
  }

  for (auto& tune : tunes) {
    std::string score = (folder / tune.score).string();
    // Checked while planning, so a missing score is known before rendering starts.
    if (!fs::is_regular_file(score)) {
      plan.fail(score, "missing score for " + tune.output);
      continue;
    }
    Job job;
    job.outputs = {tune.output};
    job.inputs = {score, table, kSoundFont};
    // The text carries the render constants and this row's settings, so a change to one of those
    // changes the recipe. It ends like "tempo 120, programs 0/24/32", in the order melody, chords,
    // bass.
    job.recipe = "music: abc2midi, fluidsynth at " + std::to_string(kRate) + " Hz, tail folded, rms " +
                 std::to_string(kTargetRms) + " dBFS, peak " + std::to_string(kPeakLimit) + " dBFS, lame cbr " +
                 std::to_string(kBitrate) + "; tempo " + std::to_string(tune.tempo) + ", programs " +
                 std::to_string(tune.melody) + "/" + std::to_string(tune.chords) + "/" + std::to_string(tune.bass);
    // `tune` and `score` are captured by copy, because the job runs after this function has
    // returned and its list is gone.
    job.run = [tune, score](const Context& c, std::string& error) {
      return renderTune(tune, score, c.outputDir, c.workDir, error);
    };
    plan.jobs.push_back(std::move(job));
  }
}

}  // namespace bake
