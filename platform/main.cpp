/*
 * Turns the command line into launch options and runs the desktop shell with them, unless the
 * parser has already settled the exit code.
 */
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>

#include "DesktopShell.h"

int main(int argc, char** argv) {
  auto parsed = engine::parseOptions(engine::Program::Shell, argc, argv);
  if (parsed.exitCode) {
    // Code 0 is an answer the user asked for, so it goes to stdout.
    std::fputs((parsed.message + "\n").c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  spdlog::set_default_logger(spdlog::stderr_color_mt("number"));
  return platform::runDesktop(parsed.options);
}
