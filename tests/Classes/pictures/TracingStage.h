#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "audio/AudioPlayer.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "pictures/NumberTracing.h"
#include "render/GraphicsContext.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"
#include "support/TestFiles.h"

// The picture game on a stage of its own: a real offscreen GL context (the cover and the paint texture are drawn
// into), plain pictures under the game's names, a dash layout and a paint layout with its line art written by the
// test, a virtual clock, and records of the sounds and missing files. The sprite scale is 1, so a layout point
// (x, y) of a layout of size (w, h) lands at (375 - w/2 + x, 667 - h/2 + y).
namespace tracing {

namespace fs = std::filesystem;

// Opaque grey unless told otherwise: the fill reads alpha.
inline void writePicture(const fs::path& file, int w, int h, engine::Color4B c = {200, 200, 200, 255}) {
  testfiles::writePicture(file, w, h, c);
}
using testfiles::writeSound;
using testfiles::writeText;

// A picture without alpha channel (a 24-bit bitmap; the decoder goes by the content, not the name).
inline void writeRgbBitmap(const fs::path& file, const engine::Image& image) {
  int w = image.width(), h = image.height(), stride = (w * 3 + 3) / 4 * 4;
  std::string out = "BM";
  auto put = [&out](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
  };
  put(54 + stride * h, 4), put(0, 4), put(54, 4);
  put(40, 4), put(uint32_t(w), 4), put(uint32_t(h), 4), put(1, 2), put(24, 2), put(0, 4), put(uint32_t(stride * h), 4);
  put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  for (int r = h - 1; r >= 0; --r) {
    for (int x = 0; x < w; ++x) {
      engine::Color4B c = image.pixel(x, r);
      out += char(c.b), out += char(c.g), out += char(c.r);
    }
    out.append(size_t(stride - w * 3), '\0');
  }
  writeText(file, out);
}

inline std::string sprite(const std::string& name, int tag, engine::Vec2 p, const std::string& extra = "") {
  return "{\"type\": \"Sprite\", \"name\": \"" + name + "\", \"tag\": " + std::to_string(tag) +
         ", \"image\": \"images/dot_page.png\", \"size\": [40, 40], \"position\": [" + std::to_string(p.x) + ", " +
         std::to_string(p.y) + "]" + extra + "}";
}

// A dash layout of 600 x 600: `dots` path dots 60 apart along y = 300 from x = 60, and numbered points on the
// dots `pointDots` (the first must be 0 and the last dots - 1 for a valid layout).
inline std::string dashLayout(int dots, const std::vector<int>& pointDots) {
  std::string children = sprite("ITEM", int(pointDots.size()), {300, 500});
  for (size_t i = 0; i < pointDots.size(); ++i)
    children += ",\n" + sprite("POINT_" + std::to_string(i), pointDots[i], {60.f + 60.f * pointDots[i], 300});
  for (int j = 0; j < dots; ++j) children += ",\n" + sprite("DOT_" + std::to_string(j), j, {60.f + 60.f * j, 300});
  return "{\"type\": \"Node\", \"size\": [600, 600], \"children\": [\n" + children + "]}";
}
inline engine::Vec2 dashDotOnScreen(int j) { return {75 + 60.f + 60.f * j, 367 + 300}; }

// Paint layout of 200 x 100 over line art with a vertical line at x = 100 and, right of it, a horizontal line at
// height 50: three regions. Number 1 (red) has one seed on the left; number 2 (blue) one seed in each right region.
inline constexpr int kPaintW = 200, kPaintH = 100;
struct Seed {
  engine::Vec2 at;
  engine::Color3B colour{255, 255, 255};
};
struct PaintNumber {
  engine::Vec2 badge;
  engine::Color3B colour;
  std::vector<Seed> seeds;
};
inline std::string colourOf(engine::Color3B c) {
  return ", \"color\": [" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + "]";
}
inline std::string paintLayout(const std::vector<PaintNumber>& numbers) {
  std::string children = sprite("ITEM", int(numbers.size()), {0, 0});
  for (size_t i = 0; i < numbers.size(); ++i) {
    std::string name = "DOT_" + std::to_string(i + 1);
    const PaintNumber& n = numbers[i];
    children += ",\n" + sprite(name, int(n.seeds.size()), n.badge, colourOf(n.colour));
    for (size_t j = 0; j < n.seeds.size(); ++j)
      children += ",\n" + sprite(name + "_FILL_" + std::to_string(j), 0, n.seeds[j].at, colourOf(n.seeds[j].colour));
  }
  return "{\"type\": \"Node\", \"size\": [" + std::to_string(kPaintW) + ", " + std::to_string(kPaintH) +
         "], \"children\": [\n" + children + "]}";
}
inline std::string paintLayout() {
  return paintLayout({{{50, 50}, {255, 0, 0}, {{{30.7f, 20}}}}, {{150, 80}, {0, 0, 255}, {{{150, 80}}, {{150, 20}}}}});
}
inline engine::Vec2 paintOnScreen(engine::Vec2 p) { return {375 - kPaintW / 2.f + p.x, 667 - kPaintH / 2.f + p.y}; }

// Whether the art pixel (column x, row r from the top) is on a line.
inline bool onPaintLine(int x, int r) { return x == 100 || x == 99 || (x > 100 && (r == 50 || r == 49)); }
inline engine::Ptr<engine::Image> paintLineArt(int bytesPerPixel = 4) {
  engine::Bytes px;
  for (int r = 0; r < kPaintH; ++r)
    for (int x = 0; x < kPaintW; ++x) {
      px.insert(px.end(), {0, 0, 0});
      if (bytesPerPixel == 4) px.push_back(onPaintLine(x, r) ? 255 : 0);
    }
  return engine::Image::fromPixels(kPaintW, kPaintH, bytesPerPixel, px);
}

struct TracingStage : testing::Test {
  fs::path root = fs::temp_directory_path() / ("pictures-play-" + std::to_string(::getpid()));
  fs::path res = root / "res", data = root / "data";
  std::vector<std::string> sounds, missing;
  std::unique_ptr<engine::GraphicsContext> gfx;
  engine::Vec2 last{0, 0};

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(data);
    writeArt();
    engine::Clock::instance().useVirtual(1768478400, 1);
    engine::Files::instance().setSearchPaths({res.string() + "/"});
    engine::Files::instance().setWritablePath(data.string() + "/");
    engine::KeyValueStore::instance().open(data.string());
    engine::KeyValueStore::instance().setString("GMLanguage", "En");
    GameManager::getInstance();
    auto& director = engine::Director::instance();
    director.setVisibleSize({750, 1334});
    director.setSafeArea({{0, 0}, {750, 1334}});
    gfx = engine::GraphicsContext::create(750, 1334);
    ASSERT_TRUE(gfx) << "no offscreen OpenGL ES 3.0 context";
    Lib::scale_of_sprite = 1;
    Lib::window_object = {750, 1334};
    Lib::margin_top = 0;
    Lib::enable_sound = true;
    engine::AudioPlayer::instance().setPlayObserver([this](const std::string& path, bool) { sounds.push_back(path); });
    engine::log::setMissingObserver([this](const std::string& what) { missing.push_back(what); });
  }

  void TearDown() override {
    engine::Director::instance().reset();
    engine::AudioPlayer::instance().setPlayObserver({});
    engine::AudioPlayer::instance().stopAll();
    engine::log::setMissingObserver({});
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAll();
    gfx.reset();
    engine::KeyValueStore::instance().close();
    fs::remove_all(root);
  }

  void writeArt() {
    writePicture(res / "images/white_bg.png", 10, 10, {255, 255, 255, 255});
    writePicture(res / "images/guide.png", 60, 80);
    writePicture(res / "images/number/number_bt.png", 60, 60);
    writePicture(res / "images/number/red_bt.png", 60, 60);
    writePicture(res / "images/number/1_red.png", 20, 30);
    for (int d = 0; d <= 9; ++d) writePicture(res / ("images/number/" + std::to_string(d) + ".png"), 20, 30);
    writePicture(res / "images/done_next_stage.png", 80, 60);
    writePicture(res / "images/dot_page.png", 40, 40);
    writePicture(res / "images/my_dot.png", 40, 40, {0, 0, 0, 255});
    writePicture(res / "particles/particle_default.png", 8, 8);
    writeText(res / "particles/particle_default.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
              "<integer>10</integer><key>duration</key><real>0.5</real><key>life</key><real>1</real></dict></plist>");
    for (const char* s : {"sounds/wrong_connect.mp3", "sounds/click_number_paint.mp3"}) writeSound(res / s);
    for (int n = 1; n <= 9; ++n) writeSound(res / ("number/En/" + std::to_string(n) + ".mp3"));
  }

  // The art of one picture: its full-colour picture, dash and paint layouts, and line art.
  void writePictureFiles(const std::string& item, const std::string& dash, int lineArtBytesPerPixel = 4,
                         const std::string& paint = paintLayout()) {
    writePicture(res / ("images/background_item/" + item + ".png"), 10, 10);
    writeText(res / ("images/csb_dash/" + item + "_DASH.csb"), dash);
    writeText(res / ("images/csb_paint/" + item + "_PAINT.csb"), paint);
    fs::path art = res / ("images/image_line/" + item + "_LINE.png");
    fs::create_directories(art.parent_path());
    if (lineArtBytesPerPixel == 4)
      paintLineArt()->savePng(art.string());
    else
      writeRgbBitmap(art, *paintLineArt(3));
  }

  NumberTracing* start(int index) {
    Lib::index_item = index;
    auto scene = NumberTracing::createScene();
    engine::Director::instance().runWithScene(scene);
    frame();
    for (auto& child : scene->children())
      if (auto* game = dynamic_cast<NumberTracing*>(child.get())) return game;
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
  void touch(engine::TouchPhase phase, engine::Vec2 at, int finger = 0) {
    engine::Touch t;
    t.id = finger;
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
  // Drags in steps of at most `step` points.
  void dragTo(engine::Vec2 to, float step) {
    while (glm::distance(last, to) > 1e-3f) {
      engine::Vec2 d = to - last;
      float l = glm::length(d);
      moveTo(l <= step ? to : last + d * (step / l));
    }
  }
  // Connects every dot of the path, in one touch.
  void connectAll(int dots) {
    down(dashDotOnScreen(0));
    for (int j = 1; j < dots; ++j) dragTo(dashDotOnScreen(j), 20);
    up(last);
  }
  size_t played(const std::string& sound) const { return size_t(std::count(sounds.begin(), sounds.end(), sound)); }
};

}  // namespace tracing
