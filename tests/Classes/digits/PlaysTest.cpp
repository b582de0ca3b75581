/*
 * Drives the digit chooser and the three plays behind it with simulated touches and frames, and
 * checks the sounds, stored records, button locks and skeleton tracks that result. The play
 * fixtures build on PlayStage: open() picks the digit and themes, shows the scene, keeps its layer
 * in play and waits out the opening, so it must run before a test touches the play. Play 1 runs a
 * tapped stroke on track 0, while play 2 scrubs track 1 under a dragged finger. Strokes and dots
 * are indexed from 0, but run animations from 1, so stroke 0 shows "run1".
 */
#include <gmock/gmock.h>

#include <set>

#include "PlayStage.h"
#include "digits/AutoActionNumberScene.h"
#include "digits/DrawNumberScene.h"
#include "digits/MenuChooseNumberScene.h"
#include "digits/TouchActionNumberScene.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// --- The chooser ---

using Chooser = PlayStage;

TEST_F(Chooser, ADigitIsSpokenAndOpensItsFirstPlayASecondLaterWithTwoDifferentThemes) {
  show(MenuChooseNumberScene::createScene());
  auto* menu = layer<MenuChooseNumberScene>();
  ASSERT_TRUE(menu);
  tap(centre(menu->digitButton(7)));
  EXPECT_EQ(Lib::index_number_spine, 7);
  EXPECT_THAT(sounds, Contains("number/En/7.mp3"));
  EXPECT_THAT(themeNames, Contains(Lib::effect_number_first));
  EXPECT_THAT(themeNames, Contains(Lib::effect_number_second));
  EXPECT_NE(Lib::effect_number_first, Lib::effect_number_second);

  // A second tap within that second, on a digit or on home, changes nothing.
  const std::string first = Lib::effect_number_first;
  tap(centre(menu->digitButton(3)));
  tap(centre(menu->home()));
  EXPECT_EQ(Lib::index_number_spine, 7);
  EXPECT_EQ(Lib::effect_number_first, first);
  EXPECT_EQ(played("sounds/number_spine/button_sound.mp3"), 0u);
  EXPECT_THAT(built, IsEmpty());

  // The two waits bracket the delay of one second: after 0.9 s the chooser must still be up, and
  // 0.2 s later the play must have replaced it.
  wait(0.9);
  EXPECT_TRUE(layer<MenuChooseNumberScene>());
  wait(0.2);
  auto* play = layer<AutoActionNumberScene>();
  ASSERT_TRUE(play);
  EXPECT_EQ(play->digit(), 7);
  EXPECT_EQ(play->themeName, first);
}

TEST_F(Chooser, TheTwoThemesAreDrawnAnewOnEveryTapAndNeverAlike) {
  std::set<std::string> firsts;
  for (int i = 0; i < 40; ++i) {
    // The chooser reseeds from the clock in seconds when it is built.
    engine::Clock::instance().advance(1);
    // A chooser that has taken a digit refuses further taps, so every round needs a new one.
    show(MenuChooseNumberScene::createScene());
    tap(centre(layer<MenuChooseNumberScene>()->digitButton(i % 10)));
    ASSERT_NE(Lib::effect_number_first, Lib::effect_number_second);
    firsts.insert(Lib::effect_number_first);
    // The tap has left the opening of a play pending; the stage is cleared before the next round
    // builds its chooser.
    engine::Director::instance().reset();
  }
  // A loose bound, since the draws are random: a chooser that drew the same theme each time would
  // give a set of size 1.
  EXPECT_GT(firsts.size(), 3u);
}

TEST_F(Chooser, HomeSoundsAndFadesToTheMenuAtOnce) {
  show(MenuChooseNumberScene::createScene());
  // No wait follows the tap, so the scene change must be asked for within the tap itself, unlike a
  // digit's, which comes a second later.
  tap(centre(layer<MenuChooseNumberScene>()->home()));
  EXPECT_THAT(built, ElementsAre(SELECT_MODE_SCENE));
  EXPECT_THAT(sounds, ElementsAre("sounds/number_spine/button_sound.mp3"));
}

TEST_F(Chooser, WithTheSoundOffTheDigitIsNotSpokenButItsPlayOpens) {
  GameManager::getInstance()->setSoundOn(false);
  show(MenuChooseNumberScene::createScene());
  tap(centre(layer<MenuChooseNumberScene>()->digitButton(2)));
  wait(1.1);
  EXPECT_THAT(sounds, Not(Contains("number/En/2.mp3")));
  EXPECT_TRUE(layer<AutoActionNumberScene>());
}

// --- Play 1: the animated drawing ---

struct Drawing : PlayStage {
  AutoActionNumberScene* play = nullptr;

  // The first theme is the one this play shows; the second belongs to play 2 and is fixed here.
  // ASSERT_TRUE can stand only in a function returning void, so the layer is handed over through
  // the field.
  void open(int digit, const std::string& theme) {
    choose(digit, theme, "rain");
    show(AutoActionNumberScene::createScene());
    play = layer<AutoActionNumberScene>();
    ASSERT_TRUE(play);
    wait(2.1);  // the opening markers
  }
  void tapMarker(int stroke) { tap(centre(play->startMarkers[size_t(stroke)].get())); }
  // From the tap on a start marker to the next stroke being ready: the run, the end marker's pulse, the rest.
  static double strokeTime() { return kRun + 0.5 + kRest + 0.1; }
};

TEST_F(Drawing, EachStrokeIsDrawnInTurnAndTheLastRecordsThePlayAndUnlocksPlayTwo) {
  open(1, "rain");
  EXPECT_EQ(played("sounds/number_spine/start_game.mp3"), 1u);
  EXPECT_TRUE(play->isModeButtonLocked(2));

  tapMarker(1);  // stroke 2 before stroke 1: refused
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 0u);

  tapMarker(0);
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 1u);
  EXPECT_THAT(loops, Contains("sounds/number_spine/rain_move.mp3"));
  EXPECT_EQ(playing(play->mainSkeleton.get(), 0), "run1");
  EXPECT_EQ(playing(play->baselineSkeleton.get(), 0), "run1");
  EXPECT_EQ(play->startMarkers[0]->localZ(), 500);

  // Stops between the end of the run and the end of the rest: the stroke already counts as done
  // and idles, but the next marker must still refuse.
  wait(kRun + 0.1);
  EXPECT_EQ(played("sounds/number_spine/done_step.mp3"), 1u);
  EXPECT_EQ(playing(play->mainSkeleton.get(), 0), "idle1");
  tapMarker(1);  // the rest is not over yet
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 1u);

  // Together with the kRun + 0.1 above this makes strokeTime(), so stroke 2 is now ready.
  wait(0.5 + kRest);
  tapMarker(0);  // played already
  tapMarker(1);
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 2u);
  EXPECT_EQ(playing(play->mainSkeleton.get(), 0), "run2");
  // One of two strokes is done, and the record must wait for the last.
  EXPECT_FALSE(stored("1_GAME_PLAY_1"));

  wait(strokeTime());
  EXPECT_TRUE(play->isFinished);
  EXPECT_TRUE(stored("1_GAME_PLAY_1"));
  EXPECT_FALSE(stored("1_GAME_PLAY_2"));
  EXPECT_FALSE(play->startMarkers[0]->isVisible());
  EXPECT_THAT(loops, Contains("sounds/number_spine/rainbow_action.mp3"));  // the rain's finale
  EXPECT_FALSE(play->mode2Enabled);
  // The record is written as the digit is finished, but the button for play 2 opens later: still
  // disabled just above, enabled 1.6 s on.
  wait(1.6);
  EXPECT_TRUE(play->mode2Enabled);
  EXPECT_FALSE(play->isModeButtonLocked(2));
  EXPECT_TRUE(play->isModeButtonLocked(3));
  // The number in front of the key is the digit, so finishing 1 must leave the record of 0 alone.
  EXPECT_FALSE(stored("0_GAME_PLAY_1"));
}

TEST_F(Drawing, AReleaseOutsideTheMarkerLeavesTheStrokeToTryAgain) {
  open(0, "train");
  const engine::Vec2 at = centre(play->startMarkers[0].get());
  // The press by itself must not start the stroke. The marker acts on the release, and this one
  // lands 200 px to the side.
  down(at);
  up(at + engine::Vec2{200, 0});
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 0u);
  EXPECT_TRUE(play->isReady);
  tapMarker(0);
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 1u);
}

TEST_F(Drawing, ThreeSecondsWithoutATapMakeTheNextMarkerPulseUntilItIsTouched) {
  open(1, "egg");
  engine::Sprite* first = play->startMarkers[0].get();
  // The three seconds run from the end of the opening, not from the scene's start. With the 2.1 s
  // spent in open(), 4.8 s have passed here and the marker is still at rest; 0.4 s later it
  // pulses.
  wait(2.7);
  EXPECT_EQ(first->runningActionCount(), 0u);
  wait(0.4);
  EXPECT_GT(first->runningActionCount(), 0u);
  tapMarker(0);
  // The tap can catch the pulse at any size, so stopping it must also put the scale back to 1.
  EXPECT_FLOAT_EQ(first->scale(), 1.0f);
  // Silent through the drawing and the rest; three seconds after the rest the next marker pulses.
  wait(strokeTime() + 2.7);
  EXPECT_EQ(play->startMarkers[1]->runningActionCount(), 0u);
  wait(0.4);
  EXPECT_GT(play->startMarkers[1]->runningActionCount(), 0u);
}

TEST_F(Drawing, APlayedFirstMarkerStillSilencesTheHintButALaterPlayedMarkerDoesNot) {
  open(4, "rain");  // three strokes
  tapMarker(0);
  wait(strokeTime());
  tapMarker(0);  // played: refused, yet the hint's timer stops and stays off
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 1u);
  // Longer than the three seconds of the hint, so a timer still running would have shown itself by
  // now.
  wait(3.5);
  EXPECT_FALSE(play->idleTimerOn);
  EXPECT_EQ(play->startMarkers[1]->runningActionCount(), 0u);

  // Playing the proper next stroke brings the timer back, which the second half of the test relies
  // on.
  tapMarker(1);
  wait(strokeTime());
  tapMarker(1);  // played too, but not the first: the timer counts on
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 2u);
  EXPECT_TRUE(play->idleTimerOn);
  wait(3.1);
  EXPECT_GT(play->startMarkers[2]->runningActionCount(), 0u);
}

TEST_F(Drawing, TheBackButtonTakesTheInterstitialRoadToTheChooser) {
  open(0, "bubble");
  tap(centre(play->backButton.get()));
  tapMarker(0);  // leaving: the markers refuse
  EXPECT_EQ(played("sounds/number_spine/click_dot.mp3"), 0u);
  wait(0.8);
  EXPECT_THAT(built, ElementsAre(MENU_CHOOSE_NUMBER_SCENE));
}

// --- Play 2: the finger trace ---

struct Trace : PlayStage {
  TouchActionNumberScene* play = nullptr;

  void open(int digit, const std::string& theme) {
    choose(digit, "rain", theme);
    show(TouchActionNumberScene::createScene());
    play = layer<TouchActionNumberScene>();
    ASSERT_TRUE(play);
    wait(2.1);
  }
  engine::Vec2 dotAt(int stroke, int i) const { return play->dotPosition(stroke, i); }
  void trace(int stroke, int last) {
    // Qualified because the two-int trace above hides the base class's, which takes a function
    // from dot index to position.
    PlayStage::trace([&](int i) { return dotAt(stroke, i); }, last);
  }
  void traceWhole(int stroke) {
    trace(stroke, kDots - 1);
    up(dotAt(stroke, kDots - 1));
    frame();
  }
  // Tells how far the stroke is drawn: the end time of the run on the track. An empty track gives
  // -1, which keeps it apart from 0, a run set up with nothing drawn yet.
  float runEnd(int track = 1) const {
    auto entry = play->mainSkeleton->current(track);
    return entry ? entry->endTime() : -1;
  }
};

TEST_F(Trace, FollowingEveryStrokeRecordsThePlayAndUnlocksPlayThree) {
  open(1, "rain");
  EXPECT_TRUE(play->isModeButtonLocked(3));
  // Dot 3 is the last of the stroke, so stopping at dot 2 must leave the run partly shown, with
  // its end strictly between 0.4 and 1 times kRun.
  trace(0, 2);
  EXPECT_EQ(playing(play->mainSkeleton.get(), 1), "run1");
  EXPECT_GT(runEnd(), 0.4f * kRun);
  EXPECT_LT(runEnd(), kRun);
  // Reaching the last dot completes the stroke with the finger still down; track 1 has moved on to
  // "run2" before the release below.
  dragTo(dotAt(0, 3), 8);
  EXPECT_EQ(played("sounds/number_spine/done_step.mp3"), 1u);
  EXPECT_EQ(playing(play->mainSkeleton.get(), 1), "run2");  // the next stroke starts from nothing
  up(dotAt(0, 3));
  frame();
  EXPECT_FALSE(stored("1_GAME_PLAY_2"));

  traceWhole(1);
  EXPECT_TRUE(play->tracer.isFinished);
  EXPECT_TRUE(stored("1_GAME_PLAY_2"));
  EXPECT_FALSE(stored("1_GAME_PLAY_3"));
  EXPECT_THAT(loops, Contains("sounds/number_spine/rainbow_action.mp3"));
  EXPECT_FALSE(play->mode3Enabled);
  wait(1.6);
  EXPECT_TRUE(play->mode3Enabled);
  EXPECT_FALSE(play->isModeButtonLocked(3));
}

TEST_F(Trace, LettingGoTooEarlyWipesTheStrokeAndReturnsToItsStart) {
  open(0, "bubble");
  trace(0, 2);
  ASSERT_GT(runEnd(), 0);
  // In this theme a stroke let go early is wiped at once, within a frame; the grass and train
  // themes wind it back instead.
  up(dotAt(0, 2));
  frame();
  EXPECT_EQ(playing(play->mainSkeleton.get(), 1), "idle0");
  EXPECT_LT(glm::distance(play->dragDot->position(), dotAt(0, 0)), 0.01f);
  EXPECT_TRUE(play->tracer.isReady);
  // The next press starts the stroke from nothing.
  down(dotAt(0, 0));
  EXPECT_EQ(playing(play->mainSkeleton.get(), 1), "run1");
  EXPECT_EQ(runEnd(), 0);
}

TEST_F(Trace, ADragFarOffThePathWipesTheStrokeAndItsEggs) {
  open(1, "egg");
  trace(0, 2);
  EXPECT_TRUE(play->theme()->eggs.at(0)->isVisible());
  // The finger stays down here: leaving the path is enough to wipe the stroke, without a release.
  dragTo(dotAt(0, 2) + engine::Vec2{200, 0}, 8);
  EXPECT_EQ(runEnd(), 0);
  EXPECT_FALSE(play->tracer.onPath);
  // The eggs of the first stroke lead the list, so indices below counts[0] cover that stroke.
  for (int i = 0; i < play->theme()->eggs.counts[0]; ++i) EXPECT_FALSE(play->theme()->eggs.at(i)->isVisible()) << i;
}

TEST_F(Trace, GrassWindsAStrokeLetGoOnThePathBackDotByDot) {
  open(0, "grass");
  trace(0, 2);
  const float drawn = runEnd();
  const size_t before = played("sounds/number_spine/grass_move.mp3");
  up(dotAt(0, 2));
  EXPECT_TRUE(play->isRewinding());
  std::vector<float> ends;
  // The end is sampled frame by frame until "back1" takes over the track. The limit of 60 frames
  // makes a rewind that never ends fail the check below instead of hanging the test.
  for (int i = 0; i < 60 && playing(play->mainSkeleton.get(), 1) == "run1"; ++i) {
    ends.push_back(runEnd());
    frame();
  }
  EXPECT_EQ(playing(play->mainSkeleton.get(), 1), "back1");
  ASSERT_FALSE(ends.empty());
  EXPECT_LT(ends.front(), drawn);
  // Sorted when read backwards means the end never grows during the rewind; equal neighbours are
  // allowed.
  EXPECT_TRUE(std::is_sorted(ends.rbegin(), ends.rend()));
  // Asks for at least two more sounds than before the release, as one alone would not show that
  // the rewind sounds dot by dot.
  EXPECT_GT(played("sounds/number_spine/grass_move.mp3"), before + 1);
  down(dotAt(0, 0));  // refused while it winds back
  EXPECT_EQ(playing(play->mainSkeleton.get(), 1), "back1");
  up(dotAt(0, 0));
  wait(kBack + 0.1);
  EXPECT_TRUE(play->tracer.isReady);
  EXPECT_EQ(playing(play->mainSkeleton.get(), 1), "run1");
  EXPECT_EQ(runEnd(), 0);
}

// A release in the train theme right after a press shows nothing of the new stroke: the rewind starts from the
// press, not from where the stroke before ended.
TEST_F(Trace, TrainRewindNeverShowsAStrokeThatWasNotDrawn) {
  open(1, "train");
  traceWhole(0);
  wait(kBack + 0.1);
  ASSERT_TRUE(play->tracer.isReady);
  down(dotAt(1, 0));
  // The entry is held here because the release puts "back2" on the track, after which current(1)
  // no longer gives the run whose end is checked.
  auto run2 = play->mainSkeleton->current(1);
  ASSERT_TRUE(run2);
  EXPECT_EQ(run2->animationName(), "run2");
  frame();
  up(dotAt(1, 0));
  EXPECT_EQ(run2->endTime(), 0);
  EXPECT_EQ(playing(play->mainSkeleton.get(), 1), "back2");
}

TEST_F(Trace, ThreeSecondsWithoutAPressMakeTheStartMarkerPulse) {
  open(0, "light");
  engine::Sprite* marker = play->startMarkers[0].get();
  wait(2.7);
  EXPECT_EQ(marker->runningActionCount(), 0u);
  wait(0.4);
  EXPECT_GT(marker->runningActionCount(), 0u);
  // The press alone stops the pulse and restores the size; no release is needed.
  down(dotAt(0, 0));
  EXPECT_EQ(marker->runningActionCount(), 0u);
  EXPECT_FLOAT_EQ(marker->scale(), 1.0f);
}

TEST_F(Trace, DigitZeroInTheRocketThemeScrubsThreeSkeletons) {
  open(0, "rocket");
  // Asserted, not expected, because the loop below dereferences extraSkeleton.
  ASSERT_TRUE(play->hasExtraSkeleton);
  trace(0, 2);
  for (auto* skeleton : {play->mainSkeleton.get(), play->extraSkeleton.get(), play->baselineSkeleton.get()}) {
    auto entry = skeleton->current(1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animationName(), "run1");
    // All three must stop at the same time in "run1", or the parts of the drawing would drift
    // apart under the finger.
    EXPECT_FLOAT_EQ(entry->endTime(), runEnd());
  }
}

// --- Play 3: the dot drag ---

struct Board : PlayStage {
  DrawNumberScene* play = nullptr;

  // Both themes are fixed, as these tests vary the digit alone.
  void open(int digit) {
    choose(digit, "rain", "egg");
    show(DrawNumberScene::createScene());
    play = layer<DrawNumberScene>();
    ASSERT_TRUE(play);
    wait(2.1);
  }
  engine::Vec2 dotAt(int stroke, int i) const { return play->dotPosition(stroke, i); }
  void trace(int stroke, int last) {
    PlayStage::trace([&](int i) { return dotAt(stroke, i); }, last);
  }
};

TEST_F(Board, TheDrawnDigitIsSpokenShownAndRecorded) {
  open(6);
  EXPECT_TRUE(play->pictureSprite->isVisible());
  trace(0, 1);
  EXPECT_FALSE(play->pictureSprite->isVisible());
  EXPECT_FALSE(play->startMarkers[0]->isVisible());
  EXPECT_THAT(sounds, Contains("sounds/number_spine/draw_3.mp3"));
  // Digit 6 has a single stroke, so its last dot finishes the play: the record and the cheer come
  // at once, while the spoken digit follows within the 1.05 s waited below.
  dragTo(dotAt(0, kDots - 1), 8);
  EXPECT_TRUE(play->tracer.isFinished);
  EXPECT_TRUE(stored("6_GAME_PLAY_3"));
  EXPECT_THAT(sounds, Contains("sounds/number_spine/yeah.mp3"));
  EXPECT_THAT(sounds, Not(Contains("number/En/6.mp3")));
  up(dotAt(0, kDots - 1));
  wait(1.05);
  EXPECT_THAT(sounds, Contains("number/En/6.mp3"));
  EXPECT_THAT(sounds, Contains("sounds/number_spine/done_game.mp3"));
  EXPECT_TRUE(play->pictureSprite->isVisible());
  EXPECT_FALSE(play->drawSkeleton->isVisible());
  ASSERT_TRUE(play->boardSprite);
  EXPECT_FALSE(play->boardSprite->isVisible());
}

TEST_F(Board, LettingGoShowsTheGuideOfTheStrokeUntilItIsDone) {
  open(1);
  EXPECT_FALSE(play->guideSkeleton->isVisible());
  trace(0, 2);
  EXPECT_FALSE(play->guideSkeleton->isVisible());
  // The guide appears only after a failed try. It shows the stroke in hand, "guide_1" for stroke
  // 0, with that stroke's start marker alone visible and the drag dot back on the first dot.
  up(dotAt(0, 2));
  frame();
  EXPECT_TRUE(play->guideSkeleton->isVisible());
  EXPECT_EQ(playing(play->guideSkeleton.get(), 0), "guide_1");
  EXPECT_TRUE(play->startMarkers[0]->isVisible());
  EXPECT_FALSE(play->startMarkers[1]->isVisible());
  EXPECT_LT(glm::distance(play->dragDot->position(), dotAt(0, 0)), 0.01f);

  // Completing the stroke hides the guide again, but digit 1 has a second stroke, so nothing is
  // recorded yet.
  trace(0, kDots - 1);
  EXPECT_FALSE(play->guideSkeleton->isVisible());
  EXPECT_FALSE(stored("1_GAME_PLAY_3"));
}

}  // namespace

namespace {

// A digit whose layout is missing: each play logs it and offers only its buttons.
struct NoLayout : PlayStage, testing::WithParamInterface<int> {};

TEST_P(NoLayout, APlayWithoutItsLayoutOffersOnlyItsButtons) {
  // The layout must be gone before the scene is created, as that is when the play looks for it and
  // logs the miss.
  std::filesystem::remove(res / "images/csb_number/3_draw.csb");
  choose(3, "egg", "grass");
  const int play = GetParam();
  show(play == 1   ? AutoActionNumberScene::createScene()
       : play == 2 ? TouchActionNumberScene::createScene()
                   : DrawNumberScene::createScene());
  // Fetched as the common base class, so one test body serves the three plays.
  auto* frame = layer<NumberPlayScene>();
  ASSERT_TRUE(frame);
  EXPECT_THAT(missing, Contains(testing::HasSubstr("images/csb_number/3_draw.csb")));
  EXPECT_EQ(frame->strokeCount, 0);
  // The waits outlast both the opening and the hint's three seconds, and the drag between them
  // sends touches to a play with no strokes, so the timer and touch code must cope with a count of
  // 0.
  wait(3.5);
  down({375, 817});
  moveTo({375, 700});
  up({375, 700});
  wait(3.5);
  EXPECT_EQ(played("sounds/number_spine/start_game.mp3"), 0u);
  tap(centre(frame->backButton.get()));
  wait(0.8);
  // Leaving play 1 is seen as an entry in built, whereas plays 2 and 3 put the chooser itself on
  // stage, so there its layer is looked up.
  if (play == 1)
    EXPECT_THAT(built, ElementsAre(MENU_CHOOSE_NUMBER_SCENE));
  else
    EXPECT_TRUE(layer<MenuChooseNumberScene>());
}

// The values are play numbers; the test treats anything other than 1 or 2 as play 3.
INSTANTIATE_TEST_SUITE_P(Plays, NoLayout, testing::Values(1, 2, 3));

}  // namespace
