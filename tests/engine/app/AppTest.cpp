/*
 * Checks how the game's programs read their command lines, fit and map their window, pick a data
 * folder, run frames and pass requests to the host. The first groups call plain functions and
 * compare the results. The Runtime, touch, Host and Device tests go through process-wide
 * singletons such as Director and Clock, where a setting stays until something replaces or clears
 * it. The last group starts the built shell as a child process through runShell and judges it by
 * its exit code and output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Application.h"
#include "app/Device.h"
#include "app/Host.h"
#include "app/Options.h"
#include "app/Paths.h"
#include "app/Runtime.h"
#include "app/Viewport.h"
#include "audio/AudioPlayer.h"
#include "core/Clock.h"
#include "net/UrlOpener.h"
#include "scene/Director.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// --- Command lines ---------------------------------------------------------------------------------------------

ParsedOptions shell(std::vector<std::string> args) { return parseOptions(Program::Shell, args); }
// --seed is accepted here and refused by the shell; --fullscreen is the other way round.
ParsedOptions driver(std::vector<std::string> args) { return parseOptions(Program::Playtest, args); }

TEST(Options, DefaultsAreThePortraitPhoneScreen) {
  auto s = shell({});
  // An empty exitCode means the program goes on. A set one means stop, even when it holds 0 as it
  // does for --help, so this asks whether there is a code and not what it is.
  ASSERT_FALSE(s.exitCode);
  // The extra parentheses keep the macro from splitting the braced value at its comma.
  EXPECT_EQ(s.options.size, (Size{750, 1334}));
  EXPECT_EQ(s.options.dpi, 320);
  EXPECT_EQ(s.options.data, "");
  EXPECT_EQ(s.options.language, "");  // the shell asks the locale
  EXPECT_FALSE(s.options.fullscreen);
  EXPECT_EQ(s.options.frames, 0);

  // The driver gets a fixed language, seed and start time by default, so a run without options
  // does not depend on the machine's locale or clock.
  auto d = driver({});
  ASSERT_FALSE(d.exitCode);
  EXPECT_EQ(d.options.language, "en");
  EXPECT_EQ(d.options.seed, 1u);
  EXPECT_EQ(d.options.now, *parseLocalTime("2026-01-15T12:00:00"));
}

TEST(Options, ReadsEveryOption) {
  // The locale is reduced to its language while parsing: pt_BR.UTF-8 arrives in the options as pt.
  auto s = shell({"--size", "1080x1920", "--dpi", "480", "--fullscreen", "--data", "/tmp/d", "--locale", "pt_BR.UTF-8",
                  "--frames", "5", "--resources", "/r", "--demo"});
  ASSERT_FALSE(s.exitCode) << s.message;
  EXPECT_EQ(s.options.size, (Size{1080, 1920}));
  EXPECT_EQ(s.options.dpi, 480);
  EXPECT_TRUE(s.options.fullscreen);
  EXPECT_EQ(s.options.data, "/tmp/d");
  EXPECT_EQ(s.options.language, "pt");
  EXPECT_EQ(s.options.frames, 5);
  EXPECT_EQ(s.options.resources, "/r");
  EXPECT_TRUE(s.options.demo);

  auto d = driver({"--seed", "7", "--now", "2026-03-01T08:30:00", "--locale", "de"});
  ASSERT_FALSE(d.exitCode) << d.message;
  EXPECT_EQ(d.options.seed, 7u);
  EXPECT_EQ(d.options.language, "de");
  EXPECT_EQ(d.options.now, *parseLocalTime("2026-03-01T08:30:00"));
}

TEST(Options, BadArgumentsStopWithAMessageAndCodeTwo) {
  // The sizes fail in different ways: no second number, an empty one, a width of zero, a third
  // part and a negative width.
  const std::vector<std::vector<std::string>> cases = {
      {"--size", "750"},    {"--size", "750x"}, {"--size", "0x100"}, {"--size", "750x1334x2"},
      {"--size", "-5x100"}, {"--dpi", "0"},     {"--dpi", "lots"},   {"--frames", "-1"},
      {"--unknown"},        {"--seed", "1"},  // the shell has no clock to seed
  };
  for (const auto& args : cases) {
    auto s = shell(args);
    ASSERT_TRUE(s.exitCode) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    // Any non-zero code passes here; the exact value 2 is checked on the running program in
    // HelpAndBadArguments.
    EXPECT_NE(*s.exitCode, 0);
    EXPECT_THAT(s.message, HasSubstr("--help"));
  }
  // February 30 and hour 25 have the right shape but do not exist, so they must be refused and not
  // rolled over into the next month or day. The third value has a space where the T belongs.
  for (const char* now : {"yesterday", "2026-02-30T12:00:00", "2026-01-15 12:00:00", "2026-01-15T25:00:00"}) {
    auto d = driver({"--now", now});
    ASSERT_TRUE(d.exitCode) << now;
    EXPECT_THAT(d.message, HasSubstr("--now"));
  }
  EXPECT_TRUE(driver({"--fullscreen"}).exitCode);
}

TEST(Options, HelpExplainsTheScreenDataAndLanguageAndExitsZero) {
  auto s = shell({"--help"});
  ASSERT_TRUE(s.exitCode);
  EXPECT_EQ(*s.exitCode, 0);
  // These words are what a user has to find in the help, so renaming an option or dropping a topic
  // fails here.
  for (const char* word : {"--size", "--dpi", "--fullscreen", "--data", "--locale", "--frames", "XDG_DATA_HOME",
                           "Escape", "60 frames", "LANG", "Resources"})
    EXPECT_THAT(s.message, HasSubstr(word));
  auto d = driver({"-h"});
  ASSERT_TRUE(d.exitCode);
  EXPECT_EQ(*d.exitCode, 0);
  EXPECT_THAT(d.message, HasSubstr("--now"));
  EXPECT_THAT(d.message, HasSubstr("shot FILE.png"));
}

TEST(Options, LanguageOfLocale) {
  // The language is the part before the first underscore, dot or at sign, in lower case. What is
  // left must look like a language code: C, POSIX, an empty string and the single letter x give
  // en, while the three letters of fil are kept.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pt_BR.UTF-8", "pt"}, {"de_DE", "de"}, {"fr", "fr"}, {"ZH_cn", "zh"},   {"C", "en"},        {"POSIX", "en"},
      {"C.UTF-8", "en"},     {"", "en"},      {"x", "en"},  {"fil_PH", "fil"}, {"sr@latin", "sr"},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(languageOfLocale(locale), language) << locale;
}

// LC_ALL beats LC_MESSAGES, which beats LANG. All three are set or cleared here so that the values
// of the calling environment cannot decide the result.
TEST(Options, LanguageOfEnvironmentFollowsThePosixOrder) {
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  ::setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  ::setenv("LC_ALL", "", 1);
  // LC_ALL is set but empty, which counts as not set, so LC_MESSAGES decides.
  EXPECT_EQ(languageOfEnvironment(), "de");
  ::setenv("LC_ALL", "it_IT", 1);
  EXPECT_EQ(languageOfEnvironment(), "it");
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(languageOfEnvironment(), "fr");
}

// --- Window maths ----------------------------------------------------------------------------------------------

TEST(Viewport, TheWindowFitsTheDesktopKeepingTheShape) {
  const Size phone{750, 1334};
  // The height limits: 1032 / 1334 is about 0.774, and 750 times that is 580.2, which becomes 580.
  EXPECT_EQ(fitWindow(phone, {1920, 1032}), (Size{580, 1032}));  // a 1080p desktop: scaled down
  EXPECT_EQ(fitWindow(phone, {2560, 1392}), (Size{750, 1334}));  // room enough: one pixel per pixel
  // The scale is 500 / 750, and 1334 times that is 889.3, which becomes 889.
  EXPECT_EQ(fitWindow(phone, {500, 2000}), (Size{500, 889}));    // narrow: the width decides
  // Even a desktop reported as empty gives a window of one pixel, so neither side becomes zero.
  EXPECT_EQ(fitWindow(phone, {0, 0}), (Size{1, 1}));
}

TEST(Viewport, LetterboxCentresTheScreenWithBars) {
  const Size phone{750, 1334};
  EXPECT_EQ(letterbox(phone, {750, 1334}), (Rect{{0, 0}, {750, 1334}}));
  // A wide window: bars left and right.
  Rect wide = letterbox(phone, {1000, 667});
  // The smaller scale wins: 667 / 1334 = 0.5 against 1000 / 750 = 1.33. The screen is then 375
  // wide, and the remaining 625 are shared as 312.5 on each side.
  EXPECT_FLOAT_EQ(wide.size.height, 667);
  EXPECT_FLOAT_EQ(wide.size.width, 375);
  EXPECT_FLOAT_EQ(wide.origin.x, 312.5f);
  EXPECT_FLOAT_EQ(wide.origin.y, 0);
  // A tall window: bars above and below.
  Rect tall = letterbox(phone, {375, 1000});
  EXPECT_FLOAT_EQ(tall.size.width, 375);
  // At scale 0.5 the screen is 667 high, which leaves 333 for two bars of 166.5 each.
  EXPECT_FLOAT_EQ(tall.origin.y, (1000 - 667) / 2.f);
}

TEST(Viewport, WindowPointsBecomeScreenPointsFromTheBottomLeft) {
  const Size phone{750, 1334};
  struct Case {
    Vec2 window;
    Size size;
    Vec2 screen;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {750, 1334}, {0, 1334}},            // top left of the window is the top of the screen
      {{750, 1334}, {750, 1334}, {750, 0}},        // bottom right
      {{187.5f, 333.5f}, {375, 667}, {375, 667}},  // half-size window, centre
      {{312.5f, 0}, {1000, 667}, {0, 1334}},       // wide window: the screen starts after the left bar
      {{500, 667}, {1000, 667}, {375, 0}},
  };
  // Window points run down from the top left, screen points up from the bottom left. In the last
  // case the left bar of 312.5 is taken off first: (500 - 312.5) / 0.5 = 375 across, and 1334 -
  // 667 / 0.5 = 0 up.
  for (const auto& c : cases) {
    Vec2 p = windowToScreen(c.window, c.size, phone);
    EXPECT_NEAR(p.x, c.screen.x, 1e-3) << c.window.x << "," << c.window.y;
    EXPECT_NEAR(p.y, c.screen.y, 1e-3) << c.window.x << "," << c.window.y;
  }
  // On the bars is off the screen.
  EXPECT_FALSE(isOnScreen(windowToScreen({100, 300}, {1000, 667}, phone), phone));
  // This point maps to (375, 734). The one above maps to x = (100 - 312.5) / 0.5 = -425, and it
  // must stay outside the screen instead of being pulled to its edge, or touches on the bars would
  // count.
  EXPECT_TRUE(isOnScreen(windowToScreen({500, 300}, {1000, 667}, phone), phone));
}

// --- Folders ---------------------------------------------------------------------------------------------------

TEST(Paths, UserDataFolderFollowsXdg) {
  // The environment values are passed in as arguments, so the cases need no change to the process
  // environment. An unset, empty or relative XDG value falls back to the folder under the home
  // directory.
  EXPECT_EQ(userDataFolder("number", "/x/data", "/home/a"), "/x/data/number");
  EXPECT_EQ(userDataFolder("number", nullptr, "/home/a"), "/home/a/.local/share/number");
  EXPECT_EQ(userDataFolder("number", "", "/home/a"), "/home/a/.local/share/number");
  EXPECT_EQ(userDataFolder("number", "relative/dir", "/home/a"), "/home/a/.local/share/number");
}

TEST(Paths, AWritableFolderIsCreatedAndAnUnwritableOneIsExplained) {
  // The process id keeps test runs at the same time out of each other's folders.
  fs::path base = fs::temp_directory_path() / ("app-paths-" + std::to_string(::getpid()));
  fs::remove_all(base);
  // An empty string means the folder is ready; any other result is the explanation. Missing
  // parents are created on the way.
  EXPECT_EQ(prepareWritableFolder((base / "a" / "b").string()), "");
  EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
  EXPECT_TRUE(fs::is_empty(base / "a" / "b"));  // the probe is gone

  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next check. A plain file can neither be the folder nor have one below it.
  std::ofstream(base / "file") << "x";
  EXPECT_NE(prepareWritableFolder((base / "file").string()), "");
  EXPECT_NE(prepareWritableFolder((base / "file" / "below").string()), "");
  // Permission bits do not stop root, so the locked folder would count as writable there and the
  // check would fail.
  if (::geteuid() != 0) {  // root writes anywhere
    fs::create_directory(base / "locked");
    ::chmod((base / "locked").c_str(), 0500);
    EXPECT_NE(prepareWritableFolder((base / "locked").string()), "");
    ::chmod((base / "locked").c_str(), 0700);
  }
  fs::remove_all(base);
}

// --- The frame loop ---------------------------------------------------------------------------------------------

class CountingApp : public Application {
 public:
  // An interval of 0 runs the callback in every frame, which makes ticks a count of the frames the
  // Director really ran.
  bool applicationDidFinishLaunching() override {
    auto scene = Scene::create();
    scene->schedule([this](float) { ++ticks; }, 0, "tick");
    Director::instance().runWithScene(scene);
    return true;
  }
  // The 24 is the depth that the test reads back through surfaceAttributes().
  void initGLContextAttrs() override { setGLContextAttrs({8, 8, 8, 8, 24, 8, 0}); }
  int ticks = 0;
};

TEST(Runtime, BackgroundStopsTheLoopAndPausesSoundsAndForegroundResumes) {
  // On the virtual clock time moves by a fixed step per frame, so the 2 / 60 s expected below does
  // not depend on how fast the test runs.
  Clock::instance().useVirtual(0, 1);
  auto owned = std::make_unique<CountingApp>();
  // The Runtime takes ownership on the next line, so this plain pointer is kept for reading ticks
  // and is valid while the Runtime lives.
  CountingApp* app = owned.get();
  Runtime runtime(std::move(owned));
  EXPECT_EQ(Application::instance(), app);
  EXPECT_EQ(runtime.surfaceAttributes().depth, 24);
  ASSERT_TRUE(runtime.launch());
  runtime.frame();
  runtime.frame();
  EXPECT_EQ(app->ticks, 2);
  EXPECT_NEAR(Clock::instance().seconds(), 2 / 60.0, 1e-9);  // the virtual clock moves with the frames

  std::vector<TouchPhase> phases;
  auto listener = TouchListener::create();
  listener->onBegan = [&](Touch&) {
    phases.push_back(TouchPhase::Began);
    return true;
  };
  listener->onCancelled = [&](Touch&) { phases.push_back(TouchPhase::Cancelled); };
  Director::instance().events().addListener(listener, -1);
  // The finger is still down when the game goes to the background, which is the case the cancel
  // below is about.
  runtime.touches().down(0, {10, 10});

  runtime.enterBackground();
  EXPECT_TRUE(runtime.inBackground());
  EXPECT_FALSE(Director::instance().isAnimating());
  EXPECT_THAT(phases, ElementsAre(TouchPhase::Began, TouchPhase::Cancelled));  // a finger down is let go
  EXPECT_FALSE(runtime.touches().isDown(0));
  // The loop may go on calling frame() in the background; these calls must run nothing, so ticks
  // stays at 2.
  runtime.frame();
  runtime.frame();
  EXPECT_EQ(app->ticks, 2);

  runtime.enterForeground();
  runtime.frame();
  // One more tick and not three: frames skipped in the background are not made up for.
  EXPECT_EQ(app->ticks, 3);
  EXPECT_TRUE(Director::instance().isAnimating());
}

TEST(Runtime, EndingTheGameIsSeen) {
  Runtime runtime(std::make_unique<CountingApp>());
  ASSERT_TRUE(runtime.launch());
  EXPECT_FALSE(runtime.hasEnded());
  // The end is requested through the Director and not the Runtime, which still has to report it.
  Director::instance().end();
  EXPECT_TRUE(runtime.hasEnded());
}

// A finger must be down to move or lift, and cannot go down twice. Refused calls return false and
// send no event, so the nine calls that change or try to change a finger leave five events: two
// Began, then Moved, Ended and Cancelled.
TEST(TouchInput, FingersAreDownOnceAndOnlyFingersDownMove) {
  struct Seen {
    TouchPhase phase;
    int id;
    // The values are copied out of the touch, since later events for the same finger carry a new
    // location.
    Vec2 location, previous;
  };
  std::vector<Seen> seen;
  auto listener = TouchListener::create();
  // The returned lambda copies phase, because the parameter is gone once note returns, but refers
  // to seen, which lives as long as the test.
  auto note = [&](TouchPhase phase) {
    return [&seen, phase](Touch& t) { seen.push_back({phase, t.id, t.location, t.previousLocation}); };
  };
  // onBegan has to return a bool, so it wraps note where the other three take its result directly.
  listener->onBegan = [&](Touch& t) {
    note(TouchPhase::Began)(t);
    return true;
  };
  listener->onMoved = note(TouchPhase::Moved);
  listener->onEnded = note(TouchPhase::Ended);
  listener->onCancelled = note(TouchPhase::Cancelled);
  Director::instance().events().addListener(listener, -1);

  TouchInput touches;
  EXPECT_FALSE(touches.move(0, {1, 1}));
  EXPECT_FALSE(touches.up(0, {1, 1}));
  EXPECT_TRUE(touches.down(0, {10, 20}));
  EXPECT_FALSE(touches.down(0, {10, 20}));
  EXPECT_TRUE(touches.down(3, {100, 200}));
  EXPECT_TRUE(touches.move(0, {15, 25}));
  EXPECT_TRUE(touches.up(0, {16, 26}));
  EXPECT_FALSE(touches.up(0, {16, 26}));
  touches.cancelAll();
  EXPECT_FALSE(touches.isDown(3));

  // An assert and not an expect, because the lines below index into the list.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2].phase, TouchPhase::Moved);
  EXPECT_EQ(seen[2].previous, Vec2(10, 20));
  EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
  EXPECT_EQ(seen[3].location, Vec2(16, 26));
  // The previous location follows the last event: the move to (15, 25), not the point (10, 20)
  // where the finger went down.
  EXPECT_EQ(seen[3].previous, Vec2(15, 25));
  EXPECT_EQ(seen[4].phase, TouchPhase::Cancelled);
  EXPECT_EQ(seen[4].id, 3);
}

// --- Host calls -------------------------------------------------------------------------------------------------

TEST(Host, SharesLinksAnalyticsAndMethodsReachTheHost) {
  // Each kind of call joins its arguments with a different sign, so one list shows the order of
  // the calls and which argument landed where.
  struct Recorder : Host::Listener {
    std::vector<std::string> calls;
    void share(const std::string& title, const std::string& text) override { calls.push_back(title + "|" + text); }
    void screen(const std::string& s, const std::string& c) override { calls.push_back(s + "/" + c); }
    void analytics(const std::string& n, const std::string& p, const std::string& v) override {
      calls.push_back(n + ":" + p + "=" + v);
    }
  } recorder;
  auto& host = Host::instance();
  host.share("lost in the void");  // nobody listens: nothing happens
  host.setListener(&recorder);
  // share() takes the text first and the title second, while the listener gets the title first,
  // hence the swapped order in the expected string.
  host.share("https://example.org/app", "Share via");
  host.logScreen("home", "HomeScene");
  host.logEvent("select", "item", "tower");
  EXPECT_THAT(recorder.calls, ElementsAre("Share via|https://example.org/app", "home/HomeScene", "select:item=tower"));

  std::vector<std::string> opened;
  // The handler stands in for the system's browser and records what would have been opened.
  UrlOpener::setUrlHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(host.openUrl("https://example.org"));
  // A file address is refused before it reaches the handler, so the list below holds just the web
  // address.
  EXPECT_FALSE(host.openUrl("file:///etc/passwd"));
  EXPECT_THAT(opened, ElementsAre("https://example.org"));
  // The host outlives this test but recorder is a local variable, so the pointer must be taken
  // back before it goes out of scope.
  host.setListener(nullptr);
}

TEST(Device, KeepScreenOnReachesTheHost) {
  std::vector<bool> changes;
  Device::instance().setKeepScreenOnHandler([&](bool on) { changes.push_back(on); });
  Device::instance().setKeepScreenOn(true);
  EXPECT_TRUE(Device::instance().keepScreenOn());
  Device::instance().setKeepScreenOn(false);
  EXPECT_THAT(changes, ElementsAre(true, false));
  // Device keeps in step with the Director: the density set there is the one reported here.
  Director::instance().setDpi(480);
  EXPECT_EQ(Device::instance().dpi(), 480);
}

// --- The real shell -------------------------------------------------------------------------------------------------

struct Outcome {
  // Stays -1 when the program could not be started or did not exit normally, a value that none of
  // the tests below expects.
  int code;
  std::string output;
};

// Runs the shell without a visible window or sound. The command goes through the system's shell,
// which splits the arguments at spaces, and 2>&1 puts error messages into the same output.
Outcome runShell(const std::string& arguments, const std::string& video = "offscreen") {
  std::string command =
      "SDL_VIDEODRIVER=" + video + " SDL_AUDIODRIVER=dummy " + std::string(NUMBER_SHELL) + " " + arguments + " 2>&1";
  Outcome run{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  // The pipe is read until it is empty before it is closed; closing early could break off a child
  // that is still writing.
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  // pclose waits for the child and returns a wait status, not the exit code, so the code has to be
  // taken out with the macros.
  int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Shell, StartsRunsAFewFramesAndExits) {
  fs::path data = fs::temp_directory_path() / ("shell-data-" + std::to_string(::getpid()));
  // Removed before the run too, so that a settings.db found afterwards must come from this run.
  fs::remove_all(data);
  Outcome run = runShell("--demo --frames 5 --size 300x400 --data " + data.string());
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(fs::exists(data / "settings.db")) << run.output;
  fs::remove_all(data);
}

// The data folder is placed below a plain file, which fails for root as well, unlike a folder
// without write permission.
TEST(Shell, AnUnwritableDataFolderGivesOneClearMessage) {
  fs::path file = fs::temp_directory_path() / ("shell-file-" + std::to_string(::getpid()));
  std::ofstream(file) << "x";
  Outcome run = runShell("--demo --frames 1 --data " + (file / "data").string());
  EXPECT_EQ(run.code, 1);
  EXPECT_THAT(run.output, HasSubstr("data folder"));
  EXPECT_THAT(run.output, HasSubstr("--data"));
  // One newline means one line in all, so an extra warning from a library on either output stream
  // fails this too.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  fs::remove(file);
}

TEST(Shell, NoOpenGlGivesOneClearMessage) {
  fs::path data = fs::temp_directory_path() / ("shell-nogl-" + std::to_string(::getpid()));
  // The dummy video driver has no OpenGL at all.
  Outcome run = runShell("--demo --frames 1 --data " + data.string(), "dummy");
  // Failing to start gives 1, while bad arguments give 2.
  EXPECT_EQ(run.code, 1);
  EXPECT_THAT(run.output, HasSubstr("number: OpenGL ES 3.0 is not available"));
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  // The folder may or may not exist after the failed start; remove_all accepts both.
  fs::remove_all(data);
}

TEST(Shell, HelpAndBadArguments) {
  Outcome help = runShell("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_THAT(help.output, HasSubstr("--fullscreen"));
  // Checks on the real program what the parser tests check on parseOptions: the message gets
  // printed and the code becomes the exit status.
  Outcome bad = runShell("--size huge");
  EXPECT_EQ(bad.code, 2);
  EXPECT_THAT(bad.output, HasSubstr("--size"));
}

}  // namespace
}  // namespace engine
