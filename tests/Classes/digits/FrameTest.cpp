// The frame shared by the three digit plays: buttons and progress, the layout and the markers, the hand guide,
// the ways out, and the drag wiring of the tracing plays, on plays of the test's own over test art.
#include <gmock/gmock.h>

#include "FrameFixture.h"
#include "app/SceneManager.h"
#include "digits/AutoActionNumberScene.h"
#include "digits/DrawNumberScene.h"
#include "digits/MenuChooseNumberScene.h"
#include "digits/NumberPlayScene.h"
#include "digits/StrokeTraceScene.h"
#include "digits/TouchActionNumberScene.h"
#include "render/ParticleSystem.h"

using namespace frametest;
using engine::Vec2;
using testing::HasSubstr;

namespace {

// A play with nothing of its own but the layout.
template <int M>
struct FramePlay : NumberPlayScene {
  FramePlay() : NumberPlayScene(M) {}
  void createGamePlay() override { loadLayout(M == 3 ? 100 : 150, M != 1); }
  void createDotStep() override {
    NumberPlayScene::createDotStep();
    ++dotSteps;
  }
  int dotSteps = 0;
};

// A tracing play without skeletons: it records what the drag tells it.
struct TracePlay : StrokeTraceScene {
  TracePlay() : StrokeTraceScene(2) {}
  void createGamePlay() override {
    if (!loadLayout(150, true)) return;
    readStrokeData(nullptr);
    createDragDot();
    touchForSpriteTouch();
  }
  std::vector<engine::SkeletonNode*> scrubbedSkeletons() const override { return {}; }
  void playMoveSound() override { Lib::playSoundOne(soundPath("draw_3")); }
  void showDotStep() override {
    ++releases;
    tracer.release();
    tracer.makeReady();
    moveDragDotToStart();
  }
  void onAllStrokesDone() override { ++completions; }
  int releases = 0, completions = 0;
};

struct Frame : FrameFixture {
  std::vector<std::string> interstitials;
  engine::Ptr<engine::CustomListener> recorder;

  void SetUp() override {
    FrameFixture::SetUp();
    recorder = engine::Director::instance().events().addCustomListener(
        "admobInterstialEvent", [this](engine::CustomEvent& e) { interstitials.push_back(e.name); });
    SceneManager::getInstance()->setFactory(MENU_CHOOSE_NUMBER_SCENE,
                                            [] { return MenuChooseNumberScene::createScene(); });
  }
  static void setProgress(bool gp1, bool gp2, bool gp3) {
    auto& store = engine::KeyValueStore::instance();
    store.setBool("7_GAME_PLAY_1", gp1);
    store.setBool("7_GAME_PLAY_2", gp2);
    store.setBool("7_GAME_PLAY_3", gp3);
  }
  template <int M>
  FramePlay<M>* showPlay() {
    show(NumberPlayScene::createSceneWith<FramePlay<M>>());
    return layer<FramePlay<M>>();
  }
};

// What a mode button shows: 'S' open with the star, 'N' open with its numeral, 'L' locked near the bottom edge.
char look(NumberPlayScene* play, int m) {
  engine::Button* button = play->modeButton(m);
  const std::string& badge = play->modeBadges[size_t(m - 1)]->source();
  bool star = badge == "images/number_spine/button_star/star.png";
  EXPECT_TRUE(star || badge == "images/number_spine/" + std::to_string(m) + "_roman.png") << badge;
  if (button->normalName() == "images/number_spine/button_disable.png") {
    EXPECT_FALSE(star);
    EXPECT_FLOAT_EQ(button->position().y, (80 / 2 + 5) * FrameFixture::kScale);
    return 'L';
  }
  EXPECT_EQ(button->normalName(), "images/number_spine/button_star/button_star.png");
  EXPECT_FLOAT_EQ(button->position().y, 160 * FrameFixture::kScale);
  return star ? 'S' : 'N';
}

}  // namespace

TEST_F(Frame, ModeButtonsFollowTheProgressOfTheDigit) {
  struct Case {
    int play;
    bool gp1, gp2, gp3;
    const char* looks;
  };
  const Case cases[] = {
      {1, false, false, false, "NLL"}, {1, true, false, false, "SNL"}, {1, true, true, false, "SSN"},
      {1, false, true, false, "NSN"},  {1, false, false, true, "NLS"}, {1, true, true, true, "SSS"},
      {2, false, false, false, "SNL"}, {2, false, true, false, "SSN"}, {2, false, false, true, "SNS"},
      {3, false, false, false, "SSN"}, {3, false, false, true, "SSS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "play " << c.play << " keys " << c.gp1 << c.gp2 << c.gp3);
    setProgress(c.gp1, c.gp2, c.gp3);
    // Another digit's progress changes nothing.
    engine::KeyValueStore::instance().setBool("6_GAME_PLAY_1", true);
    engine::KeyValueStore::instance().setBool("6_GAME_PLAY_2", true);
    NumberPlayScene* play = c.play == 1   ? static_cast<NumberPlayScene*>(showPlay<1>())
                            : c.play == 2 ? static_cast<NumberPlayScene*>(showPlay<2>())
                                          : static_cast<NumberPlayScene*>(showPlay<3>());
    ASSERT_TRUE(play);
    std::string looks = {look(play, 1), look(play, 2), look(play, 3)};
    EXPECT_EQ(looks, c.looks);
    EXPECT_EQ(play->mode2Enabled, looks[1] != 'L');
    EXPECT_EQ(play->mode3Enabled, looks[2] != 'L');
    EXPECT_FLOAT_EQ(play->modeButton(1)->position().x, 750.f * 178 / 750);
    EXPECT_FLOAT_EQ(play->modeButton(3)->position().x, 750.f * 572 / 750);
    engine::Director::instance().reset();
  }
}

TEST_F(Frame, OpeningMarkersFlyToTheStrokesThenTheMarkersStand) {
  auto* play = showPlay<1>();
  ASSERT_EQ(play->strokeCount, 2);
  ASSERT_EQ(play->openingMarkers.size(), 4u);
  const auto strokes = sevenStrokes();
  const Vec2 targets[] = {onScreen(strokes[0].from), onScreen(strokes[0].to), onScreen(strokes[1].from),
                          onScreen(strokes[1].to)};
  wait(1.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(play->openingMarkers[size_t(i)]->position().x, targets[i].x, 0.01) << i;
    EXPECT_NEAR(play->openingMarkers[size_t(i)]->position().y, targets[i].y, 0.01) << i;
  }
  EXPECT_EQ(played("sounds/number_spine/start_game.mp3"), 1u);
  EXPECT_EQ(play->dotSteps, 0);
  wait(1.05);
  EXPECT_EQ(play->dotSteps, 1);
  for (auto& marker : play->openingMarkers) EXPECT_FALSE(marker->isVisible());
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    auto& start = play->startMarkers[size_t(k)];
    auto& end = play->endMarkers[size_t(k)];
    ASSERT_TRUE(start && end);
    EXPECT_LT(glm::distance(start->position(), targets[2 * k]), 0.01);
    EXPECT_LT(glm::distance(end->position(), targets[2 * k + 1]), 0.01);
    EXPECT_EQ(start->localZ(), 505 - k);
    EXPECT_EQ(end->localZ(), 500);
    EXPECT_FLOAT_EQ(start->scale(), kScale);
    EXPECT_EQ(start->children().back()->source(), "images/number_spine/" + std::to_string(k + 1) + "_small.png");
    EXPECT_EQ(end->children().back()->source(), "images/number_spine/button_1/circle.png");
  }
  EXPECT_FALSE(play->startMarkers[2]);
  // Play 1's hand stands on stroke 1's start and pulses.
  ASSERT_TRUE(play->guideHand->isVisible());
  EXPECT_LT(glm::distance(play->guideHand->position(), targets[0]), 0.01);
  float low = 10, high = 0;
  for (int f = 0; f < 120; ++f) {
    frame();
    low = std::min(low, play->guideHand->scale());
    high = std::max(high, play->guideHand->scale());
  }
  EXPECT_NEAR(low, 0.4f * kScale, 0.02);
  EXPECT_NEAR(high, 0.6f * kScale, 0.02);
  EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(Frame, TracingPlaysWalkTheHandAndTurnTheEndShapes) {
  auto* play = showPlay<2>();
  wait(2.05);
  ASSERT_TRUE(play->guideHand->isVisible());
  const auto& dots = play->allDotPositions;
  ASSERT_EQ(dots.size(), 17u);
  EXPECT_LT(glm::distance(dots[7], onScreen(sevenStrokes()[1].from)), 0.01);
  // A step of 0.25 s to each dot in turn, then from the first again: the places the hand stands on, in order
  // (stroke 2 begins where stroke 1 ends, so that place counts once; the jump back leaves the last dot within the
  // frame that reaches it).
  auto same = [](Vec2 a, Vec2 b) { return glm::distance(a, b) < 0.5f; };
  std::vector<Vec2> visits, expected;
  for (int f = 0; f < 60 * 5; ++f) {
    frame();
    for (Vec2 dot : dots)
      if (same(play->guideHand->position(), dot) && (visits.empty() || !same(visits.back(), dot)))
        visits.push_back(dot);
  }
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2})
    if (expected.empty() || !same(expected.back(), dots[size_t(i)])) expected.push_back(dots[size_t(i)]);
  ASSERT_GE(visits.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(same(visits[i], expected[i])) << "visit " << i;
  auto* shape = play->endMarkers[0]->children().back().get();
  EXPECT_EQ(shape->source(), "images/number_spine/button_2/triangle.png");
  float before = shape->rotation();
  wait(1.0);
  EXPECT_NEAR(std::fmod(shape->rotation() - before + 360, 360.f), 90, 1);
}

TEST_F(Frame, GuideKeySetHidesTheHand) {
  engine::KeyValueStore::instance().setBool("GUIDE_MODE_1_7", true);
  auto* first = showPlay<1>();
  wait(2.1);
  EXPECT_FALSE(first->guideHand->isVisible());
  engine::Director::instance().reset();
  // The key of one play leaves the others' hands alone.
  auto* third = showPlay<3>();
  wait(2.1);
  EXPECT_TRUE(third->guideHand->isVisible());
}

// A broken layout is logged and the play offers only its buttons.
TEST_F(Frame, BrokenLayoutOffersOnlyTheButtons) {
  struct Case {
    const char* name;
    std::string layout;  // "" for no file at all
    bool tracing;        // the frames are read
    const char* logged;
    int strokes;
  };
  const Case cases[] = {
      {"no file", "", false, "images/csb_number/7_draw.csb", 0},
      {"no stroke count", layoutOf(sevenStrokes(), "NUMBER"), false, "NUMBER", 0},
      {"stroke count 4", layoutOf(sevenStrokes(), "", 4), false, "NUMBER", 0},
      {"no dot count", layoutOf(sevenStrokes(), "STEP_2"), false, "STEP_2", 0},
      {"a dot missing", layoutOf(sevenStrokes(), "DOT_2_9"), false, "DOT_2_9", 0},
      {"a frame missing", layoutOf(sevenStrokes(), "frame_1_3"), true, "frame_1_3", 0},
      {"a frame missing, frames not read", layoutOf(sevenStrokes(), "frame_1_3"), false, nullptr, 2},
      {"not a layout", "{", false, "images/csb_number/7_draw.csb", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    missing.clear();
    if (c.layout.empty())
      fs::remove(res / "images/csb_number/7_draw.csb");
    else
      writeLayout(7, c.layout);
    NumberPlayScene* play =
        c.tracing ? static_cast<NumberPlayScene*>(showPlay<2>()) : static_cast<NumberPlayScene*>(showPlay<1>());
    wait(2.1);
    EXPECT_EQ(play->strokeCount, c.strokes);
    EXPECT_EQ(play->openingMarkers.size(), size_t(2 * c.strokes));
    EXPECT_EQ(bool(play->startMarkers[0]), c.strokes > 0);
    if (c.logged) {
      ASSERT_FALSE(missing.empty());
      EXPECT_THAT(missing.front(), HasSubstr(c.logged));
    } else {
      EXPECT_TRUE(missing.empty());
    }
    // The buttons still work.
    tap(play->modeButton(1));
    EXPECT_FALSE(play->buttonsEnabled);
    engine::Director::instance().reset();
  }
}

TEST_F(Frame, ModeButtonsSwitchPlaysOnceAndLockedOnesAreIgnored) {
  setProgress(false, false, false);
  auto* play = showPlay<1>();
  tap(play->modeButton(2));  // locked
  EXPECT_TRUE(play->buttonsEnabled);
  EXPECT_EQ(played("sounds/number_spine/button_sound.mp3"), 0u);
  tap(play->modeButton(1));
  tap(play->modeButton(1));
  EXPECT_EQ(played("sounds/number_spine/button_sound.mp3"), 1u);
  EXPECT_FALSE(play->buttonsEnabled);
  wait(0.4);
  EXPECT_EQ(layer<FramePlay<1>>(), play);
  wait(0.2);
  // The play's own button opens a fresh play 1 for the same digit and theme.
  EXPECT_TRUE(layer<AutoActionNumberScene>());
  EXPECT_EQ(Lib::index_number_spine, 7);
  EXPECT_TRUE(interstitials.empty());
}

TEST_F(Frame, BackFromPlayOneTakesTheInterstitialRoad) {
  auto* play = showPlay<1>();
  tap(play->backButton.get());
  tap(play->modeButton(1));  // ignored: leaving already
  EXPECT_EQ(played("sounds/number_spine/button_sound.mp3"), 1u);
  wait(0.38);  // the taps took four frames
  EXPECT_TRUE(interstitials.empty());
  wait(0.1);
  EXPECT_EQ(interstitials.size(), 1u);
  EXPECT_EQ(layer<FramePlay<1>>(), play);
  wait(0.3 + 0.6);  // 0.2 s to the reward, then the fade
  EXPECT_TRUE(layer<MenuChooseNumberScene>());
  EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneType(), MENU_CHOOSE_NUMBER_SCENE);
}

TEST_F(Frame, BackFromPlayThreeReplacesTheSceneAtOnce) {
  auto* play = showPlay<3>();
  tap(play->backButton.get());
  wait(0.55);
  EXPECT_TRUE(layer<MenuChooseNumberScene>());
  EXPECT_TRUE(interstitials.empty());
}

// The drag of the tracing plays, wired to touches: the press on the drag dot, the moves by their deltas, the
// completion of each stroke, the release.
TEST_F(Frame, DragAlongTheStrokesThroughTouches) {
  show(NumberPlayScene::createSceneWith<TracePlay>());
  auto* play = layer<TracePlay>();
  const auto strokes = sevenStrokes();
  Vec2 start = onScreen(strokes[0].from);
  down(start);  // during the opening: not ready yet
  up(start);
  EXPECT_EQ(play->releases, 0);
  wait(2.1);
  ASSERT_TRUE(play->tracer.isReady);
  EXPECT_LT(glm::distance(play->dragDot->position(), start), 0.01);
  EXPECT_FALSE(play->dragDot->isVisible());

  down(start + Vec2{100, 0});  // beside the drag dot: refused, the hand walks on
  EXPECT_TRUE(play->guideHand->isVisible());
  EXPECT_FALSE(stored("GUIDE_MODE_2_7"));

  down(start + Vec2{20, -20});
  EXPECT_FALSE(play->guideHand->isVisible());
  EXPECT_TRUE(stored("GUIDE_MODE_2_7"));
  EXPECT_FALSE(play->tracer.isReady);
  // The moves follow the finger's deltas, not its place.
  moveTo(start + Vec2{30, -20});
  EXPECT_LT(glm::distance(play->dragDot->position(), start + Vec2{10, 0}), 0.01);
  dragTo(onScreen(strokes[0].to) + Vec2{20, -20}, 12);
  EXPECT_TRUE(play->tracer.strokeDone[0]);
  EXPECT_EQ(played("sounds/number_spine/done_step.mp3"), 1u);
  EXPECT_GE(played("sounds/number_spine/draw_3.mp3"), 5u);
  EXPECT_EQ(made(play, "particles/particle_done_one.plist").size(), 1u);
  // Stroke 2 starts where stroke 1 ended, so the same drag goes on down it.
  EXPECT_TRUE(play->tracer.onPath);
  dragTo(onScreen(strokes[1].to) + Vec2{20, -20}, 12);
  EXPECT_TRUE(play->tracer.isFinished);
  EXPECT_EQ(play->completions, 1);
  up(finger.location);
  EXPECT_EQ(play->releases, 0);  // nothing after the end
  EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(Frame, ReleaseSendsTheDragBackAndLeavingRefusesPresses) {
  show(NumberPlayScene::createSceneWith<TracePlay>());
  auto* play = layer<TracePlay>();
  wait(2.1);
  Vec2 start = onScreen(sevenStrokes()[0].from);
  down(start);
  dragTo(start + Vec2{150, 0}, 10);
  up(finger.location);
  EXPECT_EQ(play->releases, 1);
  EXPECT_LT(glm::distance(play->dragDot->position(), start), 0.01);
  // Once a button is tapped the drag refuses new presses.
  tap(play->modeButton(2));
  down(start);
  EXPECT_TRUE(play->tracer.isReady);
}
