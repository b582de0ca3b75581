#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"
#include "scene/Types.h"

namespace engine {
class GraphicsContext;
class Runtime;
}  // namespace engine

namespace playtest {

using Json = nlohmann::ordered_json;

class NodeIds;

// What the node list says of one node; `found` is false (and the coordinates NaN) when no node matched.
struct NodeInfo {
  bool found = false;
  int id = 0;
  float x = NAN, y = NAN;
  engine::Rect box;
  bool visible = false;
  std::string name, source;
  int tag = -1;
};

// The whole game without a window, on a virtual clock: a frame is 1/60 s and nothing sleeps. The screen is drawn
// only for shot(). One at a time in a process, since the engine's managers are singletons.
//
//   Playtest game(Playtest::options());
//   game.waitUntil([&] { return game.find("images/ufo.png").x < 120; });
//   game.tap(375, 667);
class Playtest {
 public:
  // The driver's defaults: 750 x 1334 at 320 dpi, English, seed 1, 2026-01-15T12:00:00, a temporary data folder.
  static engine::LaunchOptions options();

  explicit Playtest(engine::LaunchOptions options = Playtest::options());
  ~Playtest();
  Playtest(const Playtest&) = delete;
  Playtest& operator=(const Playtest&) = delete;

  // False when the game could not start; failure() says why in one sentence.
  bool ready() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }

  // One command of the driver, answered with one line of JSON (without the line break).
  std::string command(const std::string& line);

  // Runs that many seconds of frames, at least one. Nothing runs once the game has ended.
  void wait(double seconds);
  void frame();
  // Runs frames until the predicate holds (checked before each frame) or the timeout passes; answers whether it held.
  bool waitUntil(const std::function<bool()>& predicate, double timeout = 10);

  // One touch event, then one frame. False (and nothing done) for a finger that is (or is not) down.
  bool down(float x, float y, int finger = 0);
  bool move(float x, float y, int finger = 0);
  bool up(float x, float y, int finger = 0);
  bool cancel(float x, float y, int finger = 0);
  bool tap(float x, float y);
  // The back key pressed and released; the app hidden; shown again. Each then runs one frame.
  void back();
  void background();
  void foreground();
  // Draws the screen and saves it as a PNG.
  bool shot(const std::string& file);

  // Every node of the running scene in drawing order, hidden ones too.
  Json nodes();
  // The first node in drawing order made from this file or frame name.
  NodeInfo find(const std::string& source);
  // The class of the running scene's layer (or of the scene without one); during a transition, the incoming one's.
  std::string scene() const;
  // Seconds since launch.
  double time() const;
  bool ended() const;

  // Every event since launch, in order, and the paths of the sounds started.
  const std::vector<Json>& events() const { return events_; }
  std::vector<std::string> sounds() const;
  // The events since the last call.
  std::vector<Json> takeEvents();

  // The offline analytics service reports here, so that a run shows what would have been logged.
  static void reportAnalytics(const std::string& screen, const std::string& screenClass);
  static void reportAnalytics(const std::string& name, const std::string& parameter, const std::string& value);

 private:
  class Observer;
  bool start(const engine::LaunchOptions& options);
  void record(Json event);
  std::string answer(Json extra, const std::string& error);

  std::string failure_;
  std::string temporaryData_;
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::GraphicsContext> graphics_;
  std::unique_ptr<NodeIds> ids_;
  std::vector<Json> events_;
  size_t taken_ = 0;
  unsigned long frames_ = 0;
  bool quitReported_ = false;
};

}  // namespace playtest
