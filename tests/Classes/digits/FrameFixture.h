/*
 * Builds the stage that the frame tests run on: small generated pictures, sounds and a particle
 * file, plus a layout composed as JSON text from straight strokes. SetUp writes all of it for
 * digit 7 and sets the shared Lib values before a test shows a play. A test may then overwrite the
 * layout to leave out a child or misstate the stroke count. The same stroke coordinates go through
 * onScreen to give the screen positions that the tests expect, so layout and mapping must change
 * together.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/Lib.h"
#include "render/Image.h"
#include "support/SceneStage.h"
#include "support/TestFiles.h"

// The digit frame on a stage of its own: plain pictures of known sizes under the frame's names and a digit layout
// written by the test. Every touch is followed by a frame.
namespace frametest {

namespace fs = std::filesystem;

using testfiles::writePicture;
using testfiles::writeSound;
using testfiles::writeText;

// A stroke as a straight line of evenly spaced dots, with five frames per dot along it.
struct Line {
  engine::Vec2 from, to;
  // At least 2, because the dot positions divide by dots - 1.
  int dots;
};

// A layout of straight strokes in a 600 x 800 box; `drop` names a child to leave out.
inline std::string layoutOf(const std::vector<Line>& strokes, const std::string& drop = "", int strokeTag = -1) {
  // With the default strokeTag of -1, NUMBER carries the real stroke count; passing 4 for two
  // strokes makes a layout that contradicts itself.
  std::string children;
  auto add = [&](const std::string& name, const std::string& body) {
    // Names are compared whole, so "DOT_2_9" drops just that dot, and the default "" drops
    // nothing.
    if (name == drop) return;
    // The comma depends on what is already written, not on an index, so dropping the first child
    // still leaves valid JSON.
    children += (children.empty() ? "" : ",\n") + ("{\"name\": \"" + name + "\", " + body + "}");
  };
  add("NUMBER", "\"tag\": " + std::to_string(strokeTag >= 0 ? strokeTag : int(strokes.size())));
  for (size_t k = 0; k < strokes.size(); ++k) {
    const Line& line = strokes[k];
    std::string prefix = std::to_string(k + 1);
    add("STEP_" + prefix, "\"tag\": " + std::to_string(line.dots));
    for (int i = 0; i < line.dots; ++i) {
      // Both ends get a dot: 7 dots from x 100 to 500 stand about 66.7 apart, the first on 100 and
      // the last on 500.
      engine::Vec2 p = line.from + (line.to - line.from) * (float(i) / float(line.dots - 1));
      add("DOT_" + prefix + "_" + std::to_string(i),
          "\"type\": \"Sprite\", \"image\": \"images/dot_page.png\", \"size\": [40, 40], \"position\": [" +
              std::to_string(p.x) + ", " + std::to_string(p.y) + "]");
    }
    for (int j = 0; j < 5 * line.dots; ++j) {
      // Frames start one step in and finish exactly on the stroke's end: with 7 dots there are 35,
      // the first at 1/35 of the way.
      engine::Vec2 p = line.from + (line.to - line.from) * (float(j + 1) / float(5 * line.dots));
      add("frame_" + prefix + "_" + std::to_string(j),
          "\"position\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]");
    }
  }
  return "{\"type\": \"Node\", \"size\": [600, 800], \"children\": [\n" + children + "]}";
}

// Two strokes like a 7: along the top, then down.
inline std::vector<Line> sevenStrokes() { return {{{100, 700}, {500, 700}, 7}, {{500, 700}, {300, 100}, 10}}; }

struct FrameFixture : SceneStage {
  // Used for Lib::scale_of_sprite and for the expected positions alike, so both sides of a
  // comparison scale together.
  static constexpr float kScale = 1.2f;

  FrameFixture() : SceneStage("digits-frame") { frameAfterTouch = true; }

  void SetUp() override {
    SceneStage::SetUp();
    writeArt();
    GameManager::getInstance();
    // The Lib values are static and outlive a test, so each SetUp assigns them again.
    Lib::scale_of_sprite = kScale;
    Lib::window_object = {750, 1334};
    Lib::margin_top = 0;
    Lib::enable_sound = true;
    Lib::index_number_spine = 7;
    Lib::effect_number_first = "rain";
    Lib::effect_number_second = "egg";
    writeLayout(7, layoutOf(sevenStrokes()));
  }

  void writeArt() {
    struct Picture {
      const char* name;
      int w, h;
    };
    // Some sizes enter the expectations: a locked mode button is expected at y = (80 / 2 + 5) *
    // 1.2 = 54, where 80 is the height of button_disable.png.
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
    // The box centre (300, 400) lands at the middle of the 750 x 1334 window, raised by the scaled
    // yOffset. For (100, 700) in play 1: x = 375 - 240 = 135, y = 667 + 180 + 360 = 1207.
    return {375 + (p.x - 300) * kScale, 667 + yOffset * kScale + (p.y - 400) * kScale};
  }

  // The text is written unchecked, so a test can also store a broken layout such as "{".
  void writeLayout(int digit, const std::string& text) {
    writeText(res / ("images/csb_number/" + std::to_string(digit) + "_draw.csb"), text);
  }
};

}  // namespace frametest
