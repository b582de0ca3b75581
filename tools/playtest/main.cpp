#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <iostream>

#include "playtest/Playtest.h"

// Standard output carries only the answers, one JSON line per command; logs go to standard error.
int main(int argc, char** argv) {
  auto parsed = engine::parseOptions(engine::Program::Playtest, argc, argv);
  if (parsed.exitCode) {
    std::fputs((parsed.message + "\n").c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  spdlog::set_default_logger(spdlog::stderr_color_mt("playtest"));
  playtest::Playtest game(parsed.options);
  if (!game.ready()) {
    std::fprintf(stderr, "playtest: %s\n", game.failure().c_str());
    return 1;
  }
  for (std::string line; std::getline(std::cin, line);) {
    std::cout << game.command(line) << std::endl;
    // The game ended itself; that answer carried {"quit": true}.
    if (game.ended()) break;
  }
  return 0;
}
