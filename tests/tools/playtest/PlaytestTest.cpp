/*
 * Tests the engine's demo in two ways: in this process through a Playtest object, and as a
 * separate driver process that reads commands from its standard input and answers each with a line
 * of JSON. Both start from a resource folder made afresh in the temporary directory, which may
 * hold a generated tap sound. The expected times and positions follow from a clock that moves in
 * frames of 1/60 second, so they can be compared exactly or within about one frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "playtest/Playtest.h"
#include "render/Image.h"

namespace playtest {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The demo's button sits at (375, 466.9) on the default screen, 240 points wide; its ball crosses at y = 1000.5.
constexpr float kButtonX = 375, kButtonY = 466.9f;

// A second call with the same name in one process returns the same path and empties it first, so
// nothing kept there outlasts the next call.
fs::path scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// A tenth of a second of silence as a WAV file.
void writeWav(const fs::path& path) {
  // 22050 / 10 = 2205 samples of two bytes each, so 4410 bytes of sound.
  const uint32_t rate = 22050, samples = rate / 10, bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own eight leading bytes: 36 bytes of remaining header and 4410 of
  // sound give 4446.
  u32(36 + bytes);
  out << "WAVEfmt ";
  // The format chunk: 16 bytes long, PCM, one channel, 22050 samples and 44100 bytes a second, two
  // bytes a sample, 16 bits. WAV fields are little-endian and the lambdas copy the host's byte
  // order, so this relies on a little-endian host.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(bytes);
  out << std::string(bytes, '\0');
}

// Resources with or without the demo's tap sound.
fs::path resources(bool withSound) {
  fs::path dir = scratch(withSound ? "playtest-res-sound" : "playtest-res-empty");
  if (withSound) {
    fs::create_directories(dir / "demo");
    writeWav(dir / "demo" / "tap.wav");
  }
  return dir;
}

engine::LaunchOptions demo(bool withSound = true) {
  auto o = Playtest::options();
  o.demo = true;
  o.resources = resources(withSound).string();
  return o;
}

// Returns the first listed node with this source. With no match the result is a null Json whose
// "text" is null too, so a comparison fails as an ordinary expectation instead of throwing.
Json nodeWithSource(Playtest& game, const std::string& source) {
  for (const auto& node : game.nodes())
    if (node["source"] == source) return node;
  return {};
}

TEST(Playtest, ATapOnTheButtonRunsItsListener) {
  Playtest game(demo());
  ASSERT_TRUE(game.ready()) << game.failure();
  EXPECT_EQ(game.scene(), "DemoScene");
  EXPECT_EQ(nodeWithSource(game, "demo:button")["text"], "0");

  EXPECT_TRUE(game.tap(kButtonX, kButtonY));
  EXPECT_EQ(nodeWithSource(game, "demo:button")["text"], "1");
  EXPECT_THAT(game.sounds(), ElementsAre("demo/tap.wav"));
  EXPECT_THAT(game.events(), Contains(Json{{"sound", "demo/tap.wav"}, {"loop", false}}));
  EXPECT_THAT(game.events(), Contains(Json{{"share", "tapped 1 times"}}));
  EXPECT_NEAR(game.time(), 2 / 60.0, 1e-9);  // down and up, a frame each

  // Beside the button nothing happens.
  EXPECT_TRUE(game.tap(kButtonX + 200, kButtonY));
  EXPECT_EQ(nodeWithSource(game, "demo:button")["text"], "1");
}

// The demo is launched on an empty resource folder, so the tap asks for a sound that is not there.
// It must be reported as missing and not also counted as played.
TEST(Playtest, AMissingFileIsAnEvent) {
  Playtest game(demo(false));
  ASSERT_TRUE(game.ready()) << game.failure();
  game.tap(kButtonX, kButtonY);
  EXPECT_THAT(game.events(), Contains(Json{{"missing", "demo/tap.wav"}}));
  EXPECT_THAT(game.sounds(), Not(Contains("demo/tap.wav")));
}

TEST(Playtest, BackgroundStopsTheAnimationAndForegroundResumesIt) {
  Playtest game(demo());
  ASSERT_TRUE(game.ready()) << game.failure();
  float start = game.find("demo:ball").x;
  game.wait(0.5);
  float moving = game.find("demo:ball").x;
  EXPECT_NEAR(moving - start, 240 * 0.5, 1);  // 240 points a second, counted in frames

  game.background();
  // Read after the background command has returned, so a move made during that command would not
  // count against the wait that follows.
  float hidden = game.find("demo:ball").x;
  game.wait(1);
  EXPECT_EQ(game.find("demo:ball").x, hidden);

  game.foreground();
  game.wait(0.5);
  // Half a second is worth about 120 points; asking for 100 leaves room for a few frames lost in
  // resuming.
  EXPECT_GT(game.find("demo:ball").x, hidden + 100);
}

TEST(Playtest, FindAndWaitUntil) {
  Playtest game(demo());
  ASSERT_TRUE(game.ready()) << game.failure();
  NodeInfo ball = game.find("demo:ball");
  ASSERT_TRUE(ball.found);
  EXPECT_TRUE(ball.visible);
  EXPECT_FLOAT_EQ(ball.box.size.width, 80);
  EXPECT_FLOAT_EQ(ball.y, 1334 * 0.75f);
  EXPECT_TRUE(game.waitUntil([&] { return game.find("demo:ball").x > 600; }));
  // At 240 points a second a frame moves the ball 4 points, so the first position past 600 is at
  // most 604.
  EXPECT_NEAR(game.find("demo:ball").x, 600, 4.1);  // stopped at the first frame past it

  NodeInfo none = game.find("images/none.png");
  EXPECT_FALSE(none.found);
  EXPECT_FALSE(none.x < 120);  // so a wait on a node that is not there runs to its timeout
  double before = game.time();
  EXPECT_FALSE(game.waitUntil([&] { return game.find("images/none.png").x < 120; }, 0.5));
  EXPECT_NEAR(game.time() - before, 0.5, 1e-9);
}

TEST(Playtest, TheBackKeyEndsTheDemoAndNothingRunsAfter) {
  Playtest game(demo());
  ASSERT_TRUE(game.ready()) << game.failure();
  game.back();
  EXPECT_TRUE(game.ended());
  EXPECT_THAT(game.events(), Contains(Json{{"quit", true}}));
  double at = game.time();
  game.wait(1);
  // Once the game has ended, a wait returns without moving the clock, so the two times are exactly
  // equal.
  EXPECT_EQ(game.time(), at);
}

TEST(Playtest, NodeIdsStayAndParentsPointAtListedNodes) {
  Playtest game(demo());
  ASSERT_TRUE(game.ready()) << game.failure();
  Json first = game.nodes();
  game.wait(1);
  Json second = game.nodes();
  // Stops the test on a difference in size, since the loop below indexes both lists together.
  ASSERT_EQ(first.size(), second.size());
  ASSERT_GE(first.size(), 5u);  // scene, layer, background, ball, button
  std::set<int> ids;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i]["id"], second[i]["id"]);
    ids.insert(first[i]["id"].get<int>());
  }
  // As many distinct ids as nodes means that no two nodes share one.
  EXPECT_EQ(ids.size(), first.size());
  EXPECT_TRUE(first[0]["parent"].is_null());
  // Only the first node may lack a parent: get<int>() throws on a null, so a second root would
  // fail the test as well.
  for (size_t i = 1; i < first.size(); ++i) EXPECT_TRUE(ids.count(first[i]["parent"].get<int>())) << first[i];
}

TEST(Playtest, AnalyticsReportsAreEvents) {
  Playtest game(demo());
  ASSERT_TRUE(game.ready()) << game.failure();
  Playtest::reportAnalytics("home", "HomeScene");
  Playtest::reportAnalytics("select_content", "item_id", "tower");
  EXPECT_THAT(game.takeEvents(),
              ElementsAre(Json{{"screen", "home"}, {"class", "HomeScene"}},
                          Json{{"analytics", "select_content"}, {"parameter", "item_id"}, {"value", "tower"}}));
  // takeEvents() hands over the events and clears them, unlike events(), which can be read
  // repeatedly.
  EXPECT_TRUE(game.takeEvents().empty());
}

TEST(Playtest, OnlyOneAtATime) {
  Playtest game(demo());
  ASSERT_TRUE(game.ready()) << game.failure();
  // Refused while the first is alive. The refused object still answers commands, with an error,
  // and the running game is left ready.
  Playtest second(demo());
  EXPECT_FALSE(second.ready());
  EXPECT_THAT(second.command("wait 1"), HasSubstr("error"));
  EXPECT_TRUE(game.ready());
}

// Reads the PNG back to check its size and two pixels. Node heights count up from the bottom and
// image rows down from the top, so the button's centre at 466.9 is looked up in row 1334 - 467 =
// 867.
TEST(Playtest, AShotShowsTheScreen) {
  Playtest game(demo());
  ASSERT_TRUE(game.ready()) << game.failure();
  fs::path file = scratch("playtest-shot") / "screen.png";
  ASSERT_TRUE(game.shot(file.string()));
  auto image = engine::Image::create(file.string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 750);
  EXPECT_EQ(image->height(), 1334);
  // Rows from the top: the button's centre is green, a corner shows the background.
  EXPECT_EQ(image->pixel(375, 1334 - 467), (engine::Color4B{90, 200, 120, 255}));
  EXPECT_EQ(image->pixel(5, 5), (engine::Color4B{40, 60, 110, 255}));
  EXPECT_FALSE(game.shot("/nonexistent-folder/screen.png"));
}

// --- The driver through a pipe ----------------------------------------------------------------------------------

struct Outcome {
  // Stays -1 when the pipe cannot be opened or the driver dies by a signal.
  int code = -1;
  std::vector<Json> answers;
  std::string raw;
};

// Runs the driver to its end on a script. The script is redirected from a file, so the driver
// meets the end of its input after the last command, and standard error is dropped so that `raw`
// holds only what the driver answers.
Outcome drive(const std::string& script, const std::string& arguments = "") {
  fs::path dir = scratch("playtest-drive");
  std::ofstream(dir / "script") << script;
  std::string command = std::string(PLAYTEST_DRIVER) + " --demo --resources " + resources(true).string() + " " +
                        arguments + " < " + (dir / "script").string() + " 2>/dev/null";
  Outcome run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.raw.append(buffer, n);
  int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(run.raw);
  // Parsed without exceptions: a line that is not JSON becomes a discarded value, which still
  // counts as an answer and then fails the is_object() check.
  for (std::string line; std::getline(lines, line);) run.answers.push_back(Json::parse(line, nullptr, false));
  return run;
}

TEST(Driver, AnswersEachCommandWithOneLineAndExitsZeroAtTheEnd) {
  Outcome run = drive("wait 1\nwait 0\ntap 375 466.9\nnodes\n");
  EXPECT_EQ(run.code, 0);
  ASSERT_EQ(run.answers.size(), 4u) << run.raw;
  for (const auto& a : run.answers) {
    ASSERT_TRUE(a.is_object()) << run.raw;
    EXPECT_EQ(a["scene"], "DemoScene");
    EXPECT_TRUE(a["events"].is_array());
    EXPECT_FALSE(a.contains("error")) << a;
  }
  EXPECT_EQ(run.answers[0]["time"], 1.0);
  // 61 frames make 61/60 = 1.01667 seconds, given to four places; the tap's two frames then bring
  // it to 63/60 = 1.05.
  EXPECT_EQ(run.answers[1]["time"], 1.0167);  // at least one frame
  EXPECT_EQ(run.answers[2]["time"], 1.05);    // down and up
  EXPECT_EQ(run.answers[2]["events"],
            (Json{{{"sound", "demo/tap.wav"}, {"loop", false}}, {{"share", "tapped 1 times"}}}));
  EXPECT_TRUE(run.answers[3]["events"].empty());
  EXPECT_FALSE(run.answers[0].contains("nodes"));
}

TEST(Driver, TheNodeListHasTheDocumentedShape) {
  Outcome run = drive("nodes\n");
  ASSERT_EQ(run.answers.size(), 1u) << run.raw;
  const Json& nodes = run.answers[0]["nodes"];
  ASSERT_TRUE(nodes.is_array());
  const Json* button = nullptr;
  for (const auto& n : nodes) {
    std::vector<std::string> keys;
    for (auto& [key, value] : n.items()) keys.push_back(key);
    ASSERT_GE(keys.size(), 9u);
    // The expected order is not alphabetical, so this also needs Json to keep keys in the order
    // they came. Optional keys such as "text" may follow these nine.
    EXPECT_THAT(std::vector<std::string>(keys.begin(), keys.begin() + 9),
                ElementsAre("id", "parent", "source", "name", "tag", "visible", "x", "y", "box"));
    EXPECT_EQ(n["box"].size(), 4u);
    if (n["source"] == "demo:button") button = &n;
  }
  ASSERT_TRUE(button);
  EXPECT_EQ((*button)["name"], "button");
  EXPECT_EQ((*button)["tag"], -1);
  EXPECT_EQ((*button)["visible"], true);
  EXPECT_EQ((*button)["x"], 375.0);
  // Lower corner, then upper corner: the button is 240 points wide and high, so 375 and 466.9 each
  // give 120 either way.
  EXPECT_EQ((*button)["box"], (Json{255.0, 346.9, 495.0, 586.9}));
  EXPECT_EQ((*button)["text"], "0");
  // Checked in the raw text because 375 and 375.0 compare equal once parsed.
  EXPECT_THAT(run.raw, HasSubstr("\"x\":375.0"));
}

TEST(Driver, ABadCommandSaysWhyAndChangesNothing) {
  Outcome run = drive(
      "wait 1\n"
      "fly away\n"
      "wait\n"
      "wait soon\n"
      "wait -1\n"
      "wait nan\n"
      "up 10 10\n"
      "move 10 10 2\n"
      "down 10\n"
      "down 10 10 x\n"
      "tap 1 2 3\n"
      "back now\n"
      "shot\n"
      "\n"
      "down 10 10\n"
      "down 20 20\n"
      "wait 0\n");
  ASSERT_EQ(run.answers.size(), 17u) << run.raw;
  // Answers 1 to 13 run from `fly away` to the blank line, which gets an error of its own. `up 10
  // 10` is among them because no finger is down yet. The time stays at 1.0 since a refused command
  // runs no frame.
  for (size_t i = 1; i <= 13; ++i) {
    EXPECT_TRUE(run.answers[i].contains("error")) << i << ": " << run.answers[i];
    EXPECT_EQ(run.answers[i]["time"], 1.0) << i;
  }
  EXPECT_FALSE(run.answers[14].contains("error"));
  EXPECT_THAT(run.answers[15]["error"].get<std::string>(), HasSubstr("already down"));
  EXPECT_EQ(run.answers[15]["time"], run.answers[14]["time"]);
  EXPECT_FALSE(run.answers[16].contains("error"));
  // Refused commands do not affect the exit code.
  EXPECT_EQ(run.code, 0);
}

TEST(Driver, TheSameCommandsGiveTheSameAnswers) {
  const std::string script = "wait 0.5\ntap 375 466.9\ndown 100 100\nmove 120 130\nup 120 130\nnodes\ntap 375 466.9\n";
  Outcome a = drive(script, "--seed 3 --now 2026-02-01T09:00:00");
  Outcome b = drive(script, "--seed 3 --now 2026-02-01T09:00:00");
  ASSERT_EQ(a.answers.size(), 7u) << a.raw;
  // Compares the text itself, so key order and number format must match as well as the values.
  EXPECT_EQ(a.raw, b.raw);
}

TEST(Driver, BackgroundAndForegroundThroughThePipe) {
  Outcome run = drive("nodes\nbackground\nwait 1\nnodes\nforeground\nwait 1\nnodes\n");
  ASSERT_EQ(run.answers.size(), 7u) << run.raw;
  auto ballX = [&](size_t answer) {
    for (const auto& n : run.answers[answer]["nodes"])
      if (n["source"] == "demo:ball") return n["x"].get<double>();
    // If the ball were missing from every answer, all three positions would be -1 and the check on
    // `shown` would fail.
    return -1.0;
  };
  double before = ballX(0), hidden = ballX(3), shown = ballX(6);
  EXPECT_EQ(hidden, before);  // the loop stops before the background command's own frame
  EXPECT_GT(shown, hidden + 200);
  // The background command takes one frame and the wait 60, while `nodes` takes none: 61/60
  // seconds, with a tolerance that covers the rounding to four places.
  EXPECT_NEAR(run.answers[3]["time"].get<double>(), 1 + 1 / 60.0, 1e-3);  // time goes on in the background
}

TEST(Driver, TheGameEndingItselfIsTheLastAnswer) {
  Outcome run = drive("wait 0.1\nback\nwait 1\nnodes\n");
  EXPECT_EQ(run.code, 0);
  // Four commands get only two answers: `back` ends the game, and the driver exits with 0 without
  // answering the rest.
  ASSERT_EQ(run.answers.size(), 2u) << run.raw;
  EXPECT_EQ(run.answers[1]["events"], (Json{{{"quit", true}}}));
}

TEST(Driver, OptionsAndFailures) {
  Outcome help = drive("", "--help");
  EXPECT_EQ(help.code, 0);
  Outcome bad = drive("wait 1\n", "--now tomorrow");
  EXPECT_EQ(bad.code, 2);
  EXPECT_TRUE(bad.answers.empty());
  // A plain file stands where a folder is needed, so the data folder cannot be created even by a
  // user whom permissions would not stop.
  fs::path file = scratch("playtest-file") / "plain";
  std::ofstream(file) << "x";
  Outcome unwritable = drive("wait 1\n", "--data " + (file / "data").string());
  EXPECT_EQ(unwritable.code, 1);
  EXPECT_TRUE(unwritable.answers.empty());
  Outcome sized = drive("nodes\n", "--size 300x500");
  ASSERT_EQ(sized.answers.size(), 1u) << sized.raw;
  // The first node is the scene, whose box covers the whole screen.
  EXPECT_EQ(sized.answers[0]["nodes"][0]["box"], (Json{0.0, 0.0, 300.0, 500.0}));
}

}  // namespace
}  // namespace playtest
