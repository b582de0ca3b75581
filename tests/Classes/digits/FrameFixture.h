#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "audio/AudioPlayer.h"
#include "common/Lib.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"
#include "support/TestFiles.h"

// The digit frame on a stage of its own: plain pictures of known sizes under the frame's names, a digit layout
// written by the test, a virtual clock, and records of the sounds and missing files.
namespace frametest {

namespace fs = std::filesystem;

using testfiles::writePicture;
using testfiles::writeSound;
using testfiles::writeText;

// A stroke as a straight line of evenly spaced dots, with five frames per dot along it.
struct Line {
  engine::Vec2 from, to;
  int dots;
};

// A layout of straight strokes in a 600 x 800 box; `drop` names a child to leave out.
inline std::string layoutOf(const std::vector<Line>& strokes, const std::string& drop = "", int strokeTag = -1) {
  std::string children;
  auto add = [&](const std::string& name, const std::string& body) {
    if (name == drop) return;
    children += (children.empty() ? "" : ",\n") + ("{\"name\": \"" + name + "\", " + body + "}");
  };
  add("NUMBER", "\"tag\": " + std::to_string(strokeTag >= 0 ? strokeTag : int(strokes.size())));
  for (size_t k = 0; k < strokes.size(); ++k) {
    const Line& line = strokes[k];
    std::string prefix = std::to_string(k + 1);
    add("STEP_" + prefix, "\"tag\": " + std::to_string(line.dots));
    for (int i = 0; i < line.dots; ++i) {
      engine::Vec2 p = line.from + (line.to - line.from) * (float(i) / float(line.dots - 1));
      add("DOT_" + prefix + "_" + std::to_string(i),
          "\"type\": \"Sprite\", \"image\": \"images/dot_page.png\", \"size\": [40, 40], \"position\": [" +
              std::to_string(p.x) + ", " + std::to_string(p.y) + "]");
    }
    for (int j = 0; j < 5 * line.dots; ++j) {
      engine::Vec2 p = line.from + (line.to - line.from) * (float(j + 1) / float(5 * line.dots));
      add("frame_" + prefix + "_" + std::to_string(j),
          "\"position\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]");
    }
  }
  return "{\"type\": \"Node\", \"size\": [600, 800], \"children\": [\n" + children + "]}";
}

// Two strokes like a 7: along the top, then down.
inline std::vector<Line> sevenStrokes() { return {{{100, 700}, {500, 700}, 7}, {{500, 700}, {300, 100}, 10}}; }

struct FrameFixture : testing::Test {
  fs::path root = fs::temp_directory_path() / ("digits-frame-" + std::to_string(::getpid()));
  fs::path res = root / "res", data = root / "data";
  std::vector<std::string> sounds, missing;
  static constexpr float kScale = 1.2f;

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(data);
    writeArt();
    engine::Clock::instance().useVirtual(1768478400, 1);
    engine::Files::instance().setSearchPaths({res.string() + "/"});
    engine::Files::instance().setWritablePath(data.string() + "/");
    engine::KeyValueStore::instance().open(data.string());
    GameManager::getInstance();
    auto& director = engine::Director::instance();
    director.setVisibleSize({750, 1334});
    director.setSafeArea({{0, 0}, {750, 1334}});
    Lib::scale_of_sprite = kScale;
    Lib::window_object = {750, 1334};
    Lib::margin_top = 0;
    Lib::enable_sound = true;
    Lib::index_number_spine = 7;
    Lib::effect_number_first = "rain";
    Lib::effect_number_second = "egg";
    engine::AudioPlayer::instance().setPlayObserver([this](const std::string& path, bool) { sounds.push_back(path); });
    engine::log::setMissingObserver([this](const std::string& what) { missing.push_back(what); });
    writeLayout(7, layoutOf(sevenStrokes()));
  }

  void TearDown() override {
    engine::Director::instance().reset();
    engine::AudioPlayer::instance().setPlayObserver({});
    engine::AudioPlayer::instance().stopAll();
    engine::log::setMissingObserver({});
    engine::TextureCache::instance().removeAll();
    engine::KeyValueStore::instance().close();
    fs::remove_all(root);
  }

  void writeArt() {
    struct Picture {
      const char* name;
      int w, h;
    };
    const Picture pictures[] = {
        {"images/cham.png", 4, 4},
        {"images/number_spine/bg/rain.jpg", 100, 200},
        {"images/number_spine/bg/egg.jpg", 100, 200},
        {"images/bg_draw_number.jpg", 100, 200},
        {"images/board.png", 600, 700},
        {"images/number_spine/back_bt.png", 80, 60},
        {"images/number_spine/button_star/button_star.png", 100, 100},
        {"images/number_spine/button_star/star.png", 50, 50},
        {"images/number_spine/button_disable.png", 90, 80},
        {"images/number_spine/1_roman.png", 30, 40},
        {"images/number_spine/2_roman.png", 30, 40},
        {"images/number_spine/3_roman.png", 30, 40},
        {"images/number_spine/1_small.png", 20, 20},
        {"images/number_spine/2_small.png", 20, 20},
        {"images/number_spine/3_small.png", 20, 20},
        {"images/number_spine/button_1/button_normal.png", 70, 70},
        {"images/number_spine/button_1/button_change.png", 70, 70},
        {"images/number_spine/button_1/circle.png", 30, 30},
        {"images/number_spine/button_2/button_normal.png", 70, 70},
        {"images/number_spine/button_2/button_change.png", 70, 70},
        {"images/number_spine/button_2/triangle.png", 30, 30},
        {"images/number_spine/button_3/button_normal.png", 70, 70},
        {"images/number_spine/button_3/button_change.png", 70, 70},
        {"images/number_spine/button_3/square.png", 30, 30},
        {"images/guide.png", 100, 120},
        {"images/dot_w.png", 120, 120},
        {"images/dot_page.png", 40, 40},
        {"particles/particle_done_one.png", 8, 8},
    };
    for (const auto& p : pictures) writePicture(res / p.name, p.w, p.h);
    writeText(res / "particles/particle_done_one.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
              "<integer>10</integer><key>duration</key><real>0.5</real><key>life</key><real>1</real></dict></plist>");
    for (const char* sound : {"button_sound", "start_game", "done_step", "draw_3", "egg_move"})
      writeSound(res / (std::string("sounds/number_spine/") + sound + ".mp3"));
  }

  // Where a point of the layout box lands on the screen in plays 1 and 2 (yOffset 150) or 3 (100).
  static engine::Vec2 onScreen(engine::Vec2 p, float yOffset = 150) {
    return {375 + (p.x - 300) * kScale, 667 + yOffset * kScale + (p.y - 400) * kScale};
  }

  void writeLayout(int digit, const std::string& text) {
    writeText(res / ("images/csb_number/" + std::to_string(digit) + "_draw.csb"), text);
  }

  void show(engine::Ptr<engine::Scene> scene) {
    ASSERT_TRUE(scene);
    engine::Director::instance().runWithScene(scene);
    frame();
  }
  template <class T>
  static T* layer() {
    auto* scene = engine::Director::instance().runningScene();
    for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
      if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
  }

  void frame() {
    engine::Clock::instance().advance(1.0 / 60);
    engine::Director::instance().step(1.0f / 60);
    engine::AudioPlayer::instance().update();
  }
  void wait(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) frame();
  }

  // One finger, as the platform reports it: the previous location is where the last event of the touch was.
  engine::Vec2 last{0, 0};
  void touch(engine::TouchPhase phase, engine::Vec2 at) {
    engine::Touch t;
    t.id = 0;
    t.location = at;
    t.previousLocation = phase == engine::TouchPhase::Began ? at : last;
    t.startLocation = at;
    last = at;
    engine::Director::instance().events().dispatchTouch(phase, t);
    frame();
  }
  void down(engine::Vec2 at) { touch(engine::TouchPhase::Began, at); }
  void moveTo(engine::Vec2 at) { touch(engine::TouchPhase::Moved, at); }
  void up(engine::Vec2 at) { touch(engine::TouchPhase::Ended, at); }
  void tap(engine::Vec2 at) {
    down(at);
    up(at);
  }
  static engine::Vec2 centre(const engine::Node* node) {
    engine::Rect box = node->worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  void tap(const engine::Node* node) { tap(centre(node)); }
  // Drags in steps of at most `step` points.
  void dragTo(engine::Vec2 to, float step) {
    while (glm::distance(last, to) > 1e-3f) {
      engine::Vec2 d = to - last;
      float l = glm::length(d);
      moveTo(l <= step ? to : last + d * (step / l));
    }
  }
  static std::vector<engine::Node*> made(engine::Node* top, const std::string& source) {
    std::vector<engine::Node*> all, found;
    top->collectInDrawOrder(all);
    for (auto* node : all)
      if (node->source() == source) found.push_back(node);
    return found;
  }
  size_t played(const std::string& sound) const { return size_t(std::count(sounds.begin(), sounds.end(), sound)); }
  static bool stored(const std::string& name) { return engine::KeyValueStore::instance().getBool(name, false); }
};

}  // namespace frametest
