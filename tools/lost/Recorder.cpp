/*
 * Drives the game one command at a time and writes what each did as a line of JSON. Every action
 * ends in the same send, which compares the settings on disk with those kept from the command
 * before, so a line holds just its own changes. After the first problem nothing more is run or
 * written.
 */
#include "lost/Recorder.h"

#include <fmt/core.h>

#include <chrono>
#include <glm/glm.hpp>

#include "scene/Node.h"

namespace lost {

Recorder::Recorder(playtest::Playtest& game, std::string dataFolder, const Settings& before, double launchMs,
                   std::ostream& out)
    : game_(game), data_(std::move(dataFolder)), out_(out) {
  settings_ = readSettings(data_).settings;
  out_ << Json{{"send", ""},
               {"scene", game_.scene()},
               {"time", game_.time()},
               {"ms", launchMs},
               {"store", changes(before, settings_)}}
              .dump()
       << "\n";
}

bool Recorder::send(const std::string& line) {
  if (failed_) return false;
  const auto start = std::chrono::steady_clock::now();
  auto answer = playtest::Json::parse(game_.command(line));
  // Taken before the settings are read back, so the time of that reading is not counted as the
  // command's.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  auto now = readSettings(data_);
  if (!now.ok) return problem("the settings cannot be read: " + now.problem);
  Json record{{"send", line}, {"scene", answer["scene"]}, {"time", answer["time"]}, {"ms", ms}};
  record["store"] = changes(settings_, now.settings);
  settings_ = std::move(now.settings);
  out_ << record.dump() << "\n";
  // The refused command has its own line by now, which leaves the problem as the last one.
  if (answer.contains("error")) return problem(fmt::format("\"{}\" was refused: {}", line, answer["error"].dump()));
  return true;
}

bool Recorder::wait(double seconds) { return send(fmt::format("wait {}", seconds)); }

bool Recorder::waitUntil(const std::function<bool()>& condition, const std::string& what, double timeout) {
  // Counts the time asked of the game, not wall time. A condition that already holds sends no
  // command.
  for (double waited = 0; !condition(); waited += 0.1) {
    if (failed_) return false;
    if (waited > timeout) return problem(fmt::format("{} did not happen within {} s", what, timeout));
    if (!wait(0.1)) return false;
  }
  return !failed_;
}

bool Recorder::tap(engine::Vec2 at) { return send(fmt::format("tap {:.1f} {:.1f}", at.x, at.y)); }
bool Recorder::tap(const engine::Node* node) { return node ? tap(centreOf(node)) : problem("a tap on nothing"); }
bool Recorder::down(engine::Vec2 at) { return send(fmt::format("down {:.1f} {:.1f}", at.x, at.y)); }
bool Recorder::move(engine::Vec2 at) { return send(fmt::format("move {:.1f} {:.1f}", at.x, at.y)); }
bool Recorder::up(engine::Vec2 at) { return send(fmt::format("up {:.1f} {:.1f}", at.x, at.y)); }

bool Recorder::drag(engine::Vec2 from, engine::Vec2 to) {
  // Sends moves only, so the press and the lift are separate calls. A distance of 100 gives 12
  // steps of about 8.3; one under 8 still gives a single move, straight to the end point.
  const int steps = std::max(1, int(glm::distance(from, to) / 8));
  for (int k = 1; k <= steps; ++k)
    if (!move(from + (to - from) * (float(k) / float(steps)))) return false;
  return true;
}

// Returns false in every case, so that callers can report and give up in one statement.
bool Recorder::problem(const std::string& what) {
  if (!failed_) out_ << Json{{"problem", what}}.dump() << "\n";
  failed_ = true;
  return false;
}

engine::Vec2 centreOf(const engine::Node* node) {
  engine::Rect box = node->worldBoundingBox();
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

}  // namespace lost
