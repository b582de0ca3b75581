/*
 * Runs the game in an SDL window. Desktop prepares folders and device settings, creates the
 * runtime, opens the window and then loops: it handles events, runs the frames that are due and
 * draws once. The game works in a fixed screen size; drawing goes through an offscreen buffer that
 * is letterboxed into the window, and mouse and finger positions are mapped back the other way.
 * The runtime has to exist before the window, because it supplies the surface attributes.
 */
#include "DesktopShell.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "ScreenBuffer.h"
#include "app/Demo.h"
#include "app/Device.h"
#include "app/Host.h"
#include "app/Paths.h"
#include "app/Runtime.h"
#include "app/Viewport.h"
#include "audio/AudioPlayer.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "net/UrlOpener.h"
#include "render/GraphicsContext.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

namespace platform {

using namespace engine;

namespace {

constexpr double kFrame = Runtime::kFrameSeconds;
// After a stall (a debugger, a suspended laptop) the game goes on from now instead of racing to catch up.
constexpr double kMaxLag = 0.25;
// A late pass runs at most this many frames before it draws and handles events again.
constexpr int kMaxFramesPerDraw = 4;
// Room left on the desktop for the window's title bar and borders.
constexpr float kDecoration = 48;

// The result is the failure code that run() hands back to its caller.
int fail(const std::string& message) {
  std::fprintf(stderr, "number: %s\n", message.c_str());
  return 1;
}

// The desktop has no share sheet: the text goes to the clipboard, ready to paste.
class DesktopHost : public Host::Listener {
 public:
  void share(const std::string& title, const std::string& text) override {
    SDL_SetClipboardText(text.c_str());
    log::info("share ({}): \"{}\" is on the clipboard", title, text);
  }
  void screen(const std::string& screen, const std::string& screenClass) override {
    log::info("analytics: screen {} ({})", screen, screenClass);
  }
  void analytics(const std::string& name, const std::string& parameter, const std::string& value) override {
    log::info("analytics: {} {}={}", name, parameter, value);
  }
};

class Desktop {
 public:
  explicit Desktop(const LaunchOptions& options) : options_(options), screen_(options.size) {}
  // The host listener is a member of this object, so it must be unregistered before the member
  // goes away.
  ~Desktop() {
    Host::instance().setListener(nullptr);
    UrlOpener::setUrlHandler({});
    Device::instance().setKeepScreenOnHandler({});
  }

  int run() {
    // The prepare and open steps return an empty string on success and otherwise the message to
    // print.
    if (auto error = prepareFiles(); !error.empty()) return fail(error);
    prepareDevice();
    runtime_ = std::make_unique<Runtime>(options_.demo ? createDemoApplication() : createApplication());
    if (auto error = openWindow(); !error.empty()) return fail(error);
    if (!std::filesystem::is_directory(Files::instance().searchPaths()[0]))
      log::info("no resources in {}: ./play bakes them", Files::instance().searchPaths()[0]);
    if (!runtime_->launch()) return fail("the game did not start");
    loop();
    // The game goes first, while the graphics context still exists, then the offscreen buffer,
    // then the context itself, and SDL last.
    runtime_.reset();
    AudioPlayer::instance().shutdown();
    buffer_.reset();
    graphics_.reset();
    SDL_Quit();
    return 0;
  }

 private:
  std::string prepareFiles() {
    std::string data = options_.data.empty() ? userDataFolder("number") : options_.data;
    if (auto why = prepareWritableFolder(data); !why.empty())
      return "the data folder " + data + " cannot be written (" + why + "). Choose another with --data DIR.";
    Files::instance().setWritablePath(data);
    KeyValueStore::instance().open(data);
    // run() looks at the first search path to report missing resources, so the list must not be
    // empty.
    Files::instance().setSearchPaths(
        {options_.resources.empty() ? executableFolder() + "Resources/" : options_.resources});
    return {};
  }

  void prepareDevice() {
    Device::instance().setLanguageCode(options_.language.empty() ? languageOfEnvironment() : options_.language);
    auto& director = Director::instance();
    // The game sees this size for the whole run; resizing the window changes only the
    // letterboxing.
    director.setVisibleSize(screen_);
    director.setDpi(float(options_.dpi));
    director.setSafeArea({{0, 0}, screen_});
    Host::instance().setListener(&host_);
    UrlOpener::setUrlHandler(UrlOpener::openOnDesktop);
    Device::instance().setKeepScreenOnHandler([](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
  }

  std::string openWindow() {
    GLContextAttrs attrs = runtime_->surfaceAttributes();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      return std::string("no display can be opened (") + SDL_GetError() + ").";
    // Only the game may keep the screen on.
    if (!Device::instance().keepScreenOn()) SDL_EnableScreenSaver();
    // SDL reads the GL attributes when the window and context are made, so they must be set before
    // create().
    applyGLContextAttrs(attrs);
    Size window = initialWindowSize();
    // The reason goes into the one message below rather than into a log line of its own.
    auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::warn);
    graphics_ = GraphicsContext::create(int(window.width), int(window.height), "Number", true);
    spdlog::set_level(level);
    if (!graphics_)
      return std::string("OpenGL ES 3.0 is not available (") + SDL_GetError() +
             "). Install the Mesa drivers (libgl1-mesa-dri) or update the graphics driver.";
    auto* sdlWindow = static_cast<SDL_Window*>(graphics_->window());
    SDL_SetWindowResizable(sdlWindow, SDL_TRUE);
    SDL_SetWindowMinimumSize(sdlWindow, 120, 120);
    if (options_.fullscreen) SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowWindow(sdlWindow);
    // The frames are paced by the clock, not by the monitor, whose rate may be anything.
    SDL_GL_SetSwapInterval(0);
    buffer_ = std::make_unique<ScreenBuffer>(int(screen_.width), int(screen_.height));
    if (!buffer_->isComplete()) return "OpenGL ES 3.0 cannot draw offscreen on this driver.";
    return {};
  }

  Size initialWindowSize() const {
    // Starts as the screen plus the decoration, so if the query fails the window still gets the
    // full screen size. With 1040 usable points of height, 992 are left for the picture, and the
    // lower limit of 1 keeps the height positive on a tiny desktop.
    SDL_Rect usable{0, 0, int(screen_.width), int(screen_.height + kDecoration)};
    SDL_GetDisplayUsableBounds(0, &usable);
    return fitWindow(screen_, {float(usable.w), std::max(1.f, float(usable.h) - kDecoration)});
  }

  // next is the time at which the coming frame is due. Waking 2.5 frames late runs three frames,
  // draws once and sleeps about half a frame, so game time keeps up with the clock even when
  // drawing does not.
  void loop() {
    auto& clock = Clock::instance();
    double next = clock.seconds();
    while (!quit_) {
      pollEvents();
      int steps = 0;
      double now = clock.seconds();
      while (!quit_ && now >= next && steps < kMaxFramesPerDraw) {
        runtime_->frame();
        next += kFrame;
        ++steps;
        ++frames_;
        // Checked after each frame, so a limit of 3 stops after the third even in the middle of
        // catching up; 0 sets no limit.
        if (runtime_->hasEnded() || (options_.frames > 0 && frames_ >= options_.frames)) quit_ = true;
      }
      // A smaller lag is kept and worked off in the following passes; beyond the limit the overdue
      // frames are dropped.
      if (now - next > kMaxLag) next = now;
      if (steps > 0 && !runtime_->inBackground()) draw();
      // The clock is read again so that the time spent on frames and drawing is taken off the
      // sleep.
      double wait = next - clock.seconds();
      if (!quit_ && wait > 0) clock.sleep(wait);
    }
  }

  void draw() {
    auto& renderer = graphics_->renderer();
    // Read for each draw, so a resized window is picked up without handling a resize event.
    int w = graphics_->pixelWidth(), h = graphics_->pixelHeight();
    buffer_->begin(renderer, w, h, Director::instance().projection());
    runtime_->draw(renderer);
    buffer_->finish(renderer, letterbox(screen_, {float(w), float(h)}));
    graphics_->present();
  }

  void pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
  }

  void handle(const SDL_Event& e) {
    auto& touches = runtime_->touches();
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        runtime_->enterBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        runtime_->enterForeground();
        break;
      case SDL_WINDOWEVENT:
        handleWindow(e.window.event);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also reports fingers as mouse events under this id. Without the test one finger
        // would arrive twice, as the mouse and as a finger.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          Vec2 p = toScreen(float(e.button.x), float(e.button.y));
          // A press on the letterbox bars is ignored, but moves and releases are clamped to the
          // edge, so a drag that leaves the picture still gets its end.
          if (isOnScreen(p, screen_)) touches.down(0, p);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          touches.move(0, clamped(toScreen(float(e.motion.x), float(e.motion.y))));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          touches.up(0, clamped(toScreen(float(e.button.x), float(e.button.y))));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        handleFinger(e.tfinger);
        break;
      case SDL_KEYDOWN:
        // Holding a key down makes SDL repeat the event; only the first one counts as a press.
        if (e.key.repeat == 0 && isBackKey(e.key.keysym.sym))
          Director::instance().events().dispatchKey(Key::Back, true);
        if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        break;
      case SDL_KEYUP:
        if (isBackKey(e.key.keysym.sym)) Director::instance().events().dispatchKey(Key::Back, false);
        break;
      default:
        break;
    }
  }

  // In the background the loop goes on calling frame() but skips drawing. Maximizing a window that
  // was already visible also ends in enterForeground(), so that call can come without an
  // enterBackground() before it.
  void handleWindow(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        runtime_->enterBackground();
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED:
        runtime_->enterForeground();
        break;
      default:
        break;
    }
  }

  // Touch fingers get ids from 1 up (0 is the mouse), the lowest free one, for as long as they are down.
  void handleFinger(const SDL_TouchFingerEvent& f) {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(graphics_->window()), &w, &h);
    // SDL gives finger positions as fractions of the window: 0.25 across an 800 wide window is
    // 200.
    Vec2 p = windowToScreen({f.x * float(w), f.y * float(h)}, {float(w), float(h)}, screen_);
    auto& touches = runtime_->touches();
    if (f.type == SDL_FINGERDOWN) {
      if (!isOnScreen(p, screen_) || fingers_.count(f.fingerId)) return;
      // With ids 1 and 3 in use the new finger gets 2.
      int id = 1;
      while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& entry) { return entry.second == id; })) ++id;
      fingers_[f.fingerId] = id;
      touches.down(id, p);
      return;
    }
    auto found = fingers_.find(f.fingerId);
    // A finger that went down outside the screen was never entered, so its moves and its lift are
    // ignored too.
    if (found == fingers_.end()) return;
    if (f.type == SDL_FINGERMOTION) {
      touches.move(found->second, clamped(p));
    } else {
      touches.up(found->second, clamped(p));
      fingers_.erase(found);
    }
  }

  Vec2 toScreen(float x, float y) const {
    // Mouse events use window units, which can differ from the pixels draw() works with on a
    // high-density display.
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(graphics_->window()), &w, &h);
    return windowToScreen({x, y}, {float(w), float(h)}, screen_);
  }

  Vec2 clamped(Vec2 p) const { return {std::clamp(p.x, 0.f, screen_.width), std::clamp(p.y, 0.f, screen_.height)}; }

  static bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

  void toggleFullscreen() {
    auto* window = static_cast<SDL_Window*>(graphics_->window());
    // The desktop fullscreen flag includes the plain fullscreen bit, so either kind counts as full
    // here.
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  LaunchOptions options_;
  Size screen_;
  DesktopHost host_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<GraphicsContext> graphics_;
  std::unique_ptr<ScreenBuffer> buffer_;
  // SDL's finger ids mapped to the small touch ids given to the game; an entry lasts from press to
  // lift.
  std::map<SDL_FingerID, int> fingers_;
  bool quit_ = false;
  int frames_ = 0;
};

}  // namespace

int runDesktop(const LaunchOptions& options) {
  Desktop desktop(options);
  return desktop.run();
}

}  // namespace platform
