// lost: kills the game at random moments of play and checks that nothing finished is lost.
//
//   lost kills [--count 200] [--seed 1] [--work DIR] [--rows sticker,digit]   the kills, a line each
//   lost record ROW PICK [playtest options]    one play as a script of driver commands (used by the kills)
//   lost rows [playtest options]               the plays this build has
#include <fmt/core.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Options.h"
#include "core/Files.h"
#include "lost/Kills.h"
#include "lost/Recorder.h"
#include "lost/Rounds.h"

namespace {

// Goes by the place of the executable, not the current folder. From /b/tools/lost/lost,
// "../../playtest" becomes /b/playtest; the dots are removed as text, without asking the file
// system.
std::string besideThisProgram(const std::string& relative) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / relative).lexically_normal().string();
}

// Null means the reason is already on stderr, and the callers just return 2.
std::unique_ptr<playtest::Playtest> startGame(const std::vector<std::string>& arguments) {
  auto parsed = engine::parseOptions(engine::Program::Playtest, arguments);
  if (parsed.exitCode) {
    std::cerr << parsed.message << "\n";
    return nullptr;
  }
  // The log goes to stderr because stdout carries the recorded script or the list of plays.
  // Registering the name "lost" twice would throw, so this can get here once per process.
  spdlog::set_default_logger(spdlog::stderr_color_mt("lost"));
  auto game = std::make_unique<playtest::Playtest>(parsed.options);
  if (!game->ready()) {
    std::cerr << "lost: " << game->failure() << "\n";
    return nullptr;
  }
  return game;
}

// Writes the script to stdout and complaints about its arguments to stderr. The exit code is 0 for
// a play that reached its end and 2 for anything else.
int recordPlay(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) {
    std::cerr << "lost record ROW PICK [playtest options]\n";
    return 2;
  }
  const lost::Round* round = lost::findRound(arguments[0]);
  if (!round) {
    std::cerr << "lost: no play named " << arguments[0] << "\n";
    return 2;
  }
  const int pick = std::stoi(arguments[1]);
  std::vector<std::string> options(arguments.begin() + 2, arguments.end());
  // The data folder is picked out of the game's own options because its state must be read before
  // the game starts and can write to it. Without the option, the state before is empty.
  auto data = std::find(options.begin(), options.end(), "--data");
  const lost::Settings before =
      data != options.end() && data + 1 != options.end() ? lost::readSettings(*(data + 1)).settings : lost::Settings();
  // The clock covers the parsing of the options and the whole start of the game, and not the
  // reading of the old state above.
  const auto start = std::chrono::steady_clock::now();
  auto game = startGame(options);
  if (!game) return 2;
  const double launchMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  lost::Recorder recorder(*game, engine::Files::instance().writablePath(), before, launchMs, std::cout);
  if (!round->available()) recorder.problem(round->name + " is not in this build");
  // Any pick of zero or more is folded into range: 47 for a play with 30 variants plays number 17.
  if (!recorder.failed()) round->play(recorder, pick % round->picks);
  std::cout.flush();
  return recorder.failed() ? 2 : 0;
}

// The game has to be running because available() may ask its scene registry. The output is one
// name a line, the form runKills reads back.
int listRows(const std::vector<std::string>& arguments) {
  auto game = startGame(arguments);
  if (!game) return 2;
  for (const auto& round : lost::rounds())
    if (round.available()) std::cout << round.name << "\n";
  return 0;
}

int runKills(int argc, char** argv) {
  lost::KillOptions o;
  // The defaults are filled in before the options are declared, so that the help text shows the
  // real paths. The process id in the work folder's name keeps two runs at the same time apart.
  o.playtest = besideThisProgram("../../playtest");
  o.resources = besideThisProgram("../../Resources/");
  o.work = (std::filesystem::temp_directory_path() / ("lost-" + std::to_string(::getpid()))).string();
  o.recorder = besideThisProgram("lost");
  std::string rows;
  CLI::App cli("Kills build/playtest at random moments of play and checks what the next start finds.", "lost kills");
  cli.add_option("--count", o.count, "How many kills")->capture_default_str();
  cli.add_option("--seed", o.seed, "Seed of the plays, the commands killed in and the delays")->capture_default_str();
  cli.add_option("--work", o.work, "A folder of the run's own (emptied first)")->capture_default_str();
  cli.add_option("--playtest", o.playtest, "The driver to kill")->capture_default_str();
  cli.add_option("--resources", o.resources, "The baked resources")->capture_default_str();
  cli.add_option("--rows", rows, "Plays to draw from, by comma (default: every play of this build)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help; exit() prints the help or the error and gives the matching
    // code.
    return cli.exit(e);
  }
  // For "sticker,digit" the first turn takes seven letters and moves start to 8, the second finds
  // no comma and takes the rest. A comma at the end adds no empty name.
  for (size_t start = 0; start < rows.size();) {
    auto end = rows.find(',', start);
    o.rows.push_back(rows.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? rows.size() : end + 1;
  }
  if (o.rows.empty()) {
    // The plays this build has, asked of the game itself.
    std::string list = o.work + ".rows";
    // Runs this program again as a separate process, so no game is started in the one that does
    // the killing. The list lies beside the work folder, not inside it, and the log is dropped so
    // that only names arrive.
    std::string command = o.recorder + " rows --resources " + o.resources + " 2>/dev/null > " + list;
    if (std::system(command.c_str()) != 0) {
      std::cerr << "lost: the game did not start to list its plays\n";
      return 2;
    }
    std::ifstream in(list);
    for (std::string name; std::getline(in, name);)
      if (!name.empty()) o.rows.push_back(name);
    std::filesystem::remove(list);
  }
  auto report = lost::runKills(o, std::cout);
  std::cout << fmt::format(
      "{} kills, {} during a command that writes; the restart found the state before it {} times, after it {}, "
      "between {}; {} whole journals played back, {} cut before their header; {} failures\n",
      report.kills, report.duringWrites, report.caughtBefore, report.caughtAfter, report.caughtBetween,
      report.hotJournals, report.unfinishedJournals, report.failures.size());
  for (const auto& failure : report.failures) std::cout << "FAILED " << failure << "\n";
  // 1 says the kills ran and found failures, which sets it apart from the 2 given when the run
  // could not start.
  return report.failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  // With no command argc is 1, and the smaller of the two keeps the start from passing the end, so
  // the list is empty.
  std::vector<std::string> rest(argv + std::min(argc, 2), argv + argc);
  if (what == "record") return recordPlay(rest);
  if (what == "rows") return listRows(rest);
  // Shifted by one so that "kills" stands where the parser expects the program name, and the
  // options follow it.
  if (what == "kills") return runKills(argc - 1, argv + 1);
  std::cerr << "lost kills | record ROW PICK | rows   (lost kills --help)\n";
  return 2;
}
