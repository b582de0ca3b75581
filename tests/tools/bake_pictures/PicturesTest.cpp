/*
 * Bakes pictures and checks the layouts by playing them as the game would. The paint tests
 * flood-fill the line art from each seed and compare the result with the finished drawing; the
 * dash test moves a simulated finger along the dots. Both use lion, one shared bake of the real
 * LION picture. The later tests work on a Scratch folder: broken sources must fail with the right
 * file and reason, and a full bake must load through the engine's own reader with every image it
 * names present.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/Files.h"
#include "pictures/Pictures.h"
#include "scene/Node.h"
#include "ui/LayoutReader.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace bake::pictures;
using bake::images::Image;

namespace {

const std::string kArt = ART_DIR;

// Indexes the children by name, so tests can look up DOT_3 without relying on order. If two
// children share a name, the later one wins.
std::map<std::string, json> childrenOf(const json& layout) {
  std::map<std::string, json> children;
  for (auto& child : layout["children"]) children[child["name"]] = child;
  return children;
}

double px(const json& node) { return node["position"][0].get<double>(); }
// Layout y grows upward while image rows count from the top, so callers turn it into a row with
// height - y.
double py(const json& node) { return node["position"][1].get<double>(); }

const Baked& lion() {
  // A function-local static, so the picture is baked once, on first use, and shared after that. A
  // failed bake is therefore reported only in the test that calls this first.
  static Baked baked = [] {
    Baked out;
    Source source;
    std::string error;
    EXPECT_TRUE(readSource(kArt + "/pictures/LION.svg", source, error)) << error;
    EXPECT_TRUE(bakePicture(source, out, error)) << error;
    return out;
  }();
  return baked;
}

// The game's fill: from a seed in layout space (truncated), through side neighbours whose line-art alpha is below
// the limit, over heights 1 ... H - 1. Returns pixel indices (rows from the top).
std::vector<size_t> flood(const Image& art, double x, double y) {
  const int w = art.width, h = art.height;
  int sx = int(x), sy = int(y);
  std::vector<size_t> found;
  // Height cy is stored in row h - cy, so heights 1 to h cover rows h - 1 down to 0. Height 0
  // would fall one row past the image, which is why the lower bound is 1.
  auto alphaAt = [&](int cx, int cy) { return art.at(cx, h - cy)[3]; };
  // A seed outside the image or on a line gives an empty result, which callers read as a seed that
  // paints nothing. A seed may sit at height h, although spreading stops at h - 1.
  if (sx < 0 || sy < 1 || sx >= w || sy > h || alphaAt(sx, sy) >= kAlphaLimit) return found;
  std::vector<uint8_t> seen(size_t(w) * size_t(h + 1), 0);
  std::deque<std::pair<int, int>> queue{{sx, sy}};
  seen[size_t(h - sy) * size_t(w) + size_t(sx)] = 1;
  while (!queue.empty()) {
    auto [cx, cy] = queue.front();
    queue.pop_front();
    found.push_back(size_t(h - cy) * size_t(w) + size_t(cx));
    for (auto [nx, ny] : {std::pair{cx, cy - 1}, {cx, cy + 1}, {cx + 1, cy}, {cx - 1, cy}}) {
      if (nx < 0 || nx >= w || ny < 1 || ny >= h) continue;
      size_t i = size_t(h - ny) * size_t(w) + size_t(nx);
      if (seen[i] || alphaAt(nx, ny) >= kAlphaLimit) continue;
      // Marked when queued, not when taken out; otherwise several neighbours could queue the same
      // pixel and it would appear in the result more than once.
      seen[i] = 1;
      queue.push_back({nx, ny});
    }
  }
  return found;
}

std::string colorAt(const Image& image, size_t i) {
  const uint8_t* p = image.rgba.data() + i * 4;
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
  // A pixel that is not fully opaque yields an empty string, which equals no real colour, so
  // blended edges never count as a match.
  return p[3] == 255 ? text : "";
}

std::string hex(const json& rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0].get<int>(), rgb[1].get<int>(), rgb[2].get<int>());
  return text;
}

TEST(PaintLayout, SeedsFillTheirOwnRegionsAndPaintTheFinishedColours) {
  const Baked& baked = lion();
  auto children = childrenOf(baked.paint);
  // Tags carry counts here: ITEM's tag is how many numbers there are, and the tag of each DOT_i is
  // how many DOT_i_FILL_j seeds belong to it.
  const int k = children["ITEM"]["tag"];
  ASSERT_GE(k, kMinNumbers);
  ASSERT_LE(k, kMaxNumbers);
  const Image& art = baked.lineArt;
  ASSERT_EQ(art.width, baked.paint["size"][0].get<int>());
  ASSERT_EQ(art.height, baked.paint["size"][1].get<int>());

  // One colour per pixel of the line art; an empty string means that no seed has reached it yet.
  std::vector<std::string> painted(art.rgba.size() / 4);
  for (int i = 1; i <= k; ++i) {
    const json& number = children["DOT_" + std::to_string(i)];
    std::string color = hex(number["color"]);
    ASSERT_GE(number["tag"].get<int>(), 1);
    for (int j = 0; j < number["tag"].get<int>(); ++j) {
      const json& seed = children["DOT_" + std::to_string(i) + "_FILL_" + std::to_string(j)];
      auto pixels = flood(art, px(seed), py(seed));
      ASSERT_FALSE(pixels.empty()) << "seed " << j << " of number " << i << " paints nothing";
      size_t same = 0, clear = 0;
      for (size_t p : pixels) {
        int x = int(p % size_t(art.width)), y = int(p / size_t(art.width));
        // Fills should be held in by the drawing's outline, so reaching the outermost ring of
        // pixels means that the outline has an opening.
        ASSERT_TRUE(x > 0 && y > 0 && x < art.width - 1 && y < art.height - 1)
            << "number " << i << " leaks out of the drawing from seed " << j;
        painted[p] = color;
        // The fill also runs into the soft edges of lines. Pixels with alpha 100 or more are
        // painted but not judged, since the line covers much of their colour.
        if (art.rgba[p * 4 + 3] >= 100) continue;
        ++clear;
        same += colorAt(baked.flat, p) == color;
      }
      // More than nine tenths of the clear pixels must match: of 1000, at least 901. The strict
      // comparison also fails a seed that found no clear pixel, as 0 > 0 is false.
      EXPECT_GT(same * 10, clear * 9) << "number " << i << ", seed " << j << " fills more than its region";
    }
  }
  // Every clear pixel that the finished drawing paints in a number's colour is painted that colour.
  std::set<std::string> numberColors;
  for (int i = 1; i <= k; ++i) numberColors.insert(hex(children["DOT_" + std::to_string(i)]["color"]));
  size_t gaps = 0, wrong = 0, regionPixels = 0;
  for (size_t p = 0; p < painted.size(); ++p) {
    std::string finished = colorAt(baked.flat, p);
    // Leaves out pixels whose finished colour belongs to no number, such as details that the
    // player does not paint.
    if (!numberColors.count(finished) || art.rgba[p * 4 + 3] >= 100) continue;
    ++regionPixels;
    if (painted[p].empty())
      ++gaps;
    else if (painted[p] != finished)
      ++wrong;
  }
  // Keeps the two checks below from passing merely because almost nothing was compared.
  EXPECT_GT(regionPixels, 10000u);
  EXPECT_EQ(gaps, 0u);
  EXPECT_LT(wrong * 100, regionPixels);  // only where a line's soft edge meets another colour
}

TEST(PaintLayout, EachBadgeStandsOnItsOwnRegionClearOfTheOthers) {
  const Baked& baked = lion();
  auto children = childrenOf(baked.paint);
  const int k = children["ITEM"]["tag"];
  for (int i = 1; i <= k; ++i) {
    const json& badge = children["DOT_" + std::to_string(i)];
    std::set<size_t> own;
    for (int j = 0; j < badge["tag"].get<int>(); ++j) {
      const json& seed = children["DOT_" + std::to_string(i) + "_FILL_" + std::to_string(j)];
      for (size_t p : flood(baked.lineArt, px(seed), py(seed))) own.insert(p);
    }
    // Uses the same row-from-top index as flood, so the badge's pixel can be looked up directly
    // among the filled ones.
    size_t at = size_t(baked.lineArt.height - int(py(badge))) * size_t(baked.lineArt.width) + size_t(px(badge));
    EXPECT_TRUE(own.count(at)) << "the badge of number " << i << " is not on its regions";
    // Looking only at earlier numbers compares each pair of badges once.
    for (int o = 1; o < i; ++o) {
      const json& other = children["DOT_" + std::to_string(o)];
      EXPECT_GE(std::hypot(px(badge) - px(other), py(badge) - py(other)), kBadgeSize)
          << "badges " << o << " and " << i << " overlap";
    }
  }
}

// The game's path rule: only the next dot is tested, its box the sprite's size scaled by 1.2, one dot a move.
int dotsReached(const std::vector<json>& dots, const std::vector<std::pair<double, double>>& moves) {
  // The first dot counts as reached from the start. Since each move is tested against the next dot
  // alone, passing over one dot blocks all those after it, however close the finger comes to them.
  size_t index = 0;
  for (auto [x, y] : moves) {
    if (index + 1 >= dots.size()) break;
    const json& next = dots[index + 1];
    // Half the scaled width serves both axes: a dot 50 wide at a scale of 1.2 is hit within 30
    // either way.
    double half = next["size"][0].get<double>() * kDotScale / 2;
    if (std::abs(x - px(next)) <= half && std::abs(y - py(next)) <= half) ++index;
  }
  return int(index);
}

TEST(DashLayout, PointsFollowTheOutlineInOrderAndAFingerNeverStalls) {
  const Baked& baked = lion();
  auto children = childrenOf(baked.dash);
  const int n = children["ITEM"]["tag"];
  // The children are ITEM, n POINT nodes and m DOT nodes, so m is what remains after taking off n
  // and 1.
  const int m = int(baked.dash["children"].size()) - n - 1;
  EXPECT_EQ(n, 15);
  std::string error;
  EXPECT_TRUE(checkDash(baked.dash, error)) << error;

  std::vector<json> dots;
  // Collected by number, because the path rule depends on the order of the dots.
  for (int j = 0; j < m; ++j) dots.push_back(children["DOT_" + std::to_string(j)]);
  // On the drawing's outer line: ink under every dot, and the outside of the drawing close by.
  const Image& art = baked.lineArt;
  for (int j = 0; j < m; ++j) {
    int x = int(px(dots[size_t(j)])), y = art.height - int(py(dots[size_t(j)]));
    // Distance is the larger of the two axis offsets, searched in a window of 17 by 17 pixels; 99
    // remains if no ink is found. The window assumes that each dot lies at least 8 pixels inside
    // the image.
    int near = 99;  // how far the nearest solid ink lies
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx)
        if (art.at(x + dx, y + dy)[3] >= 128) near = std::min(near, std::max(std::abs(dx), std::abs(dy)));
    EXPECT_LE(near, 6) << "DOT_" << j << " is off the line";
  }
  int previous = -1;
  for (int i = 0; i < n; ++i) {
    // A POINT's tag is the index of the dot it stands on. The tags must rise strictly from 0 to m
    // - 1, so the path begins and ends on a point.
    int tag = children["POINT_" + std::to_string(i)]["tag"];
    EXPECT_GT(tag, previous);
    previous = tag;
  }
  EXPECT_EQ(children["POINT_0"]["tag"], 0);
  EXPECT_EQ(previous, m - 1);

  // A finger that strays up to 25 px either side, in moves of up to 30 px, reaches the last dot.
  for (double wander : {0.0, 25.0, -25.0})
    for (double period : {0.0, 90.0, 240.0})
      for (double step : {30.0, 17.0}) {
        std::vector<std::pair<double, double>> moves;
        // The side the finger strays to turns smoothly: at each dot it is the mean of the two segments' sides.
        auto side = [&](int j) {
          double sx = 0, sy = 0;
          // Visits the segments before and after dot j; the first and last dot have only one. Each
          // adds its unit normal (-dy, dx) / l, so a segment running along +x adds (0, 1).
          for (int a : {j - 1, j}) {
            if (a < 0 || a + 1 >= m) continue;
            double dx = px(dots[size_t(a + 1)]) - px(dots[size_t(a)]),
                   dy = py(dots[size_t(a + 1)]) - py(dots[size_t(a)]);
            double l = std::hypot(dx, dy);
            sx += -dy / l, sy += dx / l;
          }
          double l = std::hypot(sx, sy);
          return std::pair{sx / l, sy / l};
        };
        // Runs on across segments, so the sway continues smoothly past a dot and does not restart
        // there.
        double travelled = 0;
        for (int j = 0; j + 1 < m; ++j) {
          double ax = px(dots[size_t(j)]), ay = py(dots[size_t(j)]);
          double bx = px(dots[size_t(j + 1)]), by = py(dots[size_t(j + 1)]);
          double length = std::hypot(bx - ax, by - ay);
          auto [n0x, n0y] = side(j);
          auto [n1x, n1y] = side(j + 1);
          // The finger's track, finely; a move is reported each time it has gone `step` from the last one.
          for (double s = 0; s < length; s += 0.5, travelled += 0.5) {
            // 6.283 is about two pi, so a period of 90 brings the finger back to the line every 45
            // px and to its full 25 px stray at 22.5. Period 0 holds the offset constant.
            double off = period > 0 ? wander * std::sin(travelled / period * 6.283) : wander;
            double t = s / length, nx = n0x + t * (n1x - n0x), ny = n0y + t * (n1y - n0y);
            double x = ax + t * (bx - ax) + nx * off, y = ay + t * (by - ay) + ny * off;
            // The track is sampled every half pixel and rarely lands exactly on the step. The 1.5
            // of slack reports a move a little early, from 28.5 for a step of 30, instead of
            // letting the gap grow beyond the step.
            if (moves.empty() || std::hypot(x - moves.back().first, y - moves.back().second) >= step - 1.5)
              moves.push_back({x, y});
          }
        }
        // Ends exactly on the last dot, since the sampling above may stop short of it by almost a
        // whole step.
        moves.push_back({px(dots.back()), py(dots.back())});
        EXPECT_EQ(dotsReached(dots, moves), m - 1) << "wander " << wander << ", period " << period << ", step " << step;
      }
}

// A small picture source in a folder of its own.
struct Scratch {
  // Members are initialised in the order they are declared, so root has to stay above art, which
  // is built from it.
  fs::path root = fs::temp_directory_path() / ("bake_pictures_" + std::to_string(getpid()));
  fs::path art = root / "art";
  Scratch() { fs::create_directories(art / "pictures"); }
  ~Scratch() { fs::remove_all(root); }
  // Drawing and settings share a base name and differ only in extension, which is how the two
  // belong together.
  std::string write(const std::string& name, const std::string& svg, const std::string& settings) {
    std::ofstream(art / "pictures" / (name + ".svg")) << svg;
    std::ofstream(art / "pictures" / (name + ".json")) << settings;
    return (art / "pictures" / (name + ".svg")).string();
  }
};

std::string lionText() {
  std::ifstream in(kArt + "/pictures/LION.svg");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lays one 100 px box per colour side by side from x 40. The drawing is 400 wide, so three boxes
// end at 340 and still fit, while a fourth would run past the edge. Without lineBetween each box
// overrides the group's stroke, and neighbouring colours touch with nothing to part them.
std::string boxes(const std::vector<std::string>& colors, bool lineBetween) {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\"><g stroke=\"#4a2c2a\" "
      "stroke-width=\"8\">";
  for (size_t i = 0; i < colors.size(); ++i)
    svg += "<rect class=\"area\" fill=\"" + colors[i] + "\" x=\"" + std::to_string(40 + 100 * i) +
           "\" y=\"60\" width=\"100\" height=\"180\"" + (lineBetween ? "" : " stroke=\"none\"") + "/>";
  // A frame round them all, so they lie inside the drawing whether or not lines part them.
  svg += "<rect fill=\"none\" x=\"40\" y=\"60\" width=\"" + std::to_string(100 * colors.size()) + "\" height=\"180\"/>";
  return svg + "</g></svg>";
}

TEST(Bake, ABrokenSourceFailsWithItsFileAndTheReason) {
  struct Case {
    std::string name, svg, settings, file, reason;
  };
  // The file column says which of the pair must be blamed: the .json for faults in the settings,
  // such as too many points for the head or a missing points entry, and the .svg for faults in the
  // drawing, such as two colours where three are the minimum.
  const std::vector<Case> cases = {
      {"CROWDED", lionText(), R"({"points": 25, "element": "head"})", "CROWDED.json", "overlap"},
      {"NOLINE", boxes({"#ff0000", "#00ff00", "#0000ff"}, false), R"({"points": 4})", "NOLINE.svg", "no line between"},
      {"TWO", boxes({"#ff0000", "#00ff00"}, true), R"({"points": 4})", "TWO.svg", "3 to 10"},
      {"UNNUMBERED", lionText(), R"({"points": 5, "numbers": ["#ffc64b"]})", "UNNUMBERED.json", "has no number"},
      {"NOPOINTS", lionText(), R"({"start": [1, 2]})", "NOPOINTS.json", "\"points\""},
  };
  for (auto& c : cases) {
    Scratch scratch;
    scratch.write(c.name, c.svg, c.settings);
    bake::Context context{scratch.art.string(), (scratch.root / "out").string(), (scratch.root / "work").string(), ""};
    bake::Plan plan;
    bake::planPictures(context, plan);
    // A fault may surface while planning or only when a job runs. The first message found is kept,
    // and no job runs after it.
    std::string error = plan.errors.empty() ? "" : plan.errors.front();
    for (auto& job : plan.jobs) {
      if (!error.empty()) break;
      std::string why;
      if (!job.run(context, why)) error = why;
    }
    EXPECT_THAT(error, testing::HasSubstr("art/pictures/" + c.file)) << c.name;
    EXPECT_THAT(error, testing::HasSubstr(c.reason)) << c.name;
  }
}

TEST(Bake, TheLayoutsLoadWithEveryPictureTheyName) {
  Scratch scratch;
  fs::copy(kArt + "/pictures/LION.svg", scratch.art / "pictures" / "LION.svg");
  fs::copy(kArt + "/pictures/LION.json", scratch.art / "pictures" / "LION.json");
  bake::Context context{scratch.art.string(), (scratch.root / "out").string(), (scratch.root / "work").string(), ""};
  bake::Plan plan;
  bake::planPictures(context, plan);
  ASSERT_TRUE(plan.errors.empty()) << plan.errors.front();
  for (auto& job : plan.jobs) {
    std::string error;
    ASSERT_TRUE(job.run(context, error)) << error;
    for (auto& output : job.outputs) EXPECT_TRUE(fs::exists(fs::path(context.outputDir) / output)) << output;
  }
  EXPECT_TRUE(fs::exists(fs::path(context.outputDir) / "images/image_line/LION_LINE.png"));

  // The reader looks files up through these search paths, so they must be set before the first
  // load. Files is a single shared instance, so the setting outlasts this test.
  engine::Files::instance().setSearchPaths({context.outputDir + "/"});
  auto dash = engine::LayoutReader::load("images/csb_dash/LION_DASH.csb");
  auto paint = engine::LayoutReader::load("images/csb_paint/LION_PAINT.csb");
  ASSERT_TRUE(dash && paint);
  engine::Node* item = dash->childByName("ITEM");
  ASSERT_TRUE(item);
  const int n = item->tag(), m = int(dash->children().size()) - n - 1;
  ASSERT_TRUE(dash->childByName("POINT_" + std::to_string(n - 1)));
  EXPECT_EQ(dash->childByName("POINT_" + std::to_string(n - 1))->tag(), m - 1);
  EXPECT_EQ(dash->childByName("DOT_" + std::to_string(m - 1))->tag(), m - 1);
  // This count and the red value 0xf2 below are tied to the LION artwork; changing its numbered
  // colours means changing them too.
  EXPECT_EQ(paint->childByName("ITEM")->tag(), 5);
  engine::Node* fourth = paint->childByName("DOT_4");
  ASSERT_TRUE(fourth && paint->childByName("DOT_4_FILL_0"));
  EXPECT_EQ(fourth->color().r, 0xf2);
  // lion bakes the same source directly, so the layout that went through files and the engine's
  // reader must agree with it on width.
  EXPECT_EQ(int(paint->contentSize().width), lion().lineArt.width);

  // Every picture either layout names was baked.
  std::ifstream dashText(fs::path(context.outputDir) / "images/csb_dash/LION_DASH.csb");
  std::ifstream paintText(fs::path(context.outputDir) / "images/csb_paint/LION_PAINT.csb");
  for (auto* text : {&dashText, &paintText}) {
    // The .csb layouts are JSON text, so they can be parsed again here to reach the image names.
    // Every child must carry an image entry, or get throws and the test fails.
    const json layout = json::parse(*text);
    for (auto& child : layout["children"])
      EXPECT_TRUE(fs::exists(fs::path(context.outputDir) / child["image"].get<std::string>())) << child["image"];
  }
}

}  // namespace
