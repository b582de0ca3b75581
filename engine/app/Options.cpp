/*
 * Turns the command line into a ParsedOptions: CLI11 parses the words, then the screen size, the
 * launch time and the locale, which arrive as text, are converted by hand. One function serves
 * both programs, and the Program value picks the options, help texts and defaults that apply.
 * Failure at either stage leaves by the same way, an exit code and a message in the result, so a
 * caller must look at exitCode before using the options. The two text parsers keep no state and
 * return an empty optional for text they refuse.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Device.h"

namespace engine {

namespace {

constexpr const char* kDefaultNow = "2026-01-15T12:00:00";
// Bound for the width and for the height, itself included: 16384 passes, 16385 is refused.
constexpr int kMaxPixels = 16384;

const char* shellFooter() {
  return "The screen is a portrait phone of 750 x 1334 pixels at 320 dpi, scaled to fit a resizable window on the\n"
         "desktop. The mouse is a finger and touch screens work too; Escape is the back key; minimising the window\n"
         "sends the game to the background. The game runs at 60 frames a second.\n"
         "The language comes from the locale (LC_ALL, LC_MESSAGES, LANG) unless --locale is given.\n"
         "Settings are kept in $XDG_DATA_HOME/number (by default ~/.local/share/number) unless --data is given.\n"
         "The game's resources are found in Resources/ next to the executable, from any working directory.";
}

const char* playtestFooter() {
  return "Reads one command a line from standard input and answers each with one line of JSON on standard output:\n"
         "  wait SECONDS | down X Y [FINGER] | move X Y [FINGER] | up X Y [FINGER] | cancel X Y [FINGER]\n"
         "  tap X Y | back | background | foreground | shot FILE.png | nodes\n"
         "Coordinates are screen pixels from the bottom left. A frame is 1/60 s of a virtual clock and nothing\n"
         "sleeps. Logs go to standard error; the end of input exits with 0.";
}

}  // namespace

std::optional<Size> parseScreenSize(const std::string& text) {
  int w = 0, h = 0, used = 0;
  char x = 0;
  // %n stores how many characters were consumed and is not counted in the result, hence 3.
  // Comparing it with the length refuses trailing text: "750x1334" consumes 8 of 8, "750x1334px" 8
  // of 10.
  if (std::sscanf(text.c_str(), "%d%c%d%n", &w, &x, &h, &used) != 3 || used != int(text.size())) return {};
  if ((x != 'x' && x != 'X') || w <= 0 || h <= 0 || w > kMaxPixels || h > kMaxPixels) return {};
  return Size{float(w), float(h)};
}

std::optional<std::time_t> parseLocalTime(const std::string& text) {
  std::tm tm{};
  int used = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec, &used) != 6 ||
      used != int(text.size()))
    return {};
  // Keeps the numbers as typed, since mktime below rewrites tm in place and the two are compared
  // afterwards.
  const std::tm asked = tm;
  // std::tm counts years from 1900 and months from 0, so 2026-01 becomes 126 and 0.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // A negative value lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  // mktime quietly carries a 31st of February into March; such a date is a mistake.
  if (t == std::time_t(-1) || tm.tm_year + 1900 != asked.tm_year || tm.tm_mon + 1 != asked.tm_mon ||
      tm.tm_mday != asked.tm_mday || tm.tm_hour != asked.tm_hour || tm.tm_min != asked.tm_min ||
      tm.tm_sec != asked.tm_sec)
    return {};
  return t;
}

ParsedOptions parseOptions(Program program, const std::vector<std::string>& arguments) {
  const bool shell = program == Program::Shell;
  ParsedOptions parsed;
  // CLI11 writes through this reference straight into the result. The three strings below hold
  // what still has to be converted after the parse.
  LaunchOptions& o = parsed.options;
  std::string size = "750x1334", now = kDefaultNow, locale;

  CLI::App cli(shell ? "Number, a game that teaches numbers to small children."
                     : "The game without a window, on a virtual clock, driven by commands on standard input.",
               shell ? "number" : "playtest");
  cli.footer(shell ? shellFooter() : playtestFooter());
  // capture_default_str records the value the variable holds at this moment for the help text, so
  // defaults must be set before the option is added.
  cli.add_option("--size", size, "Screen size in pixels, WIDTHxHEIGHT")->capture_default_str();
  cli.add_option("--dpi", o.dpi, "Screen density in dots per inch")->capture_default_str()->check(CLI::Range(1, 10000));
  cli.add_option("--data", o.data,
                 shell ? "Folder for the settings (default: the XDG data folder)"
                       : "Folder for the settings (default: a new temporary folder)");
  cli.add_option("--locale", locale,
                 shell ? "Language, such as pt or pt_BR (default: from the locale)"
                       : "Language, such as pt or pt_BR (default: en)");
  cli.add_option("--resources", o.resources, "Folder of the baked resources (default: Resources/ beside this program)");
  cli.add_flag("--demo", o.demo, "Run the engine's demo scene in place of the game (a testing aid)");
  // Options of the other program are not registered at all, so --seed given to the shell is a
  // parse error.
  if (shell) {
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the desktop");
    cli.add_option("--frames", o.frames, "Quit after this many frames (a testing aid)")->check(CLI::NonNegativeNumber);
  } else {
    cli.add_option("--seed", o.seed, "Seed of every random choice")->capture_default_str();
    cli.add_option("--now", now, "Local time at launch, YYYY-MM-DDTHH:MM:SS")->capture_default_str();
  }

  // This overload of CLI::App::parse takes its arguments last one first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as an exception too, with exit code 0, which is how help is told from a
    // real error here.
    parsed.exitCode = e.get_exit_code();
    parsed.message = e.get_exit_code() == 0 ? cli.help() : std::string(e.what()) + "\nRun with --help for more.";
    return parsed;
  }
  auto fail = [&](const std::string& why) {
    parsed.exitCode = 2;
    parsed.message = why + "\nRun with --help for more.";
    return parsed;
  };
  auto screen = parseScreenSize(size);
  if (!screen) return fail("--size: expected WIDTHxHEIGHT in pixels, such as 750x1334, not \"" + size + "\"");
  o.size = *screen;
  // For the shell, now keeps its initial 0.
  if (!shell) {
    auto t = parseLocalTime(now);
    if (!t) return fail("--now: expected a local time such as " + std::string(kDefaultNow) + ", not \"" + now + "\"");
    o.now = *t;
  }
  // An empty language is left for the shell to mean the locale's, while the driver gets a fixed
  // "en" and so does not vary with the machine's settings.
  if (!locale.empty())
    o.language = languageOfLocale(locale);
  else if (!shell)
    o.language = "en";
  return parsed;
}

ParsedOptions parseOptions(Program program, int argc, const char* const* argv) {
  // Skips the program name. With argc 3 the range is argv+1 to argv+3, two arguments; with argc 0
  // it is empty instead of running backwards.
  return parseOptions(program, std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

}  // namespace engine
