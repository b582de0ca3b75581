#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestArt.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
  std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');)
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// A child process with extra environment variables (and SDL's video driver left to choose X11).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& output) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0 && std::string(*e).rfind("DISPLAY=", 0) != 0)
      environment.push_back(*e);
  environment.insert(environment.end(), env.begin(), env.end());
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::string capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls until the condition holds or the patience runs out: a wait for readiness, not a measure of speed.
template <class F>
bool eventually(F condition, double seconds = 30) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

class DesktopShell : public testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("shell-" + std::to_string(::getpid()));
  int display = 70 + ::getpid() % 200;
  pid_t server = -1, game = -1;
  std::string resources;

  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs the packages xvfb and xdotool";
    fs::remove_all(root);
    fs::create_directories(root / "data");
    // The baked art once it is there (the play button's place does not depend on it), else the test art.
    resources = NUMBER_RESOURCES;
    if (!fs::exists(resources + "play_button.png")) {
      resources = (root / "res").string() + "/";
      testart::write(resources);
    }
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) ++display;
    server = spawn({"Xvfb", ":" + std::to_string(display), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                   (root / "xvfb.log").string());
    ASSERT_GT(server, 0);
    ASSERT_TRUE(eventually([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); }))
        << readFile(root / "xvfb.log");
  }
  void TearDown() override {
    for (pid_t pid : {game, server})
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    fs::remove_all(root);
  }
  std::string x(const std::string& arguments) {
    return capture("DISPLAY=:" + std::to_string(display) + " xdotool " + arguments + " 2>/dev/null");
  }
  bool exited(int& status) { return ::waitpid(game, &status, WNOHANG) == game; }
};

TEST_F(DesktopShell, AClickOnPlayReachesTheMenuWhichTheBackKeyTwiceCloses) {
  const fs::path log = root / "number.log";
  game = spawn({NUMBER_SHELL, "--data", (root / "data").string(), "--resources", resources},
               {"DISPLAY=:" + std::to_string(display), "SDL_AUDIODRIVER=dummy"}, log.string());
  ASSERT_GT(game, 0);
  std::string window;
  ASSERT_TRUE(eventually([&] { return !(window = x("search --onlyvisible --name '^Number$'")).empty(); }))
      << readFile(log);
  window = window.substr(0, window.find('\n'));
  ASSERT_TRUE(eventually([&] { return readFile(log).find("analytics: screen HomeScreen") != std::string::npos; }))
      << readFile(log);
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the fade into the title screen takes no touches

  // The 750 x 1334 screen is scaled to fit the window and centred in it; the play button is at (375, 750), y up.
  std::istringstream geometry(x("getwindowgeometry --shell " + window));
  int w = 0, h = 0;
  for (std::string line; std::getline(geometry, line);) {
    if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
  }
  ASSERT_GT(w, 0);
  const double s = std::min(w / 750.0, h / 1334.0);
  const int px = int((w - 750 * s) / 2 + 375 * s), py = int((h - 1334 * s) / 2 + (1334 - 750) * s);
  x("mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) + " click 1");

  // Only the menu ends the app on the back key pressed twice; the title screen ignores it.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  int status = 0;
  ASSERT_FALSE(exited(status)) << readFile(log);
  // On a busy machine the menu may arrive late: a pair of presses that still finds the title screen changes nothing,
  // so the pair is pressed again until the menu has taken it.
  bool closed = false;
  for (int attempt = 0; attempt < 10 && !closed; ++attempt) {
    x("windowfocus --sync " + window);
    x("key Escape Escape");
    closed = eventually([&] { return exited(status); }, 3);
  }
  ASSERT_TRUE(closed) << readFile(log);
  game = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log);
}

}  // namespace
