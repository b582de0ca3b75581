#include "Monkey.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>

#include "app/SceneManager.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define MONKEY_SANITIZED 1
#endif

namespace monkey {

using engine::Director;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using playtest::Playtest;

namespace {

constexpr int kMostFingers = 5;
// A second back key within 0.3 s of the activity menu's time quits the game by design; a toddler's presses are
// slower. The menu's clock stands still while the app is in the background, so the gap is counted in its time.
constexpr double kBackKeyGap = 0.4;
// Events spent in a scene the monkey wandered into before the scene under test is run again.
constexpr long kAwayEvents = 12;
// The most pictures a drag passes through.
constexpr size_t kLongestTrail = 24;
// A node this large is the backdrop of a layer-wide listener, not something to aim at.
constexpr float kLargestAim = 0.6f;
// What the check afterwards may spend to find the way out of a scene.
constexpr double kLeaveSeconds = 60;
constexpr double kSettleSeconds = 5;
// The loading scene shows the title screen once it is done.
constexpr double kLaunchSeconds = 30;

// The pictures of the buttons that lead out of a screen, or close what covers it, by how their file name begins.
// The monkey seldom presses them, so that it stays in the scene under test; the check afterwards presses them.
const std::vector<std::string> kWaysOut = {"home",        "back_bt",    "back.png",        "close",
                                           "play_button", "phone_home", "done_next_stage", "menu_"};
// The title screen's sound switch, pressed as seldom: once silent, the rest of a run would play no sound.
const std::vector<std::string> kSilencers = {"bt_volume", "bt_mute"};
// How much more often the rest is aimed at than these.
constexpr double kSeldom = 0.1;

// What the crash note prints; written before each event, read only by the handler.
char crashNote[256] = "monkey: stopped by a crash or a sanitizer before the first event\n";

volatile std::sig_atomic_t crashNoted = 0;

// Once: a sanitizer's report and then its abort would each ask for it.
void writeCrashNote() {
  if (crashNoted) return;
  crashNoted = 1;
  ssize_t ignored = ::write(STDERR_FILENO, crashNote, std::strlen(crashNote));
  (void)ignored;
}

void onFatalSignal(int signal) {
  writeCrashNote();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void setCrashNote(const Settings& s, long event, const std::string& scene) {
  std::snprintf(crashNote, sizeof crashNote,
                "monkey: stopped by a crash or a sanitizer at event %ld (scene %s) of seed %u at %dx%d\n", event,
                scene.c_str(), s.seed, int(s.size.width), int(s.size.height));
}

Event event(Event::Kind kind) {
  Event e;
  e.kind = kind;
  return e;
}

bool startsAs(const std::string& source, const std::vector<std::string>& beginnings) {
  const std::string file = source.substr(source.find_last_of('/') + 1);
  return std::any_of(beginnings.begin(), beginnings.end(), [&](const std::string& b) { return file.rfind(b, 0) == 0; });
}

// A node's picture: its own file, or for a button made of a bare node, the picture inside it.
std::string pictureOf(const Node* node) {
  if (!node->source().empty()) return node->source();
  for (const auto& child : node->children())
    if (!child->source().empty()) return child->source();
  return "";
}

int currentType() { return SceneManager::getInstance()->getCurrentSceneType(); }

bool inTransition() { return Director::instance().inTransition(); }

// Something on the screen worth a finger.
struct Aim {
  Rect box;
  std::string source;
  bool wayOut = false;
  double weight = 1;  // against the other listening nodes
};

// What listens for touches (widgets, and nodes with touch listeners of their own), and the pictures, which the
// layer-wide listeners test touches against.
struct Aims {
  std::vector<Aim> listening, pictures;
};

Aims look(Size screen) {
  Aims aims;
  Node* root = Director::instance().runningScene();
  if (!root) return aims;
  const Rect screenBox{{0, 0}, screen};
  const float largest = kLargestAim * screen.width * screen.height;
  auto listeners = Director::instance().events().touchNodes();
  std::vector<Node*> all;
  root->collectInDrawOrder(all);
  for (Node* node : all) {
    if (!node->isVisibleOnScreen()) continue;
    const Rect box = node->worldBoundingBox();
    const float area = box.size.width * box.size.height;
    if (area < 1 || area > largest || !box.intersects(screenBox)) continue;
    if (std::find(listeners.begin(), listeners.end(), node) != listeners.end()) {
      const std::string picture = pictureOf(node);
      const bool out = startsAs(picture, kWaysOut);
      aims.listening.push_back({box, picture, out, out || startsAs(picture, kSilencers) ? kSeldom : 1});
    } else if (!node->source().empty()) {
      aims.pictures.push_back({box, node->source()});
    }
  }
  return aims;
}

// The choices of a toddler, from the run's seed alone. Every event it gives is applied, so it keeps the fingers.
class Toddler {
 public:
  Toddler(uint32_t seed, Size screen, bool blind) : random_(seed), screen_(screen), blind_(blind) {}

  // The next event at the director's time `now`; `goBack` asks for the scene under test to be run again, once every
  // finger is lifted.
  Event next(double now, bool goBack, int target);
  // Lifts every finger and shows the app again, for the check afterwards.
  std::vector<Event> calmDown();
  int fingersDown() const { return int(fingers_.size()); }

 private:
  // A finger down, and where it is going: the places to pass, the next one last.
  struct Finger {
    Vec2 at;
    std::vector<Vec2> goals;
    int movesLeft = 0;  // on the way to the next place
  };

  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return uniform(0, 1) < p; }
  Vec2 inside(const Rect& box);
  Vec2 anywhere() { return {float(uniform(0, screen_.width)), float(uniform(0, screen_.height))}; }
  Event aimAt(Event event, const Aims& aims, double listening, double pictures);
  Event press();
  bool trail(const Aims& aims, Event& down, Finger& finger);
  int movesTo(Vec2 from, Vec2 to) { return std::max(2, int(glm::distance(from, to) / 25)) + integer(0, 4); }
  Event advance();
  Event lift(int finger, bool cancel);
  Event wait();

  std::mt19937 random_;
  Size screen_;
  std::map<int, Finger> fingers_;
  bool blind_;
  bool background_ = false;
  double lastBack_ = -1;
};

Vec2 Toddler::inside(const Rect& box) {
  // Near the middle, where a picture is most likely solid.
  Vec2 p{box.origin.x + box.size.width * float(uniform(0.15, 0.85)),
         box.origin.y + box.size.height * float(uniform(0.15, 0.85))};
  return {std::clamp(p.x, 0.f, screen_.width), std::clamp(p.y, 0.f, screen_.height)};
}

Event Toddler::aimAt(Event event, const Aims& aims, double listening, double pictures) {
  const double roll = blind_ ? 1 : uniform(0, 1);
  const Aim* chosen = nullptr;
  if (roll < listening && !aims.listening.empty()) {
    // The last weight is a miss, so that a screen whose only buttons lead out does not have them pressed always.
    std::vector<double> weights;
    for (const Aim& a : aims.listening) weights.push_back(a.weight);
    weights.push_back(1);
    const size_t i = std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_);
    if (i < aims.listening.size()) chosen = &aims.listening[i];
  }
  if (!chosen && roll < listening + pictures && !aims.pictures.empty())
    chosen = &aims.pictures[size_t(integer(0, int(aims.pictures.size()) - 1))];
  if (chosen)
    event.at = inside(chosen->box), event.aim = chosen->source;
  else
    event.at = anywhere(), event.aim.clear();
  return event;
}

Event Toddler::press() {
  // A phone numbers a new touch with the lowest number free, so a lone finger is always the first.
  int id = 0;
  while (fingers_.count(id)) ++id;
  Event e = event(Event::Down);
  e.finger = id;
  const Aims aims = look(screen_);
  // A drag along pictures of one kind; a tap; or a drag to another thing on the screen, or anywhere.
  const double roll = uniform(0, 1);
  Finger f;
  if (roll >= 0.15 || blind_ || !trail(aims, e, f)) {
    e = aimAt(e, aims, 0.55, 0.3);
    f = {e.at, {}, 0};
    if (roll < 0.5) f.goals = {aimAt(event(Event::Down), aims, 0.2, 0.55).at};
  }
  if (!f.goals.empty()) f.movesLeft = movesTo(f.at, f.goals.back());
  fingers_[e.finger] = f;
  return e;
}

// Through the pictures of one folder, three or more, in the order they are drawn: numbered dots to join, pieces
// in a row.
bool Toddler::trail(const Aims& aims, Event& down, Finger& finger) {
  std::map<std::string, std::vector<const Aim*>> kinds;
  for (const Aim& a : aims.pictures) kinds[a.source.substr(0, a.source.find_last_of('/') + 1)].push_back(&a);
  std::vector<const std::vector<const Aim*>*> repeated;
  for (const auto& [source, row] : kinds)
    if (row.size() >= 3) repeated.push_back(&row);
  if (repeated.empty()) return false;
  const auto& row = *repeated[size_t(integer(0, int(repeated.size()) - 1))];
  down.at = inside(row.front()->box), down.aim = row.front()->source;
  finger = {down.at, {}, 0};
  for (size_t i = std::min(row.size(), kLongestTrail); i-- > 1;) finger.goals.push_back(inside(row[i]->box));
  return true;
}

Event Toddler::advance() {
  auto it = std::next(fingers_.begin(), integer(0, int(fingers_.size()) - 1));
  Finger& f = it->second;
  if (f.goals.empty()) return lift(it->first, chance(0.07));
  // Straight to the next place in even steps, with the wobble of a small hand.
  const Vec2 step = (f.goals.back() - f.at) / float(f.movesLeft--);
  f.at += step + Vec2{float(uniform(-4, 4)), float(uniform(-4, 4))};
  f.at = {std::clamp(f.at.x, 0.f, screen_.width), std::clamp(f.at.y, 0.f, screen_.height)};
  if (f.movesLeft == 0) {
    f.goals.pop_back();
    if (!f.goals.empty()) f.movesLeft = movesTo(f.at, f.goals.back());
  }
  Event e = event(Event::Move);
  e.finger = it->first, e.at = f.at;
  return e;
}

Event Toddler::lift(int finger, bool cancel) {
  Event e = event(cancel ? Event::Cancel : Event::Up);
  e.finger = finger, e.at = fingers_[finger].at;
  fingers_.erase(finger);
  return e;
}

Event Toddler::wait() {
  // Mostly a moment; now and then long enough for an animation, a voice or a stage to end.
  const double roll = uniform(0, 1);
  Event e = event(Event::Wait);
  e.seconds = roll < 0.75 ? uniform(0.02, 0.6) : roll < 0.95 ? uniform(0.6, 2.5) : uniform(2.5, 6);
  return e;
}

Event Toddler::next(double now, bool goBack, int target) {
  if (background_) {
    if (chance(0.4)) return wait();
    background_ = false;
    return event(Event::Foreground);
  }
  if (goBack) {
    if (!fingers_.empty()) return lift(fingers_.begin()->first, false);
    Event e = event(Event::Return);
    e.scene = target, e.transition = integer(0, 2);
    return e;
  }
  const int held = int(fingers_.size());
  // Transitions are where scenes meet half built: the back key and the background come four times as often then.
  const double during = inTransition() ? 4 : 1;
  const double weights[] = {
      held == 0             ? 40.0
      : held < kMostFingers ? 6.0
                            : 0.0,                          // a finger more
      held > 0 ? 60.0 : 0.0,                                // a finger moves or lifts
      now - lastBack_ >= kBackKeyGap ? 1.5 * during : 0.0,  // the back key
      0.7 * during,                                         // the background
      10.0,                                                 // a wait
  };
  switch (std::discrete_distribution<int>(std::begin(weights), std::end(weights))(random_)) {
    case 0:
      return press();
    case 1:
      return advance();
    case 2:
      lastBack_ = now;
      return event(Event::Back);
    case 3:
      // The host cancels every finger first.
      fingers_.clear();
      background_ = true;
      return event(Event::Background);
    default:
      return wait();
  }
}

std::vector<Event> Toddler::calmDown() {
  std::vector<Event> events;
  while (!fingers_.empty()) events.push_back(lift(fingers_.begin()->first, false));
  if (background_) events.push_back(event(Event::Foreground));
  background_ = false;
  return events;
}

// Plays the events, checks what the game says after each, and tallies.
class Run {
 public:
  Run(const Settings& settings, Playtest& game, Report& report)
      : settings_(settings), game_(game), report_(report), toddler_(settings.seed, settings.size, settings.blind) {}

  // False once a failure is in the report.
  bool scene(int type);

 private:
  bool apply(const Event& event);
  bool check();
  bool leave();
  void fail(std::string what);
  void print(const std::string& line);

  const Settings& settings_;
  Playtest& game_;
  Report& report_;
  Toddler toddler_;
  SceneTally* tally_ = nullptr;
};

void Run::print(const std::string& line) {
  if (settings_.replay) *settings_.replay << line << std::endl;
}

void Run::fail(std::string what) {
  Failure f;
  f.event = report_.events - 1;
  f.sceneType = tally_ ? tally_->type : -1;
  f.scene = game_.scene();
  f.what = std::move(what);
  report_.failure = f;
  if (!settings_.shot.empty()) game_.shot(settings_.shot);
}

bool Run::apply(const Event& e) {
  const long index = report_.events;
  setCrashNote(settings_, index, game_.scene());
  print(fmt::format("#{} {:.2f}s [{}]{} {}", index, game_.time(), game_.scene(), inTransition() ? " (transition)" : "",
                    describe(e)));
  ++report_.events;
  ++tally_->events;
  if (currentType() == tally_->type) ++tally_->inside;
  if (inTransition()) ++tally_->duringTransition;
  switch (e.kind) {
    case Event::Down:
      game_.down(e.at.x, e.at.y, e.finger);
      break;
    case Event::Move:
      game_.move(e.at.x, e.at.y, e.finger);
      break;
    case Event::Up:
      game_.up(e.at.x, e.at.y, e.finger);
      break;
    case Event::Cancel:
      game_.cancel(e.at.x, e.at.y, e.finger);
      break;
    case Event::Back:
      game_.back();
      break;
    case Event::Background:
      game_.background();
      break;
    case Event::Foreground:
      game_.foreground();
      break;
    case Event::Wait:
      game_.wait(e.seconds);
      break;
    case Event::Return:
      ++tally_->returns;
      SceneManager::getInstance()->runSceneWithType(SceneType(e.scene), e.transition);
      game_.frame();
      break;
  }
  report_.mostFingers = std::max(report_.mostFingers, toddler_.fingersDown());
  return check();
}

// After every event: no missing file, the game still running, and a scene on the screen.
bool Run::check() {
  tally_->screens.insert(game_.scene());
  if (Node* root = Director::instance().runningScene(); root && currentType() == tally_->type) {
    std::vector<Node*> all;
    root->collectInDrawOrder(all);
    for (Node* node : all)
      if (!node->source().empty() && node->isVisibleOnScreen()) tally_->pictures.insert(node->source());
  }
  for (const auto& event : game_.takeEvents()) {
    if (event.contains("missing")) {
      fail("missing " + event["missing"].get<std::string>());
      return false;
    }
    if (event.contains("sound")) tally_->sounds.insert(event["sound"].get<std::string>());
    if (event.contains("quit")) {
      fail("the game ended itself");
      return false;
    }
  }
  if (!Director::instance().runningScene()) {
    fail("no scene is running");
    return false;
  }
  return true;
}

// The activity on the screen once the fingers are lifted still answers, and one of its ways out (or the back
// key, or time, for the loading scene) leads to another scene.
bool Run::leave() {
  for (const Event& e : toddler_.calmDown())
    if (!apply(e)) return false;
  game_.waitUntil([] { return !inTransition(); }, kSettleSeconds);
  const int from = currentType();
  const std::string name = game_.scene();
  auto left = [&] { return currentType() != from && !inTransition(); };
  const double until = game_.time() + kLeaveSeconds;
  for (size_t turn = 0; game_.time() < until; ++turn) {
    // The ways out in turn, from the top of the drawing, where a popup's close button sits.
    std::vector<Aim> ways;
    for (const Aim& a : look(settings_.size).listening)
      if (a.wayOut) ways.insert(ways.begin(), a);
    if (!ways.empty()) {
      const Aim& a = ways[turn % ways.size()];
      const Vec2 at{a.box.origin.x + a.box.size.width / 2, a.box.origin.y + a.box.size.height / 2};
      print(fmt::format("check [{}] tap {:.1f} {:.1f} on {}", game_.scene(), at.x, at.y, a.source));
      game_.tap(at.x, at.y);
      if (game_.waitUntil(left, 2)) return check() && (tally_->left = true);
      if (!check()) return false;
    }
    print(fmt::format("check [{}] back", game_.scene()));
    game_.back();
    if (game_.waitUntil(left, 1.5)) return check() && (tally_->left = true);
    if (!check()) return false;
  }
  fail(fmt::format("{} could not be left", name));
  return false;
}

bool Run::scene(int type) {
  tally_ = &report_.scenes.emplace_back();
  tally_->type = type;
  print(fmt::format("scene {}", type));
  if (!SceneManager::getInstance()->hasFactory(SceneType(type))) {
    fail(fmt::format("the game builds no scene {}", type));
    return false;
  }
  SceneManager::getInstance()->runSceneWithType(SceneType(type), 0);
  game_.waitUntil([] { return !inTransition(); }, kSettleSeconds);
  long away = 0;
  for (long i = 0; i < settings_.events; ++i) {
    away = currentType() == type ? 0 : away + 1;
    // Also in the middle of a transition, as when a scene asks for the next one while it fades in.
    const bool goBack = away >= kAwayEvents;
    if (!apply(toddler_.next(Director::instance().elapsed(), goBack, type))) return false;
  }
  return leave();
}

std::vector<int> everyScene() {
  std::vector<int> types;
  for (int t = HOME_SCENE; t <= MENU_CHOOSE_NUMBER_SCENE; ++t)
    if (SceneManager::getInstance()->hasFactory(SceneType(t))) types.push_back(t);
  return types;
}

}  // namespace

std::string describe(const Event& e) {
  const std::string on = e.aim.empty() ? "" : " on " + e.aim;
  switch (e.kind) {
    case Event::Down:
      return fmt::format("down {:.1f} {:.1f} finger {}{}", e.at.x, e.at.y, e.finger, on);
    case Event::Move:
      return fmt::format("move {:.1f} {:.1f} finger {}", e.at.x, e.at.y, e.finger);
    case Event::Up:
      return fmt::format("up {:.1f} {:.1f} finger {}", e.at.x, e.at.y, e.finger);
    case Event::Cancel:
      return fmt::format("cancel {:.1f} {:.1f} finger {}", e.at.x, e.at.y, e.finger);
    case Event::Back:
      return "back";
    case Event::Background:
      return "background";
    case Event::Foreground:
      return "foreground";
    case Event::Wait:
      return fmt::format("wait {:.2f}", e.seconds);
    case Event::Return:
      return fmt::format("return to scene {} with transition {}", e.scene, e.transition);
  }
  return "?";
}

Report run(const Settings& settings) {
  Report report;
  auto options = Playtest::options();
  options.size = settings.size;
  options.seed = settings.seed;
  options.resources = settings.resources;
  Playtest game(options);
  if (!game.ready()) {
    report.failure = Failure{-1, -1, "", game.failure()};
    return report;
  }
  if (!game.waitUntil([&] { return game.scene() == "HomeScene"; }, kLaunchSeconds)) {
    report.failure = Failure{-1, -1, game.scene(), "the title screen did not come"};
    return report;
  }
  for (const auto& event : game.takeEvents())
    if (event.contains("missing")) {
      report.failure = Failure{-1, -1, game.scene(), "missing " + event["missing"].get<std::string>()};
      return report;
    }
  Run monkey(settings, game, report);
  for (int type : settings.scenes.empty() ? everyScene() : settings.scenes)
    if (!monkey.scene(type)) break;
  return report;
}

std::string replayCommand(const Settings& s) {
  std::string scenes;
  for (int type : s.scenes) scenes += (scenes.empty() ? "" : ",") + std::to_string(type);
  std::string command = fmt::format("monkey --seed {} --events {} --size {}x{} --scene {}", s.seed, s.events,
                                    int(s.size.width), int(s.size.height), scenes.empty() ? "all" : scenes);
  if (!s.resources.empty()) command += " --resources " + s.resources;
  if (s.blind) command += " --blind";
  return command + " --replay";
}

void noteCrashes() {
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, onFatalSignal);
#ifdef MONKEY_SANITIZED
  // The sanitizers report and exit through their own path; this runs just before.
  __sanitizer_set_death_callback(writeCrashNote);
#endif
}

}  // namespace monkey
