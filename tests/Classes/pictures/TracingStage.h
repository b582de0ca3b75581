#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "pictures/NumberTracing.h"
#include "render/GraphicsContext.h"
#include "render/Image.h"
#include "support/SceneStage.h"
#include "support/TestFiles.h"

// The picture game on a stage of its own: a real offscreen GL context (the cover and the paint texture are drawn
// into), plain pictures under the game's names, a dash layout and a paint layout with its line art written by the
// test. Every touch is followed by a frame. The sprite scale is 1, so a layout point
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

struct TracingStage : SceneStage {
  std::unique_ptr<engine::GraphicsContext> gfx;

  TracingStage() : SceneStage("pictures-play") { frameAfterTouch = true; }

  void SetUp() override {
    SceneStage::SetUp();
    writeArt();
    engine::KeyValueStore::instance().setString("GMLanguage", "En");
    GameManager::getInstance();
    gfx = engine::GraphicsContext::create(750, 1334);
    ASSERT_TRUE(gfx) << "no offscreen OpenGL ES 3.0 context";
    Lib::scale_of_sprite = 1;
    Lib::window_object = {750, 1334};
    Lib::margin_top = 0;
    Lib::enable_sound = true;
  }

  void TearDown() override {
    SceneStage::TearDown();
    gfx.reset();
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
    show(NumberTracing::createScene());
    return layer<NumberTracing>();
  }

  // Connects every dot of the path, in one touch.
  void connectAll(int dots) {
    down(dashDotOnScreen(0));
    for (int j = 1; j < dots; ++j) dragTo(dashDotOnScreen(j), 20);
    up(finger.location);
  }
};

}  // namespace tracing
