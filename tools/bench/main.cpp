// build/bench: the speed and memory of every screen, drawn with the real graphics library (software GL under
// SDL_VIDEODRIVER=offscreen) at 750 x 1334, against a yardstick timed in the same run: a frame of one full-screen
// textured layer. Also the launch to the loading scene's first frame, the largest paint fill, and the resident
// memory over many scene changes.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/bench [--frames 300] [--changes 200] [--only NAME] [--shots
//   DIR] [--textures 1]
//
// --textures 1 lists, after each scene, the textures the cache holds (to standard error).
//
// Game logic is the frame without its drawing (touches, actions, physics, skeletons, the audio bookkeeping); a
// drawn frame is the scene drawn into the window, waited for until the graphics library has finished it.
#include <SDL.h>
#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LargestFill.h"
#include "Scenes.h"
#include "Stats.h"
#include "app/Paths.h"
#include "app/SceneManager.h"
#include "common/Lib.h"
#include "core/Files.h"
#include "playtest/Playtest.h"
#include "render/GraphicsContext.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace {

using bench::Clock;
using bench::millisecondsSince;
using bench::Samples;
using playtest::Playtest;

constexpr int kWidth = 750, kHeight = 1334;

struct Settings {
  int frames = 300;
  int changes = 200;
  int launches = 5;
  std::string only, shots;
  bool textures = false;
};

// The textures the cache holds, largest first, to standard error: what a scene keeps in memory.
void listTextures(const std::string& scene) {
  std::vector<std::pair<size_t, std::string>> held;
  for (const auto& [name, texture] : engine::TextureCache::instance().textures())
    held.emplace_back(
        size_t(texture->width()) * size_t(texture->height()) * 4,
        fmt::format("{} {}x{} (held {}x)", name, texture->width(), texture->height(), texture->referenceCount() - 1));
  std::sort(held.rbegin(), held.rend());
  fmt::print(stderr, "textures after {}:\n", scene);
  for (const auto& [bytes, what] : held) fmt::print(stderr, "  {:6.1f} MB  {}\n", double(bytes) / 1048576.0, what);
}

// Waits until the graphics library has finished everything sent: reading a pixel back cannot happen sooner.
void finish(engine::Renderer& renderer) { renderer.readPixels(0, 0, 1, 1); }

// One frame of the director's scene into the window, finished.
void drawScene(engine::Renderer& renderer) {
  renderer.beginFrame(kWidth, kHeight);
  renderer.setProjection(engine::Director::instance().projection());
  engine::Director::instance().draw(renderer);
  renderer.endFrame();
  finish(renderer);
}

// The yardstick: one opaque full-screen texture of the screen's size, drawn as a layer, finished. Timed again beside
// each scene, so that a scene is compared with the machine as it was while the scene was measured.
class Yardstick {
 public:
  Yardstick() {
    engine::Bytes rgba(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 4 == 3) ? 255 : uint8_t(i * 7 / 4096);
    texture_ = engine::Texture::fromRgba(kWidth, kHeight, std::move(rgba));
  }

  Samples time(engine::Renderer& renderer, int frames) const {
    const engine::Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Samples draw;
    for (int i = 0; i < frames + 3; ++i) {
      const auto start = Clock::now();
      renderer.beginFrame(kWidth, kHeight);
      renderer.setProjection(engine::Director::instance().projection());
      renderer.drawRect(engine::Mat4(1.f), texture_.get(), engine::BlendFunc::alphaPremultiplied(),
                        {{0, 0}, {float(kWidth), float(kHeight)}}, uv, {255, 255, 255, 255});
      renderer.endFrame();
      finish(renderer);
      if (i >= 3) draw.add(millisecondsSince(start));  // the first frame uploads the texture
    }
    return draw;
  }

 private:
  engine::Ptr<engine::Texture> texture_;
};

// --- Launch: a process of its own, from its start to its first frame finished, told through a pipe. ---

// In the child: the first frame of an empty window, or of the game's loading scene.
int launchChild(const std::string& what, int fd) {
  // The first frame is told with the resident memory at that moment.
  auto signal = [fd] {
    const double resident = bench::residentMegabytes();
    if (::write(fd, &resident, sizeof resident) != sizeof resident) std::_Exit(2);
    std::_Exit(0);
  };
  if (what == "window") {
    auto gfx = engine::GraphicsContext::create(kWidth, kHeight);
    if (!gfx) return 1;
    gfx->renderer().beginFrame(kWidth, kHeight, {1, 1, 1, 1});
    gfx->renderer().endFrame();
    finish(gfx->renderer());
    signal();
  }
  Playtest game;
  if (!game.ready()) return 1;
  game.frame();
  auto* renderer = engine::Renderer::current();
  if (!renderer) return 1;
  drawScene(*renderer);
  signal();
  return 0;
}

// From starting a process to its first frame: the seconds, and the resident megabytes then.
struct Launch {
  double seconds = NAN, residentMb = NAN;
};

// The median of `times` launches; NaN when one fails.
Launch launch(const std::string& what, int times) {
  Samples seconds, resident;
  for (int i = 0; i < times; ++i) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const auto start = Clock::now();
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execl("/proc/self/exe", "bench", "--launch", what.c_str(), fd.c_str(), static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    ::close(fds[1]);
    double mb = 0;
    const bool told = ::read(fds[0], &mb, sizeof mb) == sizeof mb;
    const double ms = millisecondsSince(start);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!told) return {};
    seconds.add(ms / 1000);
    resident.add(mb);
  }
  return {seconds.median(), resident.median()};
}

// --- The table ---

struct Row {
  std::string name;
  Samples draw, logic, logicCpu;
  double buildMs = NAN, buildCpuMs = NAN, enterMs = NAN, residentMb = NAN;
  double yardMs = NAN;  // the yardstick's median beside this row
  double textureMb = NAN;
  std::string note;
};

void printRow(const Row& r) {
  auto number = [](double v, int decimals) {
    return std::isnan(v) ? std::string("-") : fmt::format("{:.{}f}", v, decimals);
  };
  fmt::print("{:<16} {:>7} {:>7} {:>6} {:>6} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>6} {:>6}  {}\n", r.name,
             number(r.draw.median(), 2), number(r.draw.p99(), 2), number(r.yardMs, 2),
             number(r.draw.median() / r.yardMs, 2), number(r.logic.median(), 3), number(r.logic.p99(), 3),
             number(r.logic.max(), 3), number(r.logicCpu.max(), 3), number(r.buildMs, 1), number(r.buildCpuMs, 1),
             number(r.enterMs, 1), number(r.residentMb, 0), number(r.textureMb, 0), r.note);
}

void printHeader() {
  fmt::print("{:<16} {:>7} {:>7} {:>6} {:>6} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>6} {:>6}\n", "scene", "draw",
             "draw", "yard", "x yard", "logic", "logic", "logic", "logic", "build", "build", "enter", "RSS", "tex");
  fmt::print("{:<16} {:>7} {:>7} {:>6} {:>6} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>7} {:>6} {:>6}\n", "", "median",
             "p99", "median", "median", "median", "p99", "max", "cpu max", "ms", "cpu ms", "max ms", "MB", "MB");
}

// The frames of play of one scene: its logic and its drawing timed apart. Stops early if the scene leaves.
void measure(Playtest& game, engine::Renderer& renderer, const bench::Scenario& scenario, int frames, Row& row) {
  const std::string scene = game.scene();
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    const double processor = bench::threadMilliseconds();
    scenario.play(game, i);
    row.logic.add(millisecondsSince(start));
    row.logicCpu.add(bench::threadMilliseconds() - processor);
    const auto drawStart = Clock::now();
    drawScene(renderer);
    row.draw.add(millisecondsSince(drawStart));
    if (game.scene() != scene) {
      row.note = fmt::format("left for {} after {} frames", game.scene(), i + 1);
      break;
    }
  }
  // A finger the play left down would keep the next scene from being touched.
  game.cancel(0, 0);
  row.residentMb = bench::residentMegabytes();
  row.textureMb = double(engine::Texture::bytesAlive()) / (1024.0 * 1024.0);
}

// Opens a scene (the switch timed as its build) and plays it.
Row runScenario(Playtest& game, engine::Renderer& renderer, const bench::Scenario& scenario, int frames,
                const Yardstick& yardstick) {
  Row row;
  row.name = scenario.name;
  if (!SceneManager::getInstance()->hasFactory(scenario.type)) {
    row.note = "not in the game yet";
    return row;
  }
  // The scenario's set-up runs undrawn, with textures then uploaded in the first measured frames; the first draw is
  // made here so that the frames measured are those of play.
  const double built = scenario.open(game);
  if (built < 0) {
    row.note = "could not be opened";
    return row;
  }
  row.buildMs = built;
  row.buildCpuMs = bench::lastBuildProcessorMs();
  drawScene(renderer);
  row.yardMs = yardstick.time(renderer, 60).median();
  measure(game, renderer, scenario, frames, row);
  if (row.note.empty()) row.note = game.scene();
  return row;
}

// The longest frame, logic and drawing, of the fade into each scene: what loading on entering costs.
void measureEnter(Playtest& game, engine::Renderer& renderer, Row& row, SceneType type) {
  if (bench::switchTo(type) < 0) return;
  double longest = 0;
  for (int i = 0; i < 42; ++i) {
    const auto start = Clock::now();
    game.frame();
    drawScene(renderer);
    longest = std::max(longest, millisecondsSince(start));
  }
  row.enterMs = longest;
}

// Resident memory over many switches through every scene in turn, each faded in and drawn: answers the highest
// sample of each round of the scenes, so that rounds compare like with like.
std::vector<double> residentOverChanges(Playtest& game, engine::Renderer& renderer, int changes) {
  std::vector<SceneType> cycle;
  for (const auto& s : bench::scenarios())
    if (SceneManager::getInstance()->hasFactory(s.type) && s.type != LOAD_SCENE &&
        std::find(cycle.begin(), cycle.end(), s.type) == cycle.end())
      cycle.push_back(s.type);
  std::vector<double> rounds;
  for (int c = 0; c < changes && !cycle.empty(); ++c) {
    const size_t round = size_t(c) / cycle.size();
    // Another picture each time the picture game comes round.
    Lib::index_item = int(round % 30);
    bench::switchTo(cycle[size_t(c) % cycle.size()]);
    for (int i = 0; i < 42; ++i) {
      game.frame();
      if (i % 2 == 0) drawScene(renderer);
    }
    if (rounds.size() <= round) rounds.push_back(0);
    rounds[round] = std::max(rounds[round], bench::residentMegabytes());
  }
  return rounds;
}

Settings parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--frames") s.frames = std::max(10, std::atoi(value.c_str()));
    if (key == "--changes") s.changes = std::max(0, std::atoi(value.c_str()));
    if (key == "--launches") s.launches = std::max(1, std::atoi(value.c_str()));
    if (key == "--only") s.only = value;
    if (key == "--shots") s.shots = value;
    if (key == "--textures") s.textures = value != "0";
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The table alone on standard output; the game's log lines go to standard error.
  spdlog::set_default_logger(spdlog::stderr_color_mt("bench"));
  if (argc == 4 && std::strcmp(argv[1], "--launch") == 0) return launchChild(argv[2], std::atoi(argv[3]));
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || argc % 2 == 0)) {
    std::puts("usage: bench [--frames 300] [--changes 200] [--launches 5] [--only SCENE] [--shots DIR] [--textures 1]");
    return argc % 2 == 0 ? 1 : 0;
  }
  const Settings settings = parse(argc, argv);

  // Launches first, while this process holds nothing.
  const Launch emptyWindow = launch("window", settings.launches);
  const Launch firstFrame = launch("game", settings.launches);

  Playtest game;
  if (!game.ready()) {
    std::fprintf(stderr, "bench: %s\n", game.failure().c_str());
    return 1;
  }
  engine::Renderer& renderer = *engine::Renderer::current();

  // The loading scene as it runs at launch, up to the title screen.
  Row loadAtLaunch;
  loadAtLaunch.name = "loading, launch";
  bench::Scenario launchLoad{"loading", LOAD_SCENE, {}, [](Playtest& g, int) { g.frame(); }};
  measure(game, renderer, launchLoad, 60 * 20, loadAtLaunch);
  game.waitUntil([&] { return game.scene() == "HomeScene"; }, 20);

  const Yardstick yardstick;
  const Samples yard = yardstick.time(renderer, settings.frames);
  loadAtLaunch.yardMs = yard.median();

  std::vector<Row> rows;
  for (const auto& scenario : bench::scenarios()) {
    if (!settings.only.empty() && scenario.name != settings.only) continue;
    Row row = runScenario(game, renderer, scenario, settings.frames, yardstick);
    // The screen as it was measured, to be looked at.
    if (!settings.shots.empty() && !std::isnan(row.buildMs)) game.shot(settings.shots + "/" + scenario.name + ".png");
    if (settings.textures) listTextures(scenario.name);
    rows.push_back(row);
  }
  // The enter column: each scene faded into again, from the title screen.
  for (auto& row : rows) {
    for (const auto& scenario : bench::scenarios())
      if (scenario.name == row.name && !std::isnan(row.buildMs) && scenario.type != LOAD_SCENE &&
          scenario.name != "digit play") {
        bench::switchTo(HOME_SCENE);
        game.wait(0.7);
        measureEnter(game, renderer, row, scenario.type);
      }
  }

  // The largest paint fill, drawn into its paint texture.
  Samples fill;
  std::string fillWhere;
  if (auto largest = LargestFill::find()) {
    for (int i = 0; i < 30; ++i) {
      const auto start = Clock::now();
      largest->fillAndDraw();
      if (i >= 3) fill.add(millisecondsSince(start));
    }
    fillWhere = fmt::format("{}, {} points", largest->where(), largest->points());
  }

  std::vector<double> resident;
  if (settings.only.empty()) resident = residentOverChanges(game, renderer, settings.changes);

  fmt::print("Drawn at {} x {} on {}; times in ms.\n\n", kWidth, kHeight,
             SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
  printHeader();
  Row yardRow;
  yardRow.name = "yardstick";
  yardRow.draw = yard;
  yardRow.yardMs = yard.median();
  yardRow.note = "one full-screen textured layer";
  printRow(yardRow);
  printRow(loadAtLaunch);
  for (const auto& row : rows) printRow(row);

  fmt::print(
      "\nlaunch to first frame (median of {}): empty window {:.3f} s and {:.0f} MB, loading scene {:.3f} s and "
      "{:.0f} MB\n",
      settings.launches, emptyWindow.seconds, emptyWindow.residentMb, firstFrame.seconds, firstFrame.residentMb);
  if (!fill.empty())
    fmt::print("largest paint fill: median {:.2f} ms, p99 {:.2f} ms ({})\n", fill.median(), fill.p99(), fillWhere);
  if (!resident.empty()) {
    std::string rounds;
    for (double mb : resident) rounds += fmt::format(" {:.0f}", mb);
    fmt::print("resident memory over {} scene changes, the highest of each round through the scenes (MB):{}\n",
               settings.changes, rounds);
  }
  return 0;
}
