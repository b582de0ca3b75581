// The monkey's fixed set, run through its driver as a user would: every scene at the three screen sizes, a few
// hundred events each, then the way out; and a run, with its failure, replayed event for event.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "app/SceneType.h"
#include "scene/Types.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const std::string kResources = NUMBER_RESOURCES;

struct Case {
  int scene;
  engine::Size size;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "scene " << c.scene << " at " << c.size.width << "x" << c.size.height;
}

// The driver's standard output (with its standard error, sanitizer reports included, when asked), and its exit
// code. In a sanitized build the leak checker is on: the driver keeps the GL driver loaded to the end, so what it
// finds is ours, and leaks.supp names what is the libraries'.
std::pair<std::string, int> drive(const std::string& arguments, bool withErrors = false) {
  const std::string command =
      fmt::format("ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions={} {} {} {}",
                  LEAK_SUPPRESSIONS, MONKEY_DRIVER, arguments, withErrors ? "2>&1" : "2>/dev/null");
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {"", -1};
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

struct Loose : testing::TestWithParam<Case> {};

TEST_P(Loose, NothingBreaksAndTheSceneCanStillBeLeft) {
  if (!fs::exists(kResources + "images")) GTEST_SKIP() << "the art is not baked";
  const Case c = GetParam();
  const auto [out, code] = drive(fmt::format("--seed {} --events 300 --scene {} --size {}x{}", 100 + c.scene, c.scene,
                                             int(c.size.width), int(c.size.height)),
                                 true);
  ASSERT_EQ(code, 0) << out;
  std::smatch tally;
  ASSERT_TRUE(std::regex_search(out, tally, std::regex("scene +\\d+: (\\d+) events, (\\d+) in the scene, .*, left\n")))
      << out;
  // Aimed at what listens, it plays the scene under test rather than wandering off through its ways out.
  EXPECT_GT(std::stol(tally[2]), std::stol(tally[1]) / 3) << out;
}

std::vector<Case> everySceneAtEverySize() {
  std::vector<Case> cases;
  for (engine::Size size : {engine::Size{750, 1334}, engine::Size{1080, 2340}, engine::Size{1536, 2048}})
    for (int scene = HOME_SCENE; scene <= MENU_CHOOSE_NUMBER_SCENE; ++scene) cases.push_back({scene, size});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Loose, testing::ValuesIn(everySceneAtEverySize()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return fmt::format("Scene{}At{}x{}", info.param.scene, int(info.param.size.width),
                                              int(info.param.size.height));
                         });

TEST(Replay, TheSameSeedGivesTheSameRunInAnotherProcess) {
  const std::string arguments = "--seed 11 --events 400 --scene 4 --size 1080x2340 --replay";
  const auto [first, firstCode] = drive(arguments);
  const auto [second, secondCode] = drive(arguments);
  EXPECT_EQ(firstCode, 0) << first;
  EXPECT_THAT(first, HasSubstr("\n#399 "));
  EXPECT_EQ(first, second);
}

// The baked art without one file, as links into the real folder: along the file's path every folder is made anew
// and everything else in it is linked.
fs::path artWithout(const fs::path& file) {
  const fs::path mirror = fs::temp_directory_path() / fmt::format("monkey-art-{}", ::getpid());
  fs::remove_all(mirror);
  fs::path from = kResources, to = mirror;
  for (const fs::path& step : file) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
      if (entry.path().filename() != step) fs::create_symlink(entry.path(), to / entry.path().filename());
    from /= step, to /= step;
  }
  return mirror;
}

TEST(Replay, AFailureNamesItsEventAndReplaysToIt) {
  const fs::path sound = "sounds/phone/sound12.mp3";
  if (!fs::exists(kResources + sound.string())) GTEST_SKIP() << "the sounds are not baked";
  const fs::path art = artWithout(sound);
  // The toy phone plays this once a call is made: on one of these seeds the monkey gets there.
  std::string out;
  int code = 0;
  for (int seed = 1; seed <= 6 && code != 1; ++seed)
    std::tie(out, code) = drive(fmt::format("--seed {} --events 300 --scene 2 --resources {}/", seed, art.string()));
  ASSERT_EQ(code, 1) << out;
  std::smatch failed, replay;
  ASSERT_TRUE(
      std::regex_search(out, failed, std::regex("FAILED seed \\d+ .*event (\\d+), .*missing " + sound.string())))
      << out;
  ASSERT_TRUE(std::regex_search(out, replay, std::regex("replay: monkey (.*)"))) << out;

  const auto [replayed, replayCode] = drive(replay[1]);
  fs::remove_all(art);
  EXPECT_EQ(replayCode, 1);
  EXPECT_THAT(replayed, HasSubstr(failed[0].str()));
  // The last event printed is the one the failure names.
  const size_t last = replayed.rfind("\n#");
  ASSERT_NE(last, std::string::npos) << replayed;
  EXPECT_EQ(replayed.substr(last + 2, failed[1].length() + 1), failed[1].str() + " ");
}

}  // namespace
