#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "scene/Types.h"

namespace engine {

// The command line of the desktop shell and of the playtest driver: the screen, the data folder, the language,
// and for the driver the clock and the seed.
struct LaunchOptions {
  Size size{750, 1334};
  int dpi = 320;
  std::string data;      // "" chooses the default folder
  std::string language;  // "" takes the locale's
  bool fullscreen = false;
  int frames = 0;  // the shell stops after this many frames; 0 runs until closed
  uint32_t seed = 1;
  std::time_t now = 0;    // the driver's local time at launch
  std::string resources;  // "" finds them next to the executable
  bool demo = false;      // the engine's demo in place of the game
};

enum class Program { Shell, Playtest };

struct ParsedOptions {
  LaunchOptions options;
  // Set when the program should stop at once (after --help, or on a bad argument) with this code and text.
  std::optional<int> exitCode;
  std::string message;
};

// Never exits by itself; --help and errors come back as a message and an exit code.
ParsedOptions parseOptions(Program program, const std::vector<std::string>& arguments);
ParsedOptions parseOptions(Program program, int argc, const char* const* argv);

// "750x1334" (also with 'X'); nothing for a malformed or out-of-range size.
std::optional<Size> parseScreenSize(const std::string& text);
// "2026-01-15T12:00:00" as local time; nothing for a malformed or impossible date.
std::optional<std::time_t> parseLocalTime(const std::string& text);

}  // namespace engine
