/*
 * Checks the digit-writing assets from their sources to the baked files: the strokes of each
 * digit, the layouts of dots and frames made from them, and the skeletons that draw them. The
 * layout tests compute their data in memory and trace it with Matcher, a model of how the plays
 * follow a finger. The DigitsBake tests plan the whole bake into a temporary folder, run only the
 * jobs they need and load the results with the engine's own readers. Strokes are measured from the
 * centre of their box and layouts from its corner, so half the box is added or taken away wherever
 * the two meet.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>

#include "core/Files.h"
#include "digits/Digits.h"
#include "digits/Looks.h"
#include "images/Source.h"
#include "scene/Node.h"
#include "scene/Types.h"
#include "skeleton/AnimatedSkeleton.h"
#include "skeleton/SkeletonData.h"
#include "ui/LayoutReader.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace bake::digits;

namespace {

// ART_DIR is a macro supplied from outside this code; the tests read the real art, so a change to
// the art can fail them.
const std::string kArt = ART_DIR;
// These are folder names as well as keys into the tables of finishes and bones further down.
const std::vector<std::string> kThemes = {"banana", "bubble", "egg",  "firework", "flower",
                                          "grass",  "light",  "rain", "rocket",   "train"};
// Indexed by the digit itself: kStrokeCounts[4] is 3, so a 4 is written in three strokes.
const int kStrokeCounts[10] = {1, 2, 2, 2, 3, 3, 1, 2, 1, 2};

Strokes realStrokes() {
  Strokes strokes;
  std::string error;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. After a failure the caller goes on with whatever was read.
  EXPECT_TRUE(readStrokes(kArt + "/digits/strokes.json", strokes, error)) << error;
  return strokes;
}

Plays realPlays() {
  Plays plays;
  std::string error;
  EXPECT_TRUE(readPlays(kArt + "/digits/plays.json", plays, error)) << error;
  return plays;
}

// The children of a layout by name.
std::map<std::string, json> childrenOf(const json& layout) {
  // Children without a name are left out, and of two with the same name the later one stays.
  std::map<std::string, json> children;
  for (auto& child : layout["children"])
    if (child.contains("name")) children[child["name"]] = child;
  return children;
}

engine::Vec2 at(const json& node) { return {node["position"][0].get<float>(), node["position"][1].get<float>()}; }

// How far along the stroke, and how far from it, a point of the layout's space lies; only the stretch from `after`
// on is searched, so a closed stroke's end is not taken for its start.
std::pair<double, double> project(const Stroke& stroke, engine::Vec2 p, const Strokes& strokes, double after) {
  // Brings the point from the layout's corner-based space into the stroke's, whose origin is the
  // centre of the box.
  double px = p.x - strokes.boxWidth / 2, py = p.y - strokes.boxHeight / 2;
  // If no segment is searched the distance stays at 1e9, which fails the callers' check for half a
  // point.
  double best = 1e9, along = 0;
  for (size_t i = 1; i < stroke.points.size(); ++i) {
    // lengths[i] is the length drawn up to the end of this segment. The segment that holds `after`
    // is still searched whole, so the result can lie a little before it.
    if (stroke.lengths[i] < after) continue;
    auto a = stroke.points[i - 1], b = stroke.points[i];
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // The nearest point is kept within the segment, and a segment of no length counts as its first
    // point, which avoids dividing by zero.
    double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0;
    double d = std::hypot(a.x + t * dx - px, a.y + t * dy - py);
    if (d < best) best = d, along = stroke.lengths[i - 1] + t * std::sqrt(len2);
  }
  return {along, best};
}

// The plays' matching of a drag against one stroke's dots, at sprite scale 1: the marker is a third of the drag
// dot, a dot counts only within two places of the reference dot, which follows the found dot one move late.
class Matcher {
 public:
  // The finger starts on the first dot, so there must be at least one. The plays are held by
  // reference and have to outlive the matcher.
  Matcher(std::vector<engine::Vec2> dots, const Plays& plays) : dots_(std::move(dots)), plays_(plays) {
    finger_ = dots_.front();
  }

  // One move of the finger; false once the stroke is wiped.
  bool move(engine::Vec2 to) {
    // Both outcomes are final: after a wipe each further move returns false, after completion each
    // returns true, and the finger stays where it was.
    if (!onPath_ || done_) return onPath_;
    finger_ = to;
    // The search comes first because it may move the reference, and the wipe check below measures
    // from that reference.
    current_ = findDot();
    int last = int(dots_.size()) - 1;
    // Completion asks for more than reaching the last dot with the marker: the finger's own point
    // has to be inside that dot's box.
    if (current_ == last && dotRect(last).contains(finger_)) done_ = true;
    // Only a stroke still being drawn can be wiped.
    if (!done_) onPath_ = nearAnyDot();
    return onPath_;
  }
  bool done() const { return done_; }
  bool onPath() const { return onPath_; }
  engine::Vec2 finger() const { return finger_; }

 private:
  engine::Rect box(engine::Vec2 centre, double side) const {
    return {{float(centre.x - side / 2), float(centre.y - side / 2)}, {float(side), float(side)}};
  }
  engine::Rect dotRect(int i) const { return box(dots_[i], plays_.dotSize); }
  // Takes the lowest-numbered dot that the marker touches near the reference. With both indices at
  // 0, a move that finds dot 1 leaves the reference at 0, since the two were still equal; the next
  // move sees 0 and 1 differ and sets the reference to the dot it finds. If none is touched, the
  // reference itself is returned.
  int findDot() {
    engine::Rect marker = box(finger_, plays_.dragDotSize / 3);
    for (int i = 0; i < int(dots_.size()); ++i)
      if (std::abs(i - reference_) <= 2 && dotRect(i).intersects(marker)) {
        if (reference_ != current_) reference_ = i;
        return i;
      }
    return reference_;
  }
  // More forgiving than findDot: the full drag dot counts here, not a third of it, so the finger
  // can miss every dot with the marker and still be on the path.
  bool nearAnyDot() const {
    engine::Rect whole = box(finger_, plays_.dragDotSize);
    for (int i = 0; i < int(dots_.size()); ++i)
      if (std::abs(i - reference_) <= 2 && dotRect(i).intersects(whole)) return true;
    return false;
  }

  std::vector<engine::Vec2> dots_;
  const Plays& plays_;
  engine::Vec2 finger_;
  // reference_ is the centre of the two-place window, current_ the dot found by the last move;
  // their being unequal is what lets the reference advance.
  int reference_ = 0, current_ = 0;
  // Neither flag is ever set back, so each attempt at a stroke needs a Matcher of its own.
  bool onPath_ = true, done_ = false;
};

// Moves the finger to `to` in steps of at most `step` points.
void walk(Matcher& matcher, engine::Vec2 to, double step) {
  engine::Vec2 from = matcher.finger();
  // For 25 points at a step of 10 this gives 3 moves of about 8.3 points. There is at least one
  // move even if the finger is already there, so the spot is still judged.
  int steps = std::max(1, int(std::ceil(glm::distance(from, to) / step)));
  // Stops as soon as the stroke is wiped or done, which leaves the matcher in the state the test
  // wants to examine.
  for (int i = 1; i <= steps && matcher.onPath() && !matcher.done(); ++i)
    matcher.move(from + (to - from) * (float(i) / float(steps)));
}

struct StrokeOfLayout {
  std::vector<engine::Vec2> dots, frames;
};

// Reads a layout back by its naming scheme. The tag of NUMBER holds the count of strokes and the
// tag of each STEP_k its count of dots. Strokes are numbered from 1, dots and frames from 0. A dot
// or frame that is not there makes at() throw, which fails the test.
std::vector<StrokeOfLayout> strokesOfLayout(const json& layout) {
  auto children = childrenOf(layout);
  std::vector<StrokeOfLayout> out;
  for (int k = 1; k <= children["NUMBER"]["tag"].get<int>(); ++k) {
    StrokeOfLayout stroke;
    int dots = children["STEP_" + std::to_string(k)]["tag"];
    for (int i = 0; i < dots; ++i)
      stroke.dots.push_back(at(children.at("DOT_" + std::to_string(k) + "_" + std::to_string(i))));
    for (int j = 0; j < dots * kFramesPerDot; ++j)
      stroke.frames.push_back(at(children.at("frame_" + std::to_string(k) + "_" + std::to_string(j))));
    out.push_back(stroke);
  }
  return out;
}

// Plans the bake afresh for each test but bakes nothing until a test calls run with the folders it
// wants. The plan, the context and the folder are shared by the jobs.
class DigitsBake : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("digits-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    context = {kArt, (folder / "out").string(), (folder / "work").string(), ""};
    bake::planDigits(context, plan);
    // A fatal failure in SetUp keeps the test body from running on a plan with errors.
    ASSERT_THAT(plan.errors, testing::IsEmpty());
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the jobs whose outputs lie in one of these folders (all at once).
  void run(const std::vector<std::string>& folders) {
    std::vector<std::future<std::string>> running;
    for (auto& job : plan.jobs) {
      // A job is chosen by its first output alone. The added slash makes the match end at a folder
      // name: "images/dot" would not pick up "images/dot_w.png".
      bool wanted = std::any_of(folders.begin(), folders.end(),
                                [&](auto& f) { return job.outputs.front().rfind(f + "/", 0) == 0; });
      if (!wanted) continue;
      // The thread refers to the job inside the plan, so the plan must not change until the
      // results are in. Each job has an error string of its own.
      running.push_back(std::async(std::launch::async, [this, &job] {
        std::string error;
        // An empty string stands for success, so a job that fails without a message is given one.
        return job.run(context, error) ? std::string() : (error.empty() ? "failed" : error);
      }));
    }
    // A mistyped folder would choose no job and let the rest go unbaked without notice.
    ASSERT_FALSE(running.empty());
    // get() waits for the job, and EXPECT lets every failed job be reported, not just the first.
    for (auto& result : running) EXPECT_EQ(result.get(), "");
  }
  std::string out(const std::string& name) const { return (folder / "out" / name).string(); }

  fs::path folder;
  bake::Context context;
  bake::Plan plan;
};

}  // namespace

TEST(DigitStrokes, EveryDigitHasTheStrokesItIsWrittenWith) {
  auto strokes = realStrokes();
  ASSERT_EQ(strokes.digits.size(), 10u);
  for (int n = 0; n <= 9; ++n) EXPECT_EQ(int(strokes.digits[n].strokes.size()), kStrokeCounts[n]) << "digit " << n;

  // A digit drawn with another number of strokes is refused, by name.
  json source;
  std::string error;
  ASSERT_TRUE(bake::images::readJson(kArt + "/digits/strokes.json", source, error));
  // Takes out the third stroke of the 4, leaving the two that the message must mention.
  source["digits"]["4"].erase(2);
  Strokes broken;
  EXPECT_FALSE(parseStrokes(source, broken, error));
  EXPECT_THAT(error, testing::HasSubstr("digit 4 has 2 strokes"));
}

TEST(DigitStrokes, DigitsStandAboutSevenHundredPointsTallInTheirBox) {
  auto strokes = realStrokes();
  for (auto& digit : strokes.digits) {
    // The bounds start at the wrong extremes so that the first point replaces all four.
    double top = -1e9, bottom = 1e9, left = 1e9, right = -1e9;
    for (auto& stroke : digit.strokes)
      for (auto& p : stroke.points)
        top = std::max(top, p.y), bottom = std::min(bottom, p.y), left = std::min(left, p.x),
        right = std::max(right, p.x);
    EXPECT_NEAR(top - bottom, 700, 10) << "digit " << digit.value;
    // The strokes lie around the centre of the box, so its sides are at plus and minus half the
    // width.
    EXPECT_LT(right, strokes.boxWidth / 2) << "digit " << digit.value;
    EXPECT_GT(left, -strokes.boxWidth / 2) << "digit " << digit.value;
  }
}

TEST(DigitLayouts, DotsAreEvenlySpacedOnEachStrokeAndFramesFollowTheLength) {
  auto strokes = realStrokes();
  auto plays = realPlays();
  for (auto& digit : strokes.digits) {
    auto layout = layoutJson(digit, strokes, plays);
    auto children = childrenOf(layout);
    ASSERT_EQ(children["NUMBER"]["tag"], kStrokeCounts[digit.value]);
    auto ofLayout = strokesOfLayout(layout);
    for (size_t k = 0; k < digit.strokes.size(); ++k) {
      SCOPED_TRACE("digit " + std::to_string(digit.value) + " stroke " + std::to_string(k + 1));
      auto& stroke = digit.strokes[k];
      auto& dots = ofLayout[k].dots;
      // The spacing is taken from the first two dots, so there must be two.
      ASSERT_GE(dots.size(), 2u);
      std::vector<double> along;
      for (auto& dot : dots) {
        // The search starts one point past the dot before, which makes each dot lie further along
        // than the last.
        auto [a, off] = project(stroke, dot, strokes, along.empty() ? 0 : along.back() + 1);
        EXPECT_LT(off, 0.5);
        along.push_back(a);
      }
      EXPECT_NEAR(along.front(), 0, 0.5);
      EXPECT_NEAR(along.back(), stroke.length(), 0.5);
      // The first gap sets the measure: it has to be between 60 and 75 points, and all the others
      // must equal it to within half a point.
      double gap = along[1] - along[0];
      EXPECT_GE(gap, 60 - 0.5);
      EXPECT_LE(gap, 75 + 0.5);
      for (size_t i = 1; i < along.size(); ++i) EXPECT_NEAR(along[i] - along[i - 1], gap, 0.5);
      auto& frames = ofLayout[k].frames;
      double previous = 0;
      for (size_t j = 0; j < frames.size(); ++j) {
        auto [a, off] = project(stroke, frames[j], strokes, previous + 1);
        previous = a;
        EXPECT_LT(off, 0.5);
        // Frames mark the ends of equal shares of the stroke. Of 20 frames, frame 0 would lie a
        // twentieth of the way along and frame 19 at the very end, so none marks the start.
        EXPECT_NEAR(a, stroke.length() * double(j + 1) / double(frames.size()), 0.5) << "frame " << j;
      }
      for (auto& dot : layout["children"]) {
        if (dot["name"].get<std::string>().rfind("DOT_", 0) == 0) {
          EXPECT_EQ(dot["size"], json({40, 40}));
        }
      }
    }
  }
}

// A finger that wanders 25 points either side of the path, at 3 to 30 points a move, and stops on the end
// marker's centre completes every stroke of every digit.
TEST(DigitLayouts, AWanderingFingerCompletesEveryStroke) {
  auto strokes = realStrokes();
  auto plays = realPlays();
  for (auto& digit : strokes.digits) {
    auto ofLayout = strokesOfLayout(layoutJson(digit, strokes, plays));
    for (size_t k = 0; k < digit.strokes.size(); ++k) {
      auto& stroke = digit.strokes[k];
      // Each stroke is traced nine times: three speeds, each with the finger to one side, to the
      // other, and swinging.
      for (double speed : {3.0, 12.0, 30.0})
        for (double wobble : {25.0, -25.0, 0.0}) {
          SCOPED_TRACE("digit " + std::to_string(digit.value) + " stroke " + std::to_string(k + 1) + " at " +
                       std::to_string(speed) + " a move, wandering " + std::to_string(wobble));
          Matcher matcher(ofLayout[k].dots, plays);
          // Along the path with the finger off to one side, or swinging from side to side.
          for (double a = speed; a < stroke.length() && matcher.onPath() && !matcher.done(); a += speed / 2) {
            // A wobble of 0 stands for the swing, which goes from side to side and back about
            // every 251 points of path (2 pi times 40).
            double off = wobble == 0 ? 25 * std::sin(a / 40) : wobble;
            double angle = stroke.angleAt(a) * M_PI / 180;
            auto p = stroke.at(a);
            // Moves the point at right angles to the stroke. Where the stroke runs to the right,
            // at angle 0, a positive offset lifts it straight up.
            engine::Vec2 to{float(p.x + strokes.boxWidth / 2 - off * std::sin(angle)),
                            float(p.y + strokes.boxHeight / 2 + off * std::cos(angle))};
            walk(matcher, to, speed);
          }
          // The loop ends short of the stroke's end, so the finger is brought onto the last dot;
          // if the stroke is already done this does nothing.
          walk(matcher, ofLayout[k].dots.back(), speed);
          EXPECT_TRUE(matcher.done());
        }
    }
  }
}

TEST(DigitLayouts, AFarDragWipesTheStrokeAndAShortCutDoesNotComplete) {
  auto strokes = realStrokes();
  auto plays = realPlays();
  int cuts = 0;
  for (auto& digit : strokes.digits) {
    auto ofLayout = strokesOfLayout(layoutJson(digit, strokes, plays));
    for (size_t k = 0; k < digit.strokes.size(); ++k) {
      SCOPED_TRACE("digit " + std::to_string(digit.value) + " stroke " + std::to_string(k + 1));
      auto& stroke = digit.strokes[k];
      auto& dots = ofLayout[k].dots;
      // Gives the layout position at a length along the stroke, moved sideways by `off`.
      auto place = [&](double along, double off = 0) {
        auto p = stroke.at(along);
        double angle = stroke.angleAt(along) * M_PI / 180;
        return engine::Vec2{float(p.x + strokes.boxWidth / 2 - off * std::sin(angle)),
                            float(p.y + strokes.boxHeight / 2 + off * std::cos(angle))};
      };
      // Half way along, then straight out sideways to 150 points: the stroke is wiped on the way.
      Matcher far(dots, plays);
      for (double a = 10; a < stroke.length() / 2; a += 10) walk(far, place(a), 10);
      // The finger must still be on the path here, or the wipe checked next would prove nothing
      // about the sideways drag.
      ASSERT_TRUE(far.onPath());
      walk(far, place(stroke.length() / 2, 150), 10);
      EXPECT_FALSE(far.onPath());

      // Where a curve comes back towards its end, cutting straight across to the end does not complete it.
      double spacing = stroke.length() / double(dots.size() - 1);
      // The cut starts more than four dot spacings before the end, beyond the two places that the
      // matcher looks ahead of its reference.
      for (double from = 0; from < stroke.length() - 4 * spacing; from += 10) {
        auto a = place(from), end = place(stroke.length());
        // Only a real short cut is tried: with 800 points left to draw, the end may be at most 400
        // away in a straight line. On a closed stroke the very start qualifies, as the end lies on
        // it.
        if (glm::distance(a, end) > 0.5 * (stroke.length() - from)) continue;
        Matcher cut(dots, plays);
        // Draws the stroke properly up to the place of the cut, so the reference has advanced as
        // it would for a child's finger.
        for (double s = 10; s < from; s += 10) walk(cut, place(s), 10);
        walk(cut, end, 10);
        EXPECT_FALSE(cut.done()) << "cut from " << from;
        ++cuts;
        // One cut for each stroke is enough, at the first place that qualifies.
        break;
      }
    }
  }
  // Without this the test would pass even if no stroke offered a place to cut.
  EXPECT_GE(cuts, 5);  // the round digits have such curves
}

TEST_F(DigitsBake, MakesExactlyTheFilesThePlaysLoad) {
  // The list adds up to 202 files: these 2, 17 for each digit, 4 extra skeletons for the 0, and an
  // atlas with its picture for each of 13 folders. It is compared with the outputs the jobs
  // declare, so nothing is baked here.
  std::set<std::string> expected = {"images/csb_number/dot.png", "images/dot_w.png"};
  const std::string root = "images/spine/number_spine/";
  for (int n = 0; n <= 9; ++n) {
    std::string d = std::to_string(n);
    expected.insert("images/csb_number/" + d + "_draw.csb");
    for (auto folder : {"baseline", "draw", "guide"}) expected.insert(root + folder + "/" + d + ".json");
    for (auto& theme : kThemes) expected.insert(root + theme + "/" + d + ".json");
    expected.insert(root + "grass/" + d + "_finish.json");
    expected.insert(root + "grass/" + d + ".png");
    expected.insert("images/number_spine/original/" + d + ".png");
  }
  for (auto theme : {"light", "bubble", "rocket", "rain"}) expected.insert(root + theme + "/0_" + theme + ".json");
  std::vector<std::string> folders = {"baseline", "draw", "guide"};
  folders.insert(folders.end(), kThemes.begin(), kThemes.end());
  for (auto& folder : folders) {
    expected.insert(root + folder + "/" + folder + ".atlas");
    expected.insert(root + folder + "/" + folder + ".png");
  }
  std::set<std::string> made;
  // Two jobs with the same output would overwrite each other when run together, so each path may
  // be declared once.
  for (auto& job : plan.jobs)
    for (auto& output : job.outputs) EXPECT_TRUE(made.insert(output).second) << output << " twice";
  // Comparing whole sets fails on a file too many as well as on one too few.
  EXPECT_EQ(made, expected);
}

TEST_F(DigitsBake, ALayoutLoadsWithTheChildrenThePlaysRead) {
  run({"images/csb_number"});
  // With the output folder as search path, the loader finds the layout under the same relative
  // name that the plan gives it.
  engine::Files::instance().setSearchPaths({out("")});
  auto strokes = realStrokes();
  auto plays = realPlays();
  // Three digits stand for all: 0 and 8 have one stroke and 4 has three.
  for (int n : {0, 4, 8}) {
    auto root = engine::LayoutReader::load("images/csb_number/" + std::to_string(n) + "_draw.csb");
    ASSERT_TRUE(root) << n;
    EXPECT_EQ(root->contentSize(), (engine::Size{600, 800}));
    auto* number = root->childByName("NUMBER");
    ASSERT_TRUE(number);
    ASSERT_EQ(number->tag(), kStrokeCounts[n]);
    for (int k = 1; k <= number->tag(); ++k) {
      Track track;
      // The expected number of dots is worked out again from the stroke, so the file is not merely
      // compared with itself.
      ASSERT_TRUE(trackOf(strokes.digits[n].strokes[k - 1], plays, track));
      auto* step = root->childByName("STEP_" + std::to_string(k));
      ASSERT_TRUE(step);
      EXPECT_EQ(step->tag(), int(track.dots.size()));
      for (int i = 0; i < step->tag(); ++i) {
        auto* dot = root->childByName("DOT_" + std::to_string(k) + "_" + std::to_string(i));
        ASSERT_TRUE(dot) << k << " " << i;
        EXPECT_EQ(dot->contentSize(), (engine::Size{40, 40}));
      }
      for (int j = 0; j < step->tag() * kFramesPerDot; ++j)
        EXPECT_TRUE(root->childByName("frame_" + std::to_string(k) + "_" + std::to_string(j))) << k << " " << j;
      // Dots count from 0, so the name carrying the count itself must not exist.
      EXPECT_FALSE(root->childByName("DOT_" + std::to_string(k) + "_" + std::to_string(step->tag())));
    }
    // The first dot of stroke 1 is where the digit's drawing starts.
    auto start = strokes.digits[n].strokes[0].at(0);
    auto first = root->childByName("DOT_1_0")->position();
    // Half of the 600 x 800 box turns the stroke's centred point into a layout position.
    EXPECT_NEAR(first.x, start.x + 300, 0.01);
    EXPECT_NEAR(first.y, start.y + 400, 0.01);
  }
}

TEST_F(DigitsBake, EveryThemedSkeletonLoadsWithTheAnimationsAndBonesThePlaysUse) {
  std::vector<std::string> folders = {"images/spine/number_spine"};
  run(folders);
  auto plays = realPlays();
  // The animations a theme has besides those of its strokes. The egg theme has none to look for.
  std::map<std::string, std::vector<std::string>> finishes = {
      {"banana", {"finish"}},        {"bubble", {"finish"}},           {"egg", {}},
      {"firework", {"finish"}},      {"flower", {"finish2"}},          {"grass", {"finish"}},
      {"light", {"finish", "done"}}, {"rain", {"finish1", "finish2"}}, {"rocket", {"finish"}},
      {"train", {"finish"}}};
  // Themes not listed here get an empty list from the lookup below, so no named bone is asked of
  // them.
  std::map<std::string, std::vector<std::string>> bones = {{"banana", {"follow_bone", "monkey_bone"}},
                                                           {"egg", {"follow_bone"}},
                                                           {"light", {"follow_bone"}},
                                                           {"firework", {"follow_bone"}},
                                                           {"rocket", {"smoke_bone"}}};
  // Reports a skeleton that fails to load but still returns it, so each caller has to check for
  // null before using it.
  auto load = [&](const std::string& name) {
    auto data = engine::SkeletonData::load(out("images/spine/number_spine/" + name));
    EXPECT_TRUE(data) << name;
    return data;
  };
  for (auto& theme : kThemes)
    for (int n = 0; n <= 9; ++n) {
      SCOPED_TRACE(theme + " " + std::to_string(n));
      auto data = load(theme + "/" + std::to_string(n) + ".json");
      if (!data) continue;
      // For a 4 this makes ten names: idle0, then run, idle and back for each of strokes 1 to 3.
      std::vector<std::string> names = {"idle0"};
      for (int k = 1; k <= kStrokeCounts[n]; ++k)
        for (auto kind : {"run", "idle", "back"}) names.push_back(kind + std::to_string(k));
      names.insert(names.end(), finishes[theme].begin(), finishes[theme].end());
      for (auto& name : names) EXPECT_TRUE(data->findAnimation(name)) << name;
      // A run beyond the last stroke would mean that the skeleton was made for another number of
      // strokes.
      EXPECT_FALSE(data->findAnimation("run" + std::to_string(kStrokeCounts[n] + 1)));
      for (auto& bone : bones[theme]) EXPECT_GE(data->findBone(bone), 0) << bone;
      if (theme == "egg" || theme == "banana") {
        // The counts are per stroke, but the bones are numbered through the whole digit: counts of
        // 3 and 4 would give bone0 to bone6, and bone7 must not exist.
        auto& counts = (theme == "egg" ? plays.eggs : plays.bananas)[n];
        int total = 0;
        for (int c : counts) total += c;
        EXPECT_GE(data->findBone("bone" + std::to_string(total - 1)), 0);
        EXPECT_LT(data->findBone("bone" + std::to_string(total)), 0);
      }
      if (theme == "flower") {
        // These bones are checked at the count itself and not one below it, unlike the eggs and
        // bananas.
        EXPECT_GE(data->findBone("Fl" + std::to_string(plays.flowers[n])), 0);
        EXPECT_LT(data->findBone("Fl" + std::to_string(plays.flowers[n] + 1)), 0);
      }
    }
  // Each skeleton file and the animations it must hold.
  std::vector<std::pair<std::string, std::vector<std::string>>> others = {
      {"light/0_light.json", {"idle0", "run1", "idle1", "back1", "finish", "done"}},
      {"bubble/0_bubble.json", {"idle0", "run1", "idle1", "back1", "finish"}},
      {"rocket/0_rocket.json", {"idle0", "run1", "idle1", "back1", "finish"}},
      {"rain/0_rain.json", {"finish1", "finish2"}}};
  for (int n = 0; n <= 9; ++n) {
    std::string d = std::to_string(n);
    others.push_back({"grass/" + d + "_finish.json", {"finish"}});
    std::vector<std::string> runs, guides;
    // The names differ in form: the runs are run1, run2 and so on, the guides guide_1, guide_2.
    for (int k = 1; k <= kStrokeCounts[n]; ++k)
      runs.push_back("run" + std::to_string(k)), guides.push_back("guide_" + std::to_string(k));
    others.push_back({"baseline/" + d + ".json", runs});
    others.push_back({"draw/" + d + ".json", runs});
    others.push_back({"guide/" + d + ".json", guides});
  }
  for (auto& [file, animations] : others) {
    auto data = load(file);
    if (!data) continue;
    for (auto& name : animations) EXPECT_TRUE(data->findAnimation(name)) << file << " " << name;
  }
  auto light = load("light/0_light.json");
  ASSERT_TRUE(light);
  EXPECT_GE(light->findBone("follow_bone"), 0);
}

// Scrubbing a run to a progress frame shows the stroke drawn up to that frame, with the tip bone on it: the drawing
// stays under the finger. Earlier strokes stay drawn and later ones hidden.
TEST_F(DigitsBake, ARunRevealsItsStrokeFromStartToEndUnderTheFrames) {
  run({"images/spine/number_spine/train", "images/csb_number"});
  auto strokes = realStrokes();
  auto plays = realPlays();
  auto data = engine::SkeletonData::load(out("images/spine/number_spine/train/5.json"));
  ASSERT_TRUE(data);
  // The layout file holds JSON text in spite of its ending, so it can be parsed directly and
  // compared with the skeleton.
  std::ifstream in(out("images/csb_number/5_draw.csb"));
  auto ofLayout = strokesOfLayout(json::parse(in));
  engine::AnimatedSkeleton skeleton(data);
  auto& slots = skeleton.skeleton().slots();
  // Looks a slot up by name and gives the share of it that is shown. An unknown slot is recorded
  // as a failure and gives -1, which is outside the range from 0 to 1.
  auto reveal = [&](const std::string& slot) {
    for (auto& s : slots)
      if (s.name() == slot) return s.reveal;
    ADD_FAILURE() << "no slot " << slot;
    return -1.f;
  };
  auto entry = skeleton.state().setAnimation(1, "run2", false);
  ASSERT_TRUE(entry);
  float duration = data->duration("run2");
  // Index 1 is the second stroke, the one that run2 draws.
  auto& frames = ofLayout[1].frames;
  float last = -1;
  // Every seventh frame is looked at, as a sample of the whole run.
  for (size_t f = 0; f < frames.size(); f += 7) {
    // Frame f ends the share (f + 1) / count of the stroke, just as the frames are placed in the
    // layout, so the end time has to be the same share of the run.
    entry->setEndTime(duration * float(f + 1) / float(frames.size()));
    skeleton.update(duration);  // the track time overtakes the end time, so the pose is the end time's
    float shown = reveal("track_2");
    EXPECT_NEAR(shown, float(f + 1) / float(frames.size()), 0.002) << "frame " << f;
    EXPECT_GT(shown, last);
    last = shown;
    // The 5 has three strokes: while the second is drawn, the first must be whole and the third
    // unseen.
    EXPECT_FLOAT_EQ(reveal("track_1"), 1);
    EXPECT_FLOAT_EQ(reveal("track_3"), 0);
    auto* tip = skeleton.skeleton().findBone("follow_bone");
    ASSERT_TRUE(tip);
    // The bone is placed from the centre of the drawing, so half of the 600 x 800 box is added
    // before it is compared with the frame.
    EXPECT_NEAR(glm::distance(tip->worldPosition() + engine::Vec2{300, 400}, frames[f]), 0, 1.0) << "frame " << f;
  }
  // Going back to an end time of 0 must hide the stroke again, so the reveal follows the end time
  // in both directions.
  entry->setEndTime(0);
  skeleton.update(0.1f);
  EXPECT_FLOAT_EQ(reveal("track_2"), 0);
  entry->setEndTime(duration);
  skeleton.update(duration);
  EXPECT_FLOAT_EQ(reveal("track_2"), 1);
}

// In the egg and banana themes the pen tip (follow_bone) passes over every object of a stroke in turn while the
// stroke is drawn, so none is skipped; in the banana finale the monkey passes over all of them from the first.
TEST_F(DigitsBake, ThePenTipAndTheMonkeyPassOverEveryObjectInTurn) {
  run({"images/spine/number_spine/banana", "images/spine/number_spine/egg"});
  auto plays = realPlays();
  constexpr float kReach = 15;  // half the pen tip's box
  for (std::string theme : {"egg", "banana"})
    for (int n = 0; n <= 9; ++n) {
      SCOPED_TRACE(theme + " " + std::to_string(n));
      auto data =
          engine::SkeletonData::load(out("images/spine/number_spine/" + theme + "/" + std::to_string(n) + ".json"));
      ASSERT_TRUE(data);
      auto& counts = (theme == "egg" ? plays.eggs : plays.bananas)[n];
      // The bone must come within reach of each object after it reached the one before (a path that crosses
      // itself may pass a later object early; the plays take an object only within two of the last one taken).
      auto passes = [&](const std::string& animation, const std::string& bone, int first, int count) {
        // Each animation gets a new skeleton, so no pose is left over from the one before.
        engine::AnimatedSkeleton skeleton(data);
        skeleton.state().setAnimation(0, animation, false);
        int next = 0;
        float duration = data->duration(animation), step = 1.f / 120;
        // One step beyond the duration is allowed, since adding up float steps could otherwise
        // stop just short of the last pose.
        for (float t = 0; t <= duration + step && next < count; t += step) {
          // The first round advances by nothing, so the starting pose is checked as well.
          skeleton.update(t == 0 ? 0 : step);
          auto tip = skeleton.skeleton().findBone(bone)->worldPosition();
          auto at = skeleton.skeleton().findBone("bone" + std::to_string(first + next))->worldPosition();
          // At most one object is taken in a step, and only the next one in order; passing near a
          // later object does not count.
          if (glm::distance(tip, at) < kReach) ++next;
        }
        EXPECT_EQ(next, count) << animation << ": bone" << first + next << " is not reached in turn";
      };
      // The number of the stroke's first object. With counts of 3 and 4, run1 is checked against
      // bone0 to bone2 and run2 against bone3 to bone6, and the finale then against all seven.
      int first = 0;
      for (size_t k = 0; k < counts.size(); ++k) {
        passes("run" + std::to_string(k + 1), "follow_bone", first, counts[k]);
        first += counts[k];
      }
      if (theme == "banana") passes("finish", "monkey_bone", 0, first);
    }
}

// A look the planner cannot use stops the bake with the file and the reason.
TEST(DigitLooks, ABrokenLookFailsThePlanWithItsFileAndReason) {
  auto art = fs::temp_directory_path() / ("digits-looks-" + std::to_string(::getpid()));
  fs::create_directories(art / "digits" / "skeletons");
  // The real strokes and plays go along, so that the look is the only thing wrong with this art
  // folder.
  for (auto name : {"strokes.json", "plays.json"})
    fs::copy_file(kArt + "/digits/" + name, art / "digits" / name, fs::copy_options::overwrite_existing);
  // A layer without faults, for the cases whose mistake lies elsewhere.
  const json band = {{"name", "band"}, {"width", 60}, {"color", "#ff8f3a"}};
  struct Case {
    json look;
    std::string reason;
  };
  // Each look has one mistake, and the misspelt "widht" is meant to be there. The two looks with
  // rails differ in the period: without it the planner asks for one, with it the planner gets as
  // far as finding that the picture is not in the folder.
  std::vector<Case> cases = {
      {{{"main", {{"layers", {band}}, {"finishes", {{"finish", {{"reveal", {"glow"}}}}}}}}}, "no layer glow"},
      {{{"main", {{"layers", {{{"name", "band"}, {"widht", 60}}}}}}}, "unknown setting \"widht\""},
      {{{"main", {{"layers", {{{"name", "band"}, {"color", "orange"}}}}}}}, "is not a colour"},
      {{{"main", {{"layers", {{{"name", "band"}, {"tile", "rails"}}}}}}}, "needs its \"period\""},
      {{{"main", {{"riders", {{{"element", "engine"}}}}}}}, "rides follow_bone, not in \"bones\""},
      {{{"main", {{"bones", {"tail_bone"}}}}}, "unknown bone tail_bone"},
      {{{"main",
         {{"layers", {band}},
          {"finishes",
           {{"finish", {{"pulse", {{"layer", "band"}, {"colors", {"#fff", "#000"}}, {"period", 0.2}}}}}}}}}},
       "quicker than a third of a second"},
      {{{"main", {{"layers", {{{"name", "band"}, {"tile", "rails"}, {"period", 30}}}}}}}, "which is missing"},
  };
  for (auto& c : cases) {
    // Each case overwrites the same file. The stream is a temporary, so the file is written and
    // closed before the plan reads it.
    std::ofstream(art / "digits" / "skeletons" / "broken.json") << c.look.dump();
    bake::Context context{art.string(), (art / "out").string(), (art / "work").string(), ""};
    // A new plan for each case keeps the errors from adding up.
    bake::Plan plan;
    bake::planDigits(context, plan);
    // One mistake must give exactly one error, not a trail of others that follow from it.
    ASSERT_EQ(plan.errors.size(), 1u) << c.look.dump();
    EXPECT_THAT(plan.errors[0], testing::HasSubstr("broken.json")) << c.reason;
    EXPECT_THAT(plan.errors[0], testing::HasSubstr(c.reason));
  }
  fs::remove_all(art);
}
