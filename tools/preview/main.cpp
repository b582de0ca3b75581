// preview: looks at baked art.
//   preview sheet OUT.png [--cell N] [--columns N] [--atlas-key HEX] FILES_OR_GLOBS...
// Each subcommand is a row of the table below.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FilmStrip.h"
#include "Sheet.h"

namespace {

// Options may stand anywhere among the arguments; of the rest, the first is the output and the
// others are inputs. So "out.png --cell 96 a.png b.png" gives cell 96 and two files. Returns 2 for
// bad usage, 1 for a failure, 0 on success.
int sheet(std::vector<std::string> args) {
  preview::SheetOptions options;
  std::vector<std::string> files;
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    // Guards the args[++i] reads below, which also step past the value so it isn't taken for a
    // file.
    bool hasValue = i + 1 < args.size();
    if (args[i] == "--cell" && hasValue)
      options.cell = std::stoi(args[++i]);
    else if (args[i] == "--columns" && hasValue)
      options.columns = std::stoi(args[++i]);
    else if (args[i] == "--atlas-key" && hasValue)
      options.key = args[++i];
    else if (out.empty())
      out = args[i];
    else
      files.push_back(args[i]);
  }
  if (out.empty() || files.empty()) {
    std::fprintf(stderr, "usage: preview sheet OUT.png [--cell N] [--columns N] [--atlas-key HEX] FILES...\n");
    return 2;
  }
  std::vector<preview::Tile> tiles;
  std::string error;
  if (!preview::collectTiles(files, options, tiles, error)) {
    std::fprintf(stderr, "preview: %s\n", error.c_str());
    return 1;
  }
  std::vector<uint8_t> png;
  // The || stops at the first failure, so nothing is written unless encoding succeeded, and error
  // comes from the step that failed.
  if (!bake::images::encodePng(preview::contactSheet(tiles, options), png, error) ||
      !bake::images::writeFile(out, png, error)) {
    std::fprintf(stderr, "preview: %s\n", error.c_str());
    return 1;
  }
  std::printf("preview: %zu pictures in %s\n", tiles.size(), out.c_str());
  return 0;
}

// Subcommands by name; a skeleton's film strip joins as another row.
const std::map<std::string, std::function<int(std::vector<std::string>)>> kCommands = {
    {"sheet", sheet},
    {"film", preview::filmCommand},
};

}  // namespace

int main(int argc, char** argv) {
  // argc is tested first because argv[1] is null when no command is given, and the lookup builds a
  // std::string from it.
  if (argc < 2 || !kCommands.count(argv[1])) {
    std::fprintf(stderr, "usage: preview COMMAND ...; commands:");
    for (auto& [name, run] : kCommands) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  // With argc 2 both pointers are equal, so the command gets an empty vector.
  return kCommands.at(argv[1])(std::vector<std::string>(argv + 2, argv + argc));
}
