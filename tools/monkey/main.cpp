/*
 * Turns the command line into the settings for one monkey run, plays it and reports the result.
 * The size and scene texts are checked before the run, and a bad one ends the program with 2 and a
 * message on stderr. After the run comes a line for each scene tallied, then the totals and, on a
 * failure, the command that replays it. The exit code is then 1 for a failure and 0 otherwise.
 */
#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "Monkey.h"
#include "app/Options.h"

namespace {

// "all", or scene numbers separated by commas.
bool parseScenes(const std::string& text, std::vector<int>& scenes) {
  // The list stays empty here, which run() takes as every scene the game can build.
  if (text == "all") return true;
  size_t start = 0;
  // With <= a trailing comma still gets its turn: for "3," start becomes 2, equal to the size, and
  // the empty word is refused below. An empty text fails the same way.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // Digits only, three at most, so std::stoi can neither throw nor overflow; "-1" and "1000" are
    // refused. Numbers before a bad word stay in the list, so a caller must drop it on false.
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 3) return false;
    scenes.push_back(std::stoi(word));
    start = end + 1;
  }
  return true;
}

void printReport(const monkey::Settings& settings, const monkey::Report& report) {
  for (const auto& s : report.scenes)
    fmt::print(
        "scene {:2}: {} events, {} in the scene, {} during transitions, {} returns, {} screens, {} sounds, "
        "{} pictures, {}\n",
        s.type, s.events, s.inside, s.duringTransition, s.returns, s.screens.size(), s.sounds.size(), s.pictures.size(),
        s.left ? "left" : "not left");
  fmt::print("{} events, up to {} fingers at once\n", report.events, report.mostFingers);
  if (!report.failure) return;
  // The event is -1 when the run failed before its first event.
  const auto& f = *report.failure;
  fmt::print("FAILED seed {} at {}x{}, event {}, scene {} ({}): {}\nreplay: {}\n", settings.seed,
             int(settings.size.width), int(settings.size.height), f.event, f.sceneType, f.scene, f.what,
             monkey::replayCommand(settings));
}

}  // namespace

// Lets the monkey loose on the game; exits with 1 when it finds a fault, printing the seed and event to replay.
int main(int argc, char** argv) {
  CLI::App app{"Seeded random taps, drags, fingers, back keys and backgrounding on the whole game, without a window"};
  monkey::Settings settings;
  std::string size = "750x1334", scenes = "all";
  bool replay = false;
  app.add_option("--seed", settings.seed, "the seed of the run (the game's random seam takes it too)");
  app.add_option("--events", settings.events, "events for each scene")->check(CLI::NonNegativeNumber);
  app.add_option("--size", size, "the screen in points, WxH");
  app.add_option("--scene", scenes, "a scene number, numbers separated by commas, or all");
  app.add_option("--resources", settings.resources, "the baked art (default: next to the program)");
  app.add_option("--shot", settings.shot, "save the screen to this PNG file on a failure");
  app.add_flag("--blind", settings.blind, "tap and drag at random points only, ignoring what listens");
  app.add_flag("--replay", replay, "print each event before it is applied");
  // On a bad option or --help this macro returns from main with the parser's own exit code.
  CLI11_PARSE(app, argc, argv);
  auto screen = engine::parseScreenSize(size);
  if (!screen) {
    std::cerr << "monkey: --size wants WxH, such as 750x1334\n";
    return 2;
  }
  settings.size = *screen;
  if (!parseScenes(scenes, settings.scenes)) {
    std::cerr << "monkey: --scene wants a number, numbers separated by commas, or all\n";
    return 2;
  }
  if (replay) settings.replay = &std::cout;
  // Logs go to stderr, since the replay lines and the report use stdout.
  spdlog::set_default_logger(spdlog::stderr_color_mt("monkey"));
  spdlog::set_level(spdlog::level::warn);
  // Before run(), so that a crash while the game starts is noted too.
  monkey::noteCrashes();
  const monkey::Report report = monkey::run(settings);
  printReport(settings, report);
  return report.failure ? 1 : 0;
}
