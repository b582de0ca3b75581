// The stroke matching on synthetic strokes, independent of the art: a straight line, a circle like 0 and an
// S-curve, with the sizes the layouts use (dots 40 x 40, drag dot 120 x 120, dots 60 to 75 apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "digits/StrokeTracer.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr float kDot = 40, kDragDot = 120;
constexpr float kPi = std::numbers::pi_v<float>;

// A path by arc length: point(u) for u in [0, 1], sampled finely so that lengths and normals are exact enough.
struct Path {
  std::string name;
  std::vector<Vec2> samples;
  std::vector<float> arc;  // arc length at each sample

  static Path of(std::string name, const std::function<Vec2(float)>& f) {
    Path p{std::move(name), {}, {}};
    for (int i = 0; i <= 4000; ++i) {
      p.samples.push_back(f(i / 4000.f));
      p.arc.push_back(i ? p.arc.back() + glm::distance(p.samples[i - 1], p.samples[i]) : 0.f);
    }
    return p;
  }
  // Straight pieces through the points, finely sampled.
  static Path through(std::string name, const std::vector<Vec2>& points) {
    Path p{std::move(name), {}, {}};
    for (size_t i = 0; i + 1 < points.size(); ++i)
      for (int t = 0; t < 20; ++t) p.samples.push_back(points[i] + (points[i + 1] - points[i]) * (t / 20.f));
    p.samples.push_back(points.back());
    for (size_t i = 0; i < p.samples.size(); ++i)
      p.arc.push_back(i ? p.arc.back() + glm::distance(p.samples[i - 1], p.samples[i]) : 0.f);
    return p;
  }
  float length() const { return arc.back(); }
  // The point at arc length s, and the unit normal there (to the left of the direction of drawing).
  Vec2 at(float s, Vec2* normal = nullptr) const {
    s = std::clamp(s, 0.f, length());
    size_t i = std::max<size_t>(1, std::lower_bound(arc.begin(), arc.end(), s) - arc.begin());
    Vec2 dir = glm::normalize(samples[i] - samples[i - 1]);
    if (normal) *normal = {-dir.y, dir.x};
    float step = arc[i] - arc[i - 1];
    float t = step > 0 ? (s - arc[i - 1]) / step : 0;
    return samples[i - 1] + (samples[i] - samples[i - 1]) * std::clamp(t, 0.f, 1.f);
  }
  // Dots evenly spaced about `spacing` apart, first at the start and last at the end; five frames per dot.
  StrokeDots dots(float spacing) const {
    float l = length();
    int segments = std::max(1, int(std::lround(l / spacing)));
    int n = segments + 1;
    StrokeDots d;
    for (int i = 0; i < n; ++i) {
      d.dots.push_back(at(l * i / segments));
      d.dotSizes.push_back({kDot, kDot});
    }
    for (int j = 0; j < 5 * n; ++j) d.frames.push_back(at(l * (j + 1) / (5 * n)));
    return d;
  }
};

Path line() {
  return Path::of("line", [](float u) { return Vec2{200, 900 - 700 * u}; });
}
// Like a 0: from the top, counter-clockwise, all the way round; 400 wide, 700 tall.
Path circle() {
  return Path::of("circle", [](float u) {
    float a = kPi / 2 + 2 * kPi * u;
    return Vec2{375 + 200 * std::cos(a), 600 + 350 * std::sin(a)};
  });
}
// An S: the top bowl counter-clockwise from its right, then the bottom bowl clockwise.
Path sCurve() {
  return Path::of("S", [](float u) {
    if (u < 0.5f) {
      float a = 2 * kPi * u * 1.5f;  // 0 to 1.5 pi
      return Vec2{375 + 150 * std::cos(a), 750 + 150 * std::sin(a)};
    }
    float a = kPi / 2 - 2 * kPi * (u - 0.5f) * 1.5f;  // pi/2 down to -pi
    return Vec2{375 + 150 * std::cos(a), 450 + 150 * std::sin(a)};
  });
}

// Records what the matching tells the play.
struct Recorder : StrokeTracer::Hooks {
  int sounds = 0, done = 0, finished = 0, lost = 0, nextStroke = -1;
  int shown = 0, count = 1;
  std::vector<int> dotsFound;
  void playMoveSound() override { ++sounds; }
  void onDotFound(int, int dot) override { dotsFound.push_back(dot); }
  void setRunProgress(int, int framesShown, int frameCount) override {
    shown = framesShown;
    count = frameCount;
  }
  void onStrokeDone(int) override { ++done; }
  void onAllStrokesDone() override { ++finished; }
  void onNextStroke(int stroke) override { nextStroke = stroke; }
  void onPathLost(int) override { ++lost; }
  double progress() const { return double(shown) / count; }
};

StrokeTracer tracerFor(std::vector<StrokeDots> strokes) {
  StrokeTracer t;
  t.setStrokes(std::move(strokes));
  t.setDragDot(t.strokes()[0].dots[0], {kDragDot, kDragDot});
  t.isReady = true;
  return t;
}

// Moves the finger to `to` in steps of at most `step` points.
void dragTo(StrokeTracer& t, Recorder& r, Vec2 to, float step) {
  for (;;) {
    Vec2 d = to - t.dragDotPosition();
    float l = glm::length(d);
    if (l < 1e-3f) return;
    t.move(l <= step ? d : d * (step / l), r);
    if (!t.onPath) return;
  }
}

using Wander = std::function<float(float arc)>;  // the finger's distance beside the path, by arc length

struct WanderCase {
  const char* name;
  Wander offset;
};

const std::vector<WanderCase>& wanders() {
  static const std::vector<WanderCase> cases = {
      {"on the path", [](float) { return 0.f; }},
      {"25 left", [](float) { return 25.f; }},
      {"25 right", [](float) { return -25.f; }},
      {"waving 25", [](float s) { return 25 * std::sin(s / 40); }},
      {"zigzag 25", [](float s) { return std::fmod(s, 120.f) < 60 ? 25.f : -25.f; }},
  };
  return cases;
}

// Walks a finger along the path at up to `speed` points a move, `wander` beside it, and stops it on the end
// marker's centre. The result: whether the stroke stayed alive and completed, and how far the drawn tip fell behind.
struct Walk {
  bool lost = false, completed = false, wholeDrawn = false;
  double worstLag = 0;
};

Walk walk(const Path& path, const StrokeDots& stroke, float speed, const Wander& wander) {
  StrokeTracer t = tracerFor({stroke});
  Recorder r;
  Walk result;
  if (!t.canPress(t.dragDotPosition())) return result;
  t.press();
  float length = path.length();
  for (float s = 0; s < length && !t.isFinished;) {
    s = std::min(length, s + speed * 0.7f);
    Vec2 normal{0, 1};
    // The wander fades out over the last 60 points so that the finger can stop on the end.
    Vec2 point = path.at(s, &normal);  // sets the normal, so it is read only after
    Vec2 target = point + normal * wander(s) * std::min(1.f, (length - s) / 60);
    dragTo(t, r, target, speed);
    if (!t.onPath && !t.isFinished) {
      result.lost = true;
      return result;
    }
    if (!t.isFinished) result.worstLag = std::max(result.worstLag, std::abs(r.progress() * length - s));
  }
  dragTo(t, r, stroke.dots.back(), speed);
  result.completed = t.isFinished && r.done == 1 && r.finished == 1;
  result.wholeDrawn = r.shown == r.count;
  return result;
}

}  // namespace

// A finger wandering up to 25 points either side, at 3 to 30 points per move, that stops on the end marker's
// centre completes the stroke; all the way the stroke stays alive and the drawing keeps up with the finger.
TEST(PathMatch, WanderingFingerCompletesEveryStroke) {
  for (const Path& path : {line(), circle(), sCurve()}) {
    for (float spacing : {60.f, 68.f, 75.f}) {
      StrokeDots stroke = path.dots(spacing);
      float gap = path.length() / float(stroke.dots.size() - 1);
      for (float speed : {3.f, 7.f, 16.f, 30.f}) {
        for (const auto& wander : wanders()) {
          SCOPED_TRACE(path.name + " dots " + std::to_string(spacing) + " speed " + std::to_string(speed) + " " +
                       wander.name);
          Walk w = walk(path, stroke, speed, wander.offset);
          EXPECT_FALSE(w.lost);
          EXPECT_TRUE(w.completed);
          EXPECT_TRUE(w.wholeDrawn);
          // The drawn tip stays within about two dots of the finger.
          EXPECT_LT(w.worstLag, 2.5 * gap);
        }
      }
    }
  }
}

// The same on every stroke of the baked digit layouts, when they have been baked: the art keeps to the sizes.
TEST(PathMatch, WanderingFingerCompletesEveryBakedStroke) {
  const std::string folder = std::string(NUMBER_RESOURCES) + "images/csb_number/";
  if (!std::filesystem::exists(folder + "0_draw.csb")) GTEST_SKIP() << "the digit layouts are not baked";
  for (int n = 0; n < 10; ++n) {
    std::ifstream in(folder + std::to_string(n) + "_draw.csb");
    auto layout = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(layout.is_discarded()) << n;
    std::map<std::string, nlohmann::json> children;
    for (auto& child : layout["children"]) children[child.value("name", "")] = child;
    auto point = [&](const std::string& name) {
      auto& p = children.at(name)["position"];
      return Vec2{p[0].get<float>(), p[1].get<float>()};
    };
    int strokes = children.at("NUMBER")["tag"].get<int>();
    for (int k = 1; k <= strokes; ++k) {
      StrokeDots stroke;
      int dots = children.at("STEP_" + std::to_string(k))["tag"].get<int>();
      for (int i = 0; i < dots; ++i) {
        std::string name = "DOT_" + std::to_string(k) + "_" + std::to_string(i);
        auto& size = children.at(name)["size"];
        stroke.dots.push_back(point(name));
        stroke.dotSizes.push_back({size[0].get<float>(), size[1].get<float>()});
      }
      std::vector<Vec2> along{stroke.dots.front()};
      for (int j = 0; j < 5 * dots; ++j) {
        stroke.frames.push_back(point("frame_" + std::to_string(k) + "_" + std::to_string(j)));
        along.push_back(stroke.frames.back());
      }
      Path path = Path::through(std::to_string(n) + " stroke " + std::to_string(k), along);
      for (float speed : {3.f, 16.f, 30.f}) {
        for (const auto& wander : wanders()) {
          SCOPED_TRACE(path.name + " speed " + std::to_string(speed) + " " + wander.name);
          Walk w = walk(path, stroke, speed, wander.offset);
          EXPECT_FALSE(w.lost);
          EXPECT_TRUE(w.completed);
        }
      }
      // Halfway along, 150 points to either side wipes it.
      for (float side : {1.f, -1.f}) {
        StrokeTracer t = tracerFor({stroke});
        Recorder r;
        t.press();
        float s = path.length() / 2;
        for (float walked = 0; walked < s; walked += 10) dragTo(t, r, path.at(walked), 10);
        Vec2 normal{0, 1};
        Vec2 p = path.at(s, &normal);
        dragTo(t, r, p + normal * side * 150.f, 10);
        EXPECT_FALSE(t.onPath) << path.name << " side " << side;
        EXPECT_EQ(r.shown, 0) << path.name << " side " << side;
      }
    }
  }
}

// A drag that goes 150 points off the path, at any speed and from anywhere along it, wipes the stroke, and the
// rest of that drag is ignored.
TEST(PathMatch, DragFarOffThePathWipesTheStroke) {
  for (const Path& path : {line(), circle(), sCurve()}) {
    StrokeDots stroke = path.dots(68);
    for (float along : {0.2f, 0.5f, 0.85f}) {
      for (float side : {1.f, -1.f}) {
        for (float speed : {3.f, 30.f}) {
          SCOPED_TRACE(path.name + " at " + std::to_string(along) + " side " + std::to_string(side) + " speed " +
                       std::to_string(speed));
          StrokeTracer t = tracerFor({stroke});
          Recorder r;
          t.press();
          float s = path.length() * along;
          for (float walked = 0; walked < s; walked += speed) dragTo(t, r, path.at(walked), speed);
          ASSERT_TRUE(t.onPath);
          ASSERT_GT(r.shown, 0);
          Vec2 normal{0, 1};
          Vec2 p = path.at(s, &normal);
          dragTo(t, r, p + normal * side * 150.f, speed);
          EXPECT_FALSE(t.onPath);
          EXPECT_EQ(r.shown, 0);
          EXPECT_EQ(r.lost, 1);
          // Coming back to the path does not revive the drag.
          t.move(p - t.dragDotPosition(), r);
          dragTo(t, r, stroke.dots.back(), speed);
          EXPECT_EQ(r.shown, 0);
          EXPECT_FALSE(t.isFinished);
        }
      }
    }
  }
}

// Cutting across a curve does not complete the stroke, whether the cut leaves the dots (and wipes the stroke) or
// runs over dots far ahead in the stroke.
TEST(PathMatch, ShortCutAcrossACurveDoesNotComplete) {
  struct Cut {
    Path path;
    std::vector<float> waypoints;  // fractions of the length, visited in straight lines after the press
  };
  const std::vector<Cut> cuts = {
      {circle(), {0.25f, 0.75f, 1.0f}},  // across the middle of the 0 from side to side
      {circle(), {0.05f, 0.95f, 1.0f}},  // across the small gap at the top, from just after the start
      {circle(), {0.01f, 1.0f}},         // the end lies at the start: a little way and back
      {sCurve(), {1.0f}},                // straight from the top of the S to its end
      {sCurve(), {0.2f, 0.55f, 1.0f}},   // across the top bowl, then on
      {line(), {}},                      // a jump: see below
  };
  for (const auto& cut : cuts) {
    for (float speed : {3.f, 30.f}) {
      SCOPED_TRACE(cut.path.name + " speed " + std::to_string(speed));
      StrokeDots stroke = cut.path.dots(68);
      StrokeTracer t = tracerFor({stroke});
      Recorder r;
      t.press();
      if (cut.waypoints.empty()) {
        // A finger that leaps ahead in one move is not followed.
        t.move(stroke.dots.back() - t.dragDotPosition(), r);
      }
      for (float w : cut.waypoints) dragTo(t, r, cut.path.at(cut.path.length() * w), speed);
      dragTo(t, r, stroke.dots.back(), speed);
      EXPECT_FALSE(t.isFinished);
      EXPECT_EQ(r.done, 0);
      EXPECT_LT(r.progress(), 0.5);
    }
  }
}

namespace {

// Dots along a horizontal line, `gap` apart, starting at x = 100.
StrokeDots row(int n, float gap, float y = 500) {
  StrokeDots d;
  for (int i = 0; i < n; ++i) {
    d.dots.push_back({100 + gap * i, y});
    d.dotSizes.push_back({kDot, kDot});
  }
  for (int j = 0; j < 5 * n; ++j) d.frames.push_back({100 + gap * (j + 1) / 5.f - gap, y});
  return d;
}

}  // namespace

// The dot under the drag dot, the reference that follows it one move late, and the move sound.
TEST(PathMatch, DotFoundWithinReachOfTheReference) {
  struct Case {
    const char* name;
    float gap;
    std::vector<float> moves;  // along x, one move each
    std::vector<int> dots;     // currentDot after each move
    std::vector<int> refs;     // referenceDot after each move
    int sounds;
  };
  const std::vector<Case> cases = {
      // Overlapping dots 0 and 1 (and 2): the lower index wins.
      {"overlap", 20, {5, 5}, {0, 0}, {0, 0}, 0},
      {"stay on one dot", 68, {5, -5, 10}, {0, 0, 0}, {0, 0, 0}, 0},
      // Reaching dot 1 on the second move; the sound and the reference follow on the third.
      {"slow onto the next dot", 68, {30, 20, 5, 5}, {0, 1, 1, 1}, {0, 0, 1, 1}, 1},
      // Two changes of dot on two moves in a row give one sound.
      {"two changes in a row", 68, {68, 68, 5}, {1, 2, 2}, {0, 2, 2}, 1},
      // Three dots ahead in one move: out of reach, the current dot falls back to the reference.
      {"skip three", 68, {204}, {0}, {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeTracer t = tracerFor({row(8, c.gap)});
    Recorder r;
    t.press();
    for (size_t i = 0; i < c.moves.size(); ++i) {
      t.move({c.moves[i], 0}, r);
      EXPECT_EQ(t.currentDot, c.dots[i]) << "move " << i;
      EXPECT_EQ(t.referenceDot, c.refs[i]) << "move " << i;
    }
    EXPECT_EQ(r.sounds, c.sounds);
  }
}

// A quick drag that skips dots is not followed, and once the drag dot's box leaves every reachable dot the
// stroke is wiped.
TEST(PathMatch, QuickSkipLosesThePath) {
  StrokeTracer t = tracerFor({row(10, 68)});
  Recorder r;
  t.press();
  t.move({68 * 4, 0}, r);  // four dots on: the box meets dots 3 to 5 only, none within reach of dot 0
  EXPECT_EQ(t.currentDot, 0);
  EXPECT_FALSE(t.onPath);
  EXPECT_EQ(r.lost, 1);
  EXPECT_EQ(r.shown, 0);
}

// Standing on the last dot with the centre outside its box shows the whole stroke but does not complete it.
TEST(PathMatch, LastDotNeedsTheCentre) {
  StrokeTracer t = tracerFor({row(4, 68)});
  Recorder r;
  t.press();
  t.move({0, 24}, r);  // 24 points beside the row: the centre never enters a 40-point dot
  for (int i = 0; i < 3 * 68; i += 6) t.move({6, 0}, r);
  ASSERT_TRUE(t.onPath);
  EXPECT_EQ(t.currentDot, 3);
  EXPECT_EQ(r.shown, r.count);
  EXPECT_FALSE(t.isFinished);
  t.move({0, -6}, r);  // 18 points beside: inside the last dot
  EXPECT_TRUE(t.isFinished);
}

// Strokes one after the other: the next stroke starts from nothing; a drag that does not meet its first dots
// dies, a press on its start draws it, and the last completion finishes the digit.
TEST(PathMatch, StrokesInTurn) {
  StrokeDots first = row(4, 68, 500), second = row(4, 68, 300);
  StrokeTracer t = tracerFor({first, second});
  Recorder r;
  t.press();
  dragTo(t, r, first.dots.back(), 10);
  EXPECT_TRUE(t.strokeDone[0]);
  EXPECT_EQ(r.nextStroke, 1);
  EXPECT_EQ(t.strokesCompleted, 1);
  EXPECT_EQ(t.currentStroke(), 1);
  EXPECT_EQ(t.referenceDot, 0);
  EXPECT_EQ(t.currentDot, 0);
  // The end of stroke 1 is 200 points above stroke 2's first dots: the same drag goes dead.
  EXPECT_FALSE(t.onPath);
  EXPECT_FALSE(t.isFinished);
  EXPECT_FALSE(t.canPress(second.dots[0]));  // not ready until released

  t.release();
  t.makeReady();
  EXPECT_EQ(t.dragDotPosition(), second.dots[0]);
  ASSERT_TRUE(t.canPress(second.dots[0]));
  EXPECT_FALSE(t.canPress(second.dots[0] + Vec2{70, 0}));  // outside the drag dot
  t.press();
  dragTo(t, r, second.dots.back(), 10);
  EXPECT_TRUE(t.isFinished);
  EXPECT_EQ(r.finished, 1);
  EXPECT_EQ(t.currentStroke(), -1);
  EXPECT_FALSE(t.canPress(t.dragDotPosition()));
  EXPECT_FALSE(t.onPath);
}

// The nearest of the current dot's five frames, the later one on a tie.
TEST(PathMatch, FrameNearestAmongTheCurrentDots) {
  StrokeTracer t = tracerFor({row(3, 50)});
  // Frames of dot 0 lie at x = 60, 70, 80, 90, 100 (the last on the dot itself).
  struct Case {
    float x;
    int frame;
  };
  for (auto c : std::vector<Case>{{100, 4}, {61, 0}, {75, 2}, {84, 2}, {86, 3}, {300, 4}, {0, 0}}) {
    t.setDragDot({c.x, 500}, {kDragDot, kDragDot});
    EXPECT_EQ(t.getIndexFrame(), c.frame) << "x " << c.x;
  }
  t.currentDot = 2;  // frames 10 to 14 at x = 160 to 200
  t.setDragDot({163, 500}, {kDragDot, kDragDot});
  EXPECT_EQ(t.getIndexFrame(), 10);
}

// Malformed input is refused rather than read out of bounds: more than three strokes, or a stroke with no dots.
TEST(PathMatch, StrokeListIsBounded) {
  StrokeTracer t;
  t.setStrokes({row(3, 60), row(3, 60), row(3, 60), row(3, 60)});
  EXPECT_EQ(t.strokeCount(), 3);
  t.setStrokes({row(3, 60), StrokeDots{}, row(3, 60)});
  EXPECT_EQ(t.strokeCount(), 1);
  t.setStrokes({});
  Recorder r;
  t.isReady = true;
  EXPECT_FALSE(t.canPress({0, 0}));
  t.move({5, 5}, r);
  EXPECT_FALSE(t.checkMoveForSpriteTouch(r));
}
