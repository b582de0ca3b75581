#include "lost/Kills.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "lost/Child.h"
#include "lost/SavedState.h"

namespace lost {

namespace fs = std::filesystem;

namespace {

struct Step {
  std::string line;
  Json scene, time;
  double ms = 0;
  Json store;
};

struct Recording {
  std::vector<Step> steps;
  std::string problem;  // the play could not go on
};

std::vector<std::string> playtestOptions(const KillOptions& o, const std::string& data) {
  return {"--data", data, "--resources", o.resources, "--locale", "en"};
}

std::vector<std::string> withOptions(std::vector<std::string> command, const std::vector<std::string>& options) {
  command.insert(command.end(), options.begin(), options.end());
  return command;
}

void copyFolder(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::remove_all(to, error);
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
}

// Plays the row on a copy of the data in a process of its own, so that it starts as fresh as the one killed.
Recording record(const KillOptions& o, const std::string& row, int pick, const std::string& data) {
  Recording recording;
  Child child(withOptions({o.recorder, "record", row, std::to_string(pick)}, playtestOptions(o, data)),
              o.work + "/record.log");
  if (!child.started()) {
    recording.problem = "the recorder did not start";
    return recording;
  }
  child.closeInput();
  while (auto line = child.readLine(300)) {
    auto record = Json::parse(*line, nullptr, false);
    if (record.contains("problem")) recording.problem = record["problem"].get<std::string>();
    if (!record.contains("send")) continue;
    Step step;
    step.line = record["send"].get<std::string>();
    step.scene = record["scene"];
    step.time = record["time"];
    step.ms = record["ms"].get<double>();
    step.store = record["store"];
    recording.steps.push_back(std::move(step));
  }
  if (int code = child.wait(30); code != 0 && recording.problem.empty())
    recording.problem = fmt::format("the recorder ended with {}; see {}/record.log", code, o.work);
  return recording;
}

// The command to kill in: half of the kills go to commands that write settings, the rest anywhere.
size_t chooseCommand(const Recording& r, std::mt19937& random) {
  std::vector<size_t> writing;
  for (size_t i = 0; i < r.steps.size(); ++i)
    if (!r.steps[i].store.empty()) writing.push_back(i);
  if (!writing.empty() && random() % 2 == 0) return writing[random() % writing.size()];
  return random() % r.steps.size();
}

void spinFor(double ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
  while (std::chrono::steady_clock::now() < end) {
  }
}

std::string listed(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += "\n    " + line;
  return out;
}

// The game started again on the folder: it reaches the activity menu and reports no damage.
std::string restart(const KillOptions& o, const std::string& data) {
  const std::string logFile = o.work + "/restart.log";
  Child game(withOptions({o.playtest}, playtestOptions(o, data)), logFile);
  auto ask = [&](const std::string& line) {
    game.send(line);
    auto answer = game.readLine(60);
    return answer ? Json::parse(*answer, nullptr, false) : Json();
  };
  ask("wait 4");
  Json listing = ask("nodes");
  Json scene;
  for (const auto& node : listing.value("nodes", Json::array()))
    if (node["source"] == "play_button.png" && node["visible"] == true) {
      const auto& box = node["box"];
      ask(fmt::format("tap {} {}", (box[0].get<double>() + box[2].get<double>()) / 2,
                      (box[1].get<double>() + box[3].get<double>()) / 2));
      scene = ask("wait 2")["scene"];
      break;
    }
  game.closeInput();
  const int code = game.wait(60);
  const std::string log = readText(logFile);
  if (log.find("damaged") != std::string::npos) return "the restart found damage: see " + logFile;
  if (scene != "SelectModeScene") return fmt::format("the restart did not reach the activity menu ({})", scene.dump());
  if (code != 0) return fmt::format("the restart ended with {}", code);
  return {};
}

enum class Journal { None, Hot, Unfinished };

// A rollback journal written since `since`: hot when its header is complete, so that the next open plays it back;
// unfinished when the kill came before SQLite wrote the header, which it writes last, so the file was untouched.
Journal journalLeft(const std::string& path, fs::file_time_type since) {
  std::error_code error;
  if (!fs::exists(path, error) || fs::last_write_time(path, error) < since) return Journal::None;
  const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  unsigned char head[8] = {};
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), 8);
  return std::equal(head, head + 8, magic) ? Journal::Hot : Journal::Unfinished;
}

// Replays the recording up to command k, in step: every answer must match. Answers what differed, or "".
std::string replayUpTo(Child& game, const Recording& recording, size_t k, Settings& state) {
  for (size_t j = 0; j < k; ++j) {
    const Step& step = recording.steps[j];
    applyChanges(state, step.store);
    if (step.line.empty()) continue;  // the launch
    game.send(step.line);
    auto line = game.readLine(60);
    auto answer = line ? Json::parse(*line, nullptr, false) : Json();
    if (!line || answer["scene"] != step.scene || answer["time"] != step.time)
      return fmt::format("command {} \"{}\" answered {} where the recording says {} at {}", j, step.line,
                         line.value_or("nothing"), step.scene.dump(), step.time.dump());
  }
  return {};
}

// What the files left by a kill break: the rules of a saved state, something finished that is gone, or a file the
// game would take for damaged.
std::vector<std::string> problemsAfterKill(const ReadResult& found, const Settings& before, const Settings& during,
                                           const std::string& data) {
  std::vector<std::string> problems = brokenRules(found.settings);
  if (!found.ok) problems.push_back(found.problem);
  for (auto& line : lostSince(before, during, found.settings)) problems.push_back(line);
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.path().filename().string().find(".damaged") != std::string::npos)
      problems.push_back("the game took a file for damaged: " + entry.path().filename().string());
  return problems;
}

// The restart may add what a first start writes, never take away a setting. (The farm's own start moves its clock
// on, so hunger and hatching may change its rows.)
std::vector<std::string> lostByRestart(const Settings& found, const ReadResult& again) {
  std::vector<std::string> gone;
  if (!again.ok) gone.push_back(again.problem);
  for (const auto& [key, value] : found) {
    if (isFarmRow(key)) continue;
    auto kept = again.settings.find(key);
    if (kept == again.settings.end() || kept->second != value)
      gone.push_back(fmt::format("{}: {} became {}", key, value.dump(),
                                 kept == again.settings.end() ? "nothing" : kept->second.dump()));
  }
  return gone;
}

// One kill: the play recorded on a copy, replayed on the data up to the chosen command, killed inside it, the files
// checked, the game started again. Answers "" or what failed.
std::string killOnce(const KillOptions& o, int i, KillReport& report, std::ostream& log) {
  const std::string data = o.work + "/data", copy = o.work + "/copy", after = o.work + "/after";
  std::mt19937 random(o.seed * 100003u + uint32_t(i));
  const std::string row = o.rows[random() % o.rows.size()];
  const int pick = int(random() % 1000);
  log << fmt::format("kill {}: {} {}", i, row, pick);

  copyFolder(data, copy);
  Settings state = readSettings(copy).settings;
  Recording recording = record(o, row, pick, copy);
  if (!recording.problem.empty() || recording.steps.empty())
    return "the game could not be played: " + (recording.problem.empty() ? "no commands" : recording.problem);
  const size_t k = chooseCommand(recording, random);
  const Step& cut = recording.steps[k];
  const double delay = std::uniform_real_distribution<double>(0, 1.2 * cut.ms + 0.05)(random);
  log << fmt::format(", command {} of {} (\"{}\"{}) after {:.3f} ms", k, recording.steps.size() - 1,
                     k == 0 ? "the launch" : cut.line, cut.store.empty() ? "" : ", writes " + cut.store.dump(), delay);

  Settings before = state;
  Child game(withOptions({o.playtest}, playtestOptions(o, data)), o.work + "/replay.log");
  if (auto drift = replayUpTo(game, recording, k, state); !drift.empty())
    return "the replay left the recording: " + drift;
  // Read while the game runs: SQLite's locks keep the reading and the game's writing apart.
  if (k > 0) before = readSettings(data).settings;
  if (before != state)
    return "before the kill the store holds " + changes(state, before).dump() + " over the recording";
  Settings during = before;
  applyChanges(during, cut.store);
  const auto cutAt = fs::file_time_type::clock::now();
  if (!cut.line.empty()) game.send(cut.line);
  spinFor(delay);
  game.kill();
  ++report.kills;
  if (!cut.store.empty()) ++report.duringWrites;
  for (const char* journal : {"/settings.db-journal", "/data.sql-journal"})
    switch (journalLeft(data + journal, cutAt)) {
      case Journal::Hot:
        ++report.hotJournals;
        break;
      case Journal::Unfinished:
        ++report.unfinishedJournals;
        break;
      case Journal::None:
        break;
    }

  copyFolder(data, after);
  const auto found = readSettings(after);
  if (auto problems = problemsAfterKill(found, before, during, data); !problems.empty())
    return "the store after the kill:" + listed(problems);
  const char* caught = found.settings == before ? "before" : found.settings == during ? "after" : "between";
  ++(found.settings == before   ? report.caughtBefore
     : found.settings == during ? report.caughtAfter
                                : report.caughtBetween);
  if (auto why = restart(o, data); !why.empty()) return why;
  if (auto gone = lostByRestart(found.settings, readSettings(data)); !gone.empty())
    return "the restart lost:" + listed(gone);
  log << ": " << caught;
  return {};
}

}  // namespace

KillReport runKills(const KillOptions& o, std::ostream& log) {
  KillReport report;
  fs::remove_all(o.work);
  fs::create_directories(o.work + "/data");
  log << fmt::format("seed {}, {} kills of {} in {}\n", o.seed, o.count, o.playtest, o.work);
  for (int i = 1; i <= o.count; ++i) {
    if (auto failure = killOnce(o, i, report, log); !failure.empty()) {
      report.failures.push_back(fmt::format("kill {} of seed {}: {}", i, o.seed, failure));
      log << "\n  FAILED: " << failure;
    }
    log << std::endl;
  }
  return report;
}

}  // namespace lost
