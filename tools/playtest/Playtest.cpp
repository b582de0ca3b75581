/*
 * Plays the game inside this process, with no window and no sound card. The constructor points the
 * engine's singletons at a virtual clock, a data folder and event recorders, then launches the
 * runtime; the destructor undoes this. The touch, back key, background and wait calls all go
 * through frame(), which counts the frames that time() is computed from. What the game does
 * meanwhile reaches record() through callbacks and lands in one list, events_. command() parses a
 * text line into those same public calls, and answer() replies with the events not yet taken.
 */
#include "playtest/Playtest.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "NodeList.h"
#include "app/Demo.h"
#include "app/Device.h"
#include "app/Host.h"
#include "app/Paths.h"
#include "app/Runtime.h"
#include "audio/AudioPlayer.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "core/Random.h"
#include "net/HttpClient.h"
#include "net/UrlOpener.h"
#include "render/GraphicsContext.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

namespace playtest {

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;
// A day of frames at most per wait, so that a typing mistake cannot hang a script for hours.
constexpr double kLongestWait = 24 * 3600;

// The instance that owns the engine's singletons, or null. The static reportAnalytics() calls find
// their Playtest through it, and a second instance is refused while it is set.
Playtest* running = nullptr;

std::string makeTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "playtest-XXXXXX").string();
  // mkdtemp() replaces the X's in the buffer itself, so the pattern must be a writable string; an
  // empty result means that no folder was made.
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// A number that is all of the word and finite.
std::optional<double> number(const std::string& word) {
  if (word.empty()) return {};
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  // strtod() stops at the first character it cannot use: "12x" leaves end at the x and is refused.
  // "inf", "nan" and overflowing numbers are read whole, so the finite check has to catch them.
  if (*end || !std::isfinite(v)) return {};
  return v;
}

std::optional<int> finger(const std::string& word) {
  auto v = number(word);
  // The range is checked before the cast, so the conversion to int cannot overflow. "2.0" passes
  // as finger 2; "1.5" fails, as its floor is 1.
  if (!v || *v < 0 || *v > 1000 || *v != std::floor(*v)) return {};
  return int(*v);
}

}  // namespace

// Turns what the game asks of the host into the driver's events.
class Playtest::Observer : public Host::Listener {
 public:
  explicit Observer(Playtest& p) : p_(p) {}
  void share(const std::string&, const std::string& text) override { p_.record({{"share", text}}); }
  void screen(const std::string& screen, const std::string& screenClass) override {
    p_.record({{"screen", screen}, {"class", screenClass}});
  }
  void analytics(const std::string& name, const std::string& parameter, const std::string& value) override {
    p_.record({{"analytics", name}, {"parameter", parameter}, {"value", value}});
  }

 private:
  Playtest& p_;
};

// Parsing an empty argument list yields the parser's own defaults, so C++ callers and the command
// line start from the same values.
LaunchOptions Playtest::options() { return parseOptions(Program::Playtest, std::vector<std::string>{}).options; }

Playtest::Playtest(LaunchOptions options) : ids_(std::make_unique<NodeIds>()) {
  if (running) {
    // A refused instance has no runtime_ and leaves the running one untouched; its destructor
    // returns early for the same reason.
    failure_ = "another playtest is running in this process";
    return;
  }
  // Set before start(), so that analytics reported during launch are recorded, and kept after a
  // failed start, so that the destructor still removes the handlers installed up to then.
  running = this;
  if (!start(options)) {
    graphics_.reset();
    runtime_.reset();
  }
}

Playtest::~Playtest() {
  if (running != this) return;
  // The runtime is destroyed while its graphics context still exists.
  runtime_.reset();
  graphics_.reset();
  // These handlers capture this, and the host holds a pointer to observer_. They must be detached
  // here, before the members are destroyed, or a later engine call would reach a dead object.
  AudioPlayer::instance().setPlayObserver({});
  AudioPlayer::instance().stopAll();
  log::setMissingObserver({});
  UrlOpener::setUrlHandler({});
  Host::instance().setListener(nullptr);
  KeyValueStore::instance().close();
  if (!temporaryData_.empty()) {
    // The store is closed before its folder goes. Only a folder made by start() is removed, never
    // one given in the options, and the error code overload keeps a failed removal from throwing
    // out of the destructor.
    std::error_code error;
    fs::remove_all(temporaryData_, error);
  }
  running = nullptr;
}

bool Playtest::start(const LaunchOptions& o) {
  // No window and no sound card, whatever the environment says.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Replies from the network would come at times and with contents no run can replay: the game runs offline,
  // its requests never answered.
  HttpClient::instance().shutdown();
  // The clock, the engine's generator and the C library's rand() all start from the options, so
  // that the same options and commands can give the same run.
  Clock::instance().useVirtual(o.now, o.seed);
  reseedRandom(o.seed);
  std::srand(o.seed);

  Files::instance().setSearchPaths({o.resources.empty() ? executableFolder() + "Resources/" : o.resources});
  std::string data = o.data;
  // Remembering the name in temporaryData_ is what marks the folder for removal by the destructor.
  if (data.empty()) data = temporaryData_ = makeTemporaryFolder();
  if (auto why = prepareWritableFolder(data); !why.empty()) {
    failure_ = "the data folder " + data + " cannot be written (" + why + ")";
    return false;
  }
  Files::instance().setWritablePath(data);
  KeyValueStore::instance().open(data);

  Device::instance().setLanguageCode(o.language.empty() ? "en" : o.language);
  auto& director = Director::instance();
  // The director outlives a Playtest, so it is reset before this run's size, density and safe area
  // are set. The safe area is the whole screen, without insets.
  director.reset();
  director.setVisibleSize(o.size);
  director.setDpi(float(o.dpi));
  director.setSafeArea({{0, 0}, o.size});

  // The recorders are attached before launch, so that events raised while the game starts are kept
  // too.
  observer_ = std::make_unique<Observer>(*this);
  Host::instance().setListener(observer_.get());
  UrlOpener::setUrlHandler([this](const std::string& url) {
    record({{"url", url}});
    return true;
  });
  log::setMissingObserver([this](const std::string& what) { record({{"missing", what}}); });
  AudioPlayer::instance().setPlayObserver([this](const std::string& path, bool loop) {
    record({{"sound", path}, {"loop", loop}});
  });

  // The order matters: the runtime supplies the surface attributes, those must be applied before
  // the context is created, and launch() runs with the context in place.
  runtime_ = std::make_unique<Runtime>(o.demo ? createDemoApplication() : createApplication());
  applyGLContextAttrs(runtime_->surfaceAttributes());
  graphics_ = GraphicsContext::create(int(o.size.width), int(o.size.height), "Number", true);
  if (!graphics_) {
    failure_ = std::string("OpenGL ES 3.0 is not available (") + SDL_GetError() + ")";
    return false;
  }
  if (!runtime_->launch()) {
    failure_ = "the game did not start";
    return false;
  }
  return true;
}

void Playtest::record(Json event) { events_.push_back(std::move(event)); }

void Playtest::frame() {
  // The frame in which the game ends itself still runs to its end, as in the shell; none runs after it.
  if (!runtime_ || quitReported_) return;
  runtime_->frame();
  ++frames_;
  if (ended()) {
    // Latches the end: the quit event is recorded once, after the other events of that last frame,
    // and later calls of frame() return at once.
    quitReported_ = true;
    record({{"quit", true}});
  }
}

void Playtest::wait(double seconds) {
  // Rounds to the nearest whole frame and runs at least one: 0.5 s is 30 frames, 0 s is 1. A
  // longer wait than the limit is cut to it, which gives 5184000 frames.
  long frames = std::max(1L, std::lround(std::min(seconds, kLongestWait) / kFrame));
  for (long i = 0; i < frames && !quitReported_; ++i) frame();
}

bool Playtest::waitUntil(const std::function<bool()>& predicate, double timeout) {
  // The deadline is in game time, so a timeout of 10 means about 600 frames however long they take
  // to compute.
  double until = time() + timeout;
  while (time() < until && !quitReported_) {
    if (predicate()) return true;
    frame();
  }
  // Checks once more, since the last frame may have made the predicate true; with a timeout of 0
  // this is the only check.
  return predicate();
}

bool Playtest::down(float x, float y, int f) {
  // A refused touch returns before frame(), so time does not move.
  if (!runtime_ || !runtime_->touches().down(f, {x, y})) return false;
  frame();
  return true;
}

bool Playtest::move(float x, float y, int f) {
  if (!runtime_ || !runtime_->touches().move(f, {x, y})) return false;
  frame();
  return true;
}

bool Playtest::up(float x, float y, int f) {
  if (!runtime_ || !runtime_->touches().up(f, {x, y})) return false;
  frame();
  return true;
}

bool Playtest::cancel(float x, float y, int f) {
  if (!runtime_ || !runtime_->touches().cancel(f, {x, y})) return false;
  frame();
  return true;
}

// Takes two frames, one for each event. If finger 0 is already down, down() fails and up() is
// skipped, so a held finger is not released.
bool Playtest::tap(float x, float y) { return down(x, y, 0) && up(x, y, 0); }

void Playtest::back() {
  if (!runtime_) return;
  pressBackKey();
  frame();
}

void Playtest::background() {
  if (!runtime_) return;
  runtime_->enterBackground();
  frame();
}

void Playtest::foreground() {
  if (!runtime_) return;
  runtime_->enterForeground();
  frame();
}

bool Playtest::shot(const std::string& file) {
  if (!graphics_) return false;
  // Frames are not drawn as they run, so the current state is drawn here first. frames_ stays as
  // it was, so a shot does not move time.
  graphics_->drawFrame();
  return graphics_->saveScreenshot(file);
}

Json Playtest::nodes() { return listNodes(Director::instance().runningScene(), *ids_); }

NodeInfo Playtest::find(const std::string& source) {
  // Returned as it stands when nothing matches. Its NaN coordinates make a test such as x < 120
  // false, so a waitUntil() on it goes on waiting.
  NodeInfo info;
  Scene* root = Director::instance().runningScene();
  if (!root) return info;
  std::vector<Node*> all;
  root->collectInDrawOrder(all);
  for (Node* node : all) {
    if (node->source() != source) continue;
    Vec2 anchor = node->convertToWorldSpace(node->anchorInPoints());
    // Filled by position, so this order must follow the fields of NodeInfo. The x and y are the
    // anchor's place in the world, not a corner of the box.
    info = {true,         ids_->of(node), anchor.x,   anchor.y, node->worldBoundingBox(), node->isVisibleOnScreen(),
            node->name(), node->source(), node->tag()};
    break;
  }
  return info;
}

std::string Playtest::scene() const { return runtime_ ? sceneName() : ""; }

// Multiplied from the frame count rather than summed, so rounding errors do not build up: 90
// frames are 1.5 s.
double Playtest::time() const { return double(frames_) * kFrame; }

bool Playtest::ended() const { return runtime_ && runtime_->hasEnded(); }

std::vector<std::string> Playtest::sounds() const {
  std::vector<std::string> paths;
  for (const auto& event : events_)
    if (event.contains("sound")) paths.push_back(event["sound"].get<std::string>());
  return paths;
}

std::vector<Json> Playtest::takeEvents() {
  // Copies from the mark taken_ onward; events_ keeps everything. answer() moves the same mark, so
  // a caller that mixes command() and takeEvents() sees each event in just one of them.
  std::vector<Json> since(events_.begin() + long(taken_), events_.end());
  taken_ = events_.size();
  return since;
}

void Playtest::reportAnalytics(const std::string& screen, const std::string& screenClass) {
  if (running) running->record({{"screen", screen}, {"class", screenClass}});
}

void Playtest::reportAnalytics(const std::string& name, const std::string& parameter, const std::string& value) {
  if (running) running->record({{"analytics", name}, {"parameter", parameter}, {"value", value}});
}

std::string Playtest::answer(Json extra, const std::string& error) {
  Json out;
  out["scene"] = scene();
  // Four decimals keep the answer short: one frame reads 0.0167.
  out["time"] = std::round(time() * 10000) / 10000;
  // Error answers take the pending events as well, so a client must read events from every answer.
  out["events"] = takeEvents();
  for (auto& [key, value] : extra.items()) out[key] = value;
  if (!error.empty()) out["error"] = error;
  // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Playtest::command(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return answer({}, "empty command");
  const std::string& name = words[0];
  const size_t args = words.size() - 1;
  auto bad = [&](const std::string& why) { return answer({}, why); };
  if (!runtime_) return bad("the game is not running: " + failure_);

  if (name == "wait") {
    auto seconds = args == 1 ? number(words[1]) : std::nullopt;
    // Refuses what wait() would silently shorten, so that the script learns of its mistake.
    if (!seconds || *seconds < 0 || *seconds > kLongestWait) return bad("usage: wait SECONDS (0 to 86400)");
    wait(*seconds);
    return answer({}, "");
  }
  if (name == "down" || name == "move" || name == "up" || name == "cancel" || name == "tap") {
    const bool isTap = name == "tap";
    auto x = args >= 2 ? number(words[1]) : std::nullopt;
    auto y = args >= 2 ? number(words[2]) : std::nullopt;
    // "down 10 20" means finger 0, while a bad third word leaves f empty and gets the usage text.
    // A tap has no finger word: f is 0 and the count check below refuses a third argument.
    auto f = args == 3 && !isTap ? finger(words[3]) : std::optional<int>(0);
    if (!x || !y || !f || args > (isTap ? 2u : 3u))
      return bad(isTap ? "usage: tap X Y" : "usage: " + name + " X Y [FINGER]");
    auto& touches = runtime_->touches();
    // The finger's state is checked first to give a precise message, since the results of the
    // calls below are not looked at.
    if ((name == "down" || isTap) && touches.isDown(*f))
      return bad("finger " + std::to_string(*f) + " is already down");
    if (!isTap && name != "down" && !touches.isDown(*f)) return bad("finger " + std::to_string(*f) + " is not down");
    float px = float(*x), py = float(*y);
    if (isTap)
      tap(px, py);
    else if (name == "down")
      down(px, py, *f);
    else if (name == "move")
      move(px, py, *f);
    else if (name == "up")
      up(px, py, *f);
    else
      cancel(px, py, *f);
    return answer({}, "");
  }
  // "shot" is missing here because it takes a file name.
  if ((name == "back" || name == "background" || name == "foreground" || name == "nodes") && args > 0)
    return bad("usage: " + name);
  if (name == "back") {
    back();
    return answer({}, "");
  }
  if (name == "background") {
    background();
    return answer({}, "");
  }
  if (name == "foreground") {
    foreground();
    return answer({}, "");
  }
  if (name == "nodes") return answer({{"nodes", nodes()}}, "");
  if (name == "shot") {
    // The rest of the line, so that a file name may hold spaces.
    std::string file = line.substr(line.find("shot") + 4);
    // For "shot my screen.png" this leaves "my screen.png". If only blanks follow, the search
    // finds nothing and the erase empties the string. The next line also drops the carriage return
    // of a CRLF line.
    file.erase(0, file.find_first_not_of(" \t"));
    file.erase(file.find_last_not_of(" \t\r") + 1);
    if (file.empty()) return bad("usage: shot FILE.png");
    if (!shot(file)) return bad("cannot save the screen to " + file);
    return answer({}, "");
  }
  return bad("unknown command \"" + name + "\"");
}

}  // namespace playtest
