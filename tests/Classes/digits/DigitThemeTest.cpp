/*
 * Runs a digit's theme on a stage and checks what appears under the pen and what the finale plays.
 * A test builds a DigitTheme from a theme name, a digit and a play, hands it to the stage, moves
 * the pen by playing a stroke's animation and lets the theme update frame by frame. The objects of
 * all strokes lie in one list, and a range marks those of the current stroke, so it must be moved
 * on when the next stroke begins. actionDoneGame then starts the finale, whose sounds, animations
 * and added nodes are checked against the time.
 */
#include <gmock/gmock.h>

#include <set>

#include "ThemeStage.h"
#include "render/Sprite.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Play = DigitTheme::Play;

namespace {

TEST(DigitThemeTable, StrokesPerDigitAndObjectsOnEveryStroke) {
  // Indexed by the digit: 1 has two strokes, 4 has three and 8 a single one.
  const int strokes[10] = {1, 2, 2, 2, 3, 3, 1, 2, 1, 2};
  for (int n = 0; n <= 9; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(DigitTheme::strokesOf(n), strokes[n]);
    auto eggs = DigitTheme::eggCountsOf(n), bananas = DigitTheme::bananaCountsOf(n);
    // The counts have three slots, filled from the front. For the digit 1 the first two are above
    // zero and the third is zero, so adding up all three gives the length of the list.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(eggs[k] > 0, k < strokes[n]) << "egg stroke " << k + 1;
      EXPECT_EQ(bananas[k] > 0, k < strokes[n]) << "banana stroke " << k + 1;
    }
  }
  // A number that is not a digit has no strokes.
  EXPECT_EQ(DigitTheme::strokesOf(10), 0);
  EXPECT_EQ(DigitTheme::flowerCountOf(8), 27);
}

// --- Objects along the strokes, in the drawing play ---

class ObjectsAlongStrokes : public ThemeStage, public testing::WithParamInterface<const char*> {};

// Follows the pen through two of the three strokes. With 9 eggs, half of stroke 1 puts the pen on
// egg (9 - 1) / 2 = 4, so 0 to 4 are shown, and its end shows 0 to 8. With 11 bananas the same
// steps give 0 to 5 and 0 to 10.
TEST_P(ObjectsAlongStrokes, AppearUnderThePenOnlyForTheStrokeBeingDrawn) {
  DigitTheme theme(GetParam(), 4, Play::Drawing);
  stage(theme);
  const bool eggTheme = theme.themeName() == "egg";
  // A reference, so that the checks below read the theme's own list while it changes.
  DigitTheme::Objects& list = eggTheme ? theme.eggs : theme.bananas;
  const auto c = list.counts;  // 9, 5, 9 eggs; 11, 6, 11 bananas
  ASSERT_EQ(int(list.items.size()), c[0] + c[1] + c[2]);
  EXPECT_THAT(shown(list), IsEmpty());
  EXPECT_EQ(list.items[5]->position(), engine::Vec2(5 * kSpacing, 0));

  theme.setObjectsActive(true);
  run(theme, 1, 0.5f);
  EXPECT_EQ(shown(list), span(0, (c[0] - 1) / 2));
  run(theme, 1, 1.0f);
  EXPECT_EQ(shown(list), span(0, c[0] - 1));
  theme.setObjectsActive(false);

  // Off between strokes: the run of stroke 2 alone takes nothing.
  run(theme, 2, 1.0f);
  EXPECT_EQ(shown(list), span(0, c[0] - 1));

  // For the eggs the range becomes 9 to 13, as 9 + 5 - 1 = 13. The last taken index moves to the
  // start of the range, because the distance to the pen is measured from it.
  theme.moveRangeTo(2);
  EXPECT_EQ(list.rangeFirst, c[0]);
  EXPECT_EQ(list.rangeLast, c[0] + c[1] - 1);
  EXPECT_EQ(list.lastTakenIndex, c[0]);
  theme.setObjectsActive(true);
  run(theme, 2, 1.0f);
  EXPECT_EQ(shown(list), span(0, c[0] + c[1] - 1));

  // The tag is 1 once an object has appeared. Those of stroke 3 still have 0.
  for (int i = 0; i < int(list.items.size()); ++i) EXPECT_EQ(list.items[i]->tag(), i < c[0] + c[1]) << i;
  if (eggTheme) {
    auto* egg = dynamic_cast<engine::SkeletonNode*>(list.items[c[0]].get());
    EXPECT_EQ(current(egg, 0), "idle");  // "appear" has played
    // This egg belongs to stroke 3 and never appeared, yet it idles as well. The animation alone
    // does not tell the two kinds apart, but the tag does.
    auto* later = dynamic_cast<engine::SkeletonNode*>(list.items[c[0] + c[1]].get());
    EXPECT_EQ(current(later, 0), "idle");
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, ObjectsAlongStrokes, testing::Values("egg", "banana"));

// An egg is taken only while the pen is close to the last one taken. From egg 1 the pen jumps to
// 4, three further on, so nothing is taken and the index stays at 1. The jump to 8 is then further
// away still.
TEST_F(ThemeStage, APenThatSkipsMoreThanTwoEggsLeavesTheRestOfTheStrokeHidden) {
  DigitTheme theme("egg", 4, Play::Drawing);
  stage(theme);
  theme.setObjectsActive(true);
  auto entry = run(theme, 1, 0.1f);  // the pen on egg 1 (of 0 to 8)
  EXPECT_THAT(shown(theme.eggs), ElementsAre(0, 1));
  for (float progress : {0.5f, 1.0f}) {  // jumps to egg 4, then to egg 8
    // The end time is where the track stops, so moving it forward carries the pen from one place
    // to the next without playing the stroke anew.
    entry->setEndTime(progress * entry->duration());
    wait(0.2, [&] { theme.update(); });
  }
  EXPECT_THAT(shown(theme.eggs), ElementsAre(0, 1));
  EXPECT_EQ(theme.eggs.lastTakenIndex, 1);

  // The next stroke starts afresh at its first egg.
  theme.moveRangeTo(2);
  // Stroke 2 has five eggs, 9 to 13, with four gaps between them. A quarter of the way is one gap,
  // so the pen stands on egg 10.
  run(theme, 2, 0.25f);
  EXPECT_THAT(shown(theme.eggs), ElementsAre(0, 1, 9, 10));
}

TEST_F(ThemeStage, AMissingThemeOrDigitMakesNoObjects) {
  DigitTheme theme("train", 3, Play::Drawing);
  stage(theme);
  EXPECT_THAT(theme.eggs.items, IsEmpty());
  EXPECT_FALSE(theme.anchorSprite);
  EXPECT_FALSE(theme.smokeParticle);
  // Running a whole stroke with the objects switched on must also work when the list is empty.
  theme.setObjectsActive(true);
  run(theme, 1, 1.0f);
  EXPECT_THAT(missing, IsEmpty());
}

// --- Objects in the trace play, which scrubs the drawing back and forth ---

TEST_F(ThemeStage, TracedEggsFollowThePenBackAndForthAndAppearOnce) {
  DigitTheme theme("egg", 1, Play::Trace);  // 3 and 8 eggs: stroke 2 holds eggs 3 to 10
  stage(theme);
  theme.moveRangeTo(2);
  // Puts the pen at a point of stroke 2 and then does the two steps of the trace play: find the
  // egg at the pen, then show the eggs up to it. The index has to be set first, because showEggs
  // works from it. The wait of 1.1 s is longer than any end time used here, so the pen has come to
  // rest by then.
  auto scrub = [&](float progress) {
    auto entry = main->setAnimation(1, "run2", false);
    entry->setEndTime(progress);
    wait(1.1, [&] { theme.update(); });
    theme.eggs.currentObjectIndex = theme.getIndexEgg();
    theme.showEggs();
  };
  theme.eggs.lastTakenIndex = theme.eggs.rangeFirst;
  // Eight eggs have seven gaps, so i / 7 puts the pen on egg 3 + i. The last round, with i = 3,
  // reaches egg 6.
  for (int i = 0; i <= 3; ++i) scrub(float(i) / 7);
  EXPECT_EQ(theme.eggs.currentObjectIndex, 6);
  EXPECT_THAT(shown(theme.eggs), ElementsAre(3, 4, 5, 6));

  auto* egg6 = dynamic_cast<engine::SkeletonNode*>(theme.eggs.items[6].get());
  // Going back hides eggs 5 and 6 again, but egg 6 keeps its tag of 1. This is how the theme knows
  // that it has appeared before.
  scrub(2.0f / 7);
  scrub(1.0f / 7);
  EXPECT_THAT(shown(theme.eggs), ElementsAre(3, 4));
  EXPECT_EQ(egg6->tag(), 1);
  scrub(2.0f / 7);
  scrub(3.0f / 7);
  EXPECT_EQ(current(egg6, 0), "idle");  // shown again without a second "appear"
  EXPECT_THAT(shown(theme.eggs), ElementsAre(3, 4, 5, 6));

  // Hiding the whole stroke also clears the tags, so "appear" plays once more the next time, as
  // the last check shows.
  theme.hideEggs();
  EXPECT_THAT(shown(theme.eggs), IsEmpty());
  EXPECT_EQ(egg6->tag(), 0);
  // Shows every egg of the current stroke, 3 to 10, wherever the pen is.
  theme.showEggsStep();
  EXPECT_THAT(shown(theme.eggs), ElementsAreArray(span(3, 10)));
  // The callback is empty: the skeletons move with the stage's time, without an update of the
  // theme.
  wait(0.1, [] {});
  EXPECT_EQ(current(egg6, 0), "appear");
}

// Seven bananas have six gaps, so i / 6 puts the pen on banana i. Unlike the eggs, bananas keep a
// tag of 0 while they are traced. showBananasStep sets it to 1, and only within the current
// stroke: banana 6 gets it, while 7, the first of stroke 2, does not.
TEST_F(ThemeStage, TracedBananasShowUpToThePenAndAreWholeOnlyWhenTheStrokeIsDone) {
  DigitTheme theme("banana", 7, Play::Trace);  // 7 and 12 bananas
  stage(theme);
  theme.bananas.lastTakenIndex = theme.bananas.rangeFirst;
  for (int i = 0; i <= 3; ++i) {
    auto entry = main->setAnimation(1, "run1", false);
    entry->setEndTime(float(i) / 6);  // the pen on banana i
    wait(1.1, [&] { theme.update(); });
    theme.bananas.currentObjectIndex = theme.getIndexBanana();
    theme.showBananas();
  }
  EXPECT_EQ(theme.bananas.currentObjectIndex, 3);
  EXPECT_THAT(shown(theme.bananas), ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(theme.bananas.items[0]->tag(), 0);
  theme.hideBananas();
  EXPECT_THAT(shown(theme.bananas), IsEmpty());
  theme.showBananasStep();
  EXPECT_THAT(shown(theme.bananas), ElementsAreArray(span(0, 6)));
  EXPECT_EQ(theme.bananas.items[6]->tag(), 1);
  EXPECT_EQ(theme.bananas.items[7]->tag(), 0);
}

// --- The finales ---

struct FinaleCase {
  const char* theme;
  int digit;
  double seconds;  // how long the finale runs in the test
  // In the order in which they start, each with its path, whether it loops and its time in seconds
  // after the start of the finale.
  std::vector<ThemeStage::Heard> sounds;
  int loopsLeft;  // loops still playing at the end
};

// Lets the test framework print a case as its theme and digit instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const FinaleCase& c) { return out << c.theme << " " << c.digit; }

// One entry for each finale to try. The run times are chosen to outlast the last sound: the digit
// 1 has 3 + 8 = 11 eggs, the last of which opens at 10 * 0.25 = 2.5 s of 4, and the last of the 27
// flowers starts at 26 * 0.5 = 13 s of 14. Where a "done" loop follows an "action" loop, one loop
// is left, so the first must have been stopped.
std::vector<FinaleCase> finaleCases() {
  // Lists count sounds that do not loop, step seconds apart, the first at 0.
  auto every = [](const std::string& path, int count, double step) {
    std::vector<ThemeStage::Heard> out;
    for (int i = 0; i < count; ++i) out.push_back({path, false, step * i});
    return out;
  };
  const std::string s = "sounds/number_spine/";
  return {
      {"egg", 1, 4, every(s + "egg_open.mp3", 11, 0.25), 0},
      {"rain", 3, 3, {{s + "rainbow_action.mp3", true, 0}, {s + "rainbow_done.mp3", true, 1}}, 1},
      {"rain", 0, 3, {{s + "rainbow_action.mp3", true, 0}, {s + "rainbow_done.mp3", true, 1}}, 1},
      {"train", 2, 3, {{s + "train_done.mp3", true, 0}}, 1},
      {"grass", 5, 3, {{s + "grass_action.mp3", true, 0}}, 0},
      {"light", 5, 4, {{s + "light_action.mp3", true, 0}, {s + "light_done.mp3", true, 2}}, 1},
      {"light", 0, 4, {{s + "light_action.mp3", true, 0}, {s + "light_done.mp3", true, 3}}, 1},
      {"bubble", 0, 3, {{s + "bubble_done.mp3", true, 0}}, 1},
      {"flower", 8, 14, every(s + "flower_action.mp3", 27, 0.5), 0},
      {"rocket", 0, 3, {{s + "rocket_done.mp3", true, 0}}, 1},
      {"firework", 9, 3, {{s + "firework_action.mp3", true, 0}}, 0},
      {"nowhere", 4, 3, {}, 0},
  };
}

class Finale : public ThemeStage, public testing::WithParamInterface<FinaleCase> {};

// Both plays must sound alike, even though the trace play puts some of its animations on other
// tracks.
TEST_P(Finale, RunsOutWithItsSoundsOnTime) {
  const FinaleCase& c = GetParam();
  for (Play play : {Play::Drawing, Play::Trace}) {
    SCOPED_TRACE(play == Play::Drawing ? "drawing" : "trace");
    // The stage is shared by both rounds, so the sounds of the first have to be forgotten. Its
    // clock runs on too, which is why the times are measured from start.
    heard.clear();
    DigitTheme theme(c.theme, c.digit, play);
    stage(theme);
    double start = seconds;
    theme.actionDoneGame();
    EXPECT_FALSE(baseline->isVisible());
    wait(c.seconds, [&] { theme.update(); });
    // Asserted, because the loop indexes the expected list by the number of sounds heard.
    ASSERT_EQ(heard.size(), c.sounds.size());
    for (size_t i = 0; i < heard.size(); ++i) {
      EXPECT_EQ(heard[i].path, c.sounds[i].path) << i;
      EXPECT_EQ(heard[i].loop, c.sounds[i].loop) << i;
      EXPECT_NEAR(heard[i].at - start, c.sounds[i].at, 1.5 / 60) << heard[i].path << " " << i;
    }
    EXPECT_EQ(engine::AudioPlayer::instance().soundCount(), c.loopsLeft);
    // A loop left over from the first round would be counted in the second.
    engine::AudioPlayer::instance().stopAll();
    EXPECT_THAT(missing, IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, Finale, testing::ValuesIn(finaleCases()),
                         [](const testing::TestParamInfo<FinaleCase>& info) {
                           // The theme and digit together make each name unique, as light5 and
                           // light0 show.
                           return std::string(info.param.theme) + std::to_string(info.param.digit);
                         });

TEST_F(ThemeStage, EveryEggOpensShownOrNotIntoFiveDifferentCreatures) {
  DigitTheme theme("egg", 8, Play::Drawing);  // 27 eggs
  stage(theme);
  theme.setObjectsActive(true);
  // Half a stroke leaves some eggs shown and the others hidden, so the finale is tested on both.
  run(theme, 1, 0.5f);
  auto before = shown(theme.eggs);
  theme.actionDoneGame();
  auto egg = [&](int i) { return dynamic_cast<engine::SkeletonNode*>(theme.eggs.items[i].get()); };
  // Eggs open 0.25 s apart. After 5.1 s egg 20, due at 5.0, has started, and egg 21, due at 5.25,
  // has not.
  wait(0.25 * 20 + 0.1, [&] { theme.update(); });
  EXPECT_EQ(current(egg(20), 0), "open");
  EXPECT_EQ(current(egg(21), 0), "idle");
  // This brings the total to 7.4 s. The last egg started at 26 * 0.25 = 6.5 s, which leaves it 0.9
  // s to open and settle into its creature.
  wait(0.25 * 6 + 0.8, [&] { theme.update(); });
  std::set<std::string> creatures;
  for (int i = 0; i < 27; ++i) creatures.insert(current(egg(i), 0));
  EXPECT_THAT(creatures, ElementsAre("open_idle1", "open_idle2", "open_idle3", "open_idle4", "open_idle5"));
  // Opening does not change which eggs can be seen: a hidden one plays its animation unseen.
  EXPECT_EQ(shown(theme.eggs), before);
}

TEST_F(ThemeStage, TheMonkeyEatsTheBananasThatAppearedUntilAThirdOfTheFinish) {
  DigitTheme theme("banana", 7, Play::Drawing);  // 7 and 12 bananas
  stage(theme);
  theme.setObjectsActive(true);
  // Half of a stroke of seven bananas puts the pen on banana 3, so four have appeared and can be
  // eaten.
  run(theme, 1, 0.5f);
  ASSERT_THAT(shown(theme.bananas), ElementsAre(0, 1, 2, 3));
  theme.setObjectsActive(false);
  double start = seconds;
  theme.actionDoneGame();
  EXPECT_EQ(main->timeScale(), 3);
  EXPECT_EQ(current(main, 0), "finish");
  ASSERT_TRUE(theme.monkeySkeleton);
  EXPECT_EQ(theme.monkeySkeleton->parent(), main.get());
  wait(1.5, [&] { theme.update(); });

  const double third = 2.0 / 3;
  auto yeah = timesOf("sounds/number_spine/yeah.mp3");
  ASSERT_EQ(yeah.size(), 1u);
  EXPECT_NEAR(yeah[0] - start, third, 1.5 / 60);
  auto bites = timesOf("sounds/number_spine/banana_eat.mp3");
  ASSERT_GE(bites.size(), 2u);
  // The first bite falls on the start itself, before a frame has passed. The last must come before
  // the cheer, which ends the meal.
  EXPECT_NEAR(bites.front() - start, 0, 1e-9);
  EXPECT_LT(bites.back() - start, third);
  EXPECT_FALSE(theme.monkeySkeleton->isVisible());
  EXPECT_FALSE(theme.monkeyEating);

  for (int i = 0; i < int(theme.bananas.items.size()); ++i) {
    auto* banana = theme.bananas.items[i].get();
    // An eaten banana is recognised by the size of its picture. Only 0 to 3, which had appeared,
    // may have changed, but the tags are cleared on all of them.
    bool eaten = banana->contentSize() == engine::Size(24, 12);
    EXPECT_EQ(eaten, i <= 3) << i;
    EXPECT_EQ(banana->tag(), 0) << i;
  }
  // The hidden monkey still follows its bone.
  EXPECT_EQ(theme.monkeySkeleton->position(), main->bonePosition("monkey_bone"));
}

TEST_F(ThemeStage, TheFlowersOfEightGrowOneAfterAnotherOnTheirBones) {
  DigitTheme theme("flower", 8, Play::Drawing);
  stage(theme);
  main->setAnimation(0, "idle1", true);
  theme.actionDoneGame();
  ASSERT_EQ(theme.flowers.size(), 27u);
  const char* colours[5] = {"white", "blue", "orange", "purple", "red"};
  for (int j = 0; j < 27; ++j) {
    auto& flower = theme.flowers[j];
    // The five colours take turns, so flower 26 is blue, as 26 % 5 = 1.
    EXPECT_EQ(flower->source(), std::string("images/spine/number_spine/flower_") + colours[j % 5] + ".json");
    EXPECT_EQ(flower->parent(), layer.get());
    // The flowers are children of the layer and not of the skeleton, so the bone's place has to be
    // converted before it is compared. The bones are numbered from 1 and the list from 0.
    EXPECT_EQ(flower->position(), main->convertToWorldSpace(main->bonePosition("Fl" + std::to_string(j + 1))));
    EXPECT_FLOAT_EQ(flower->scale(), 0.6f);
  }
  // Flower 26 is due at 26 * 0.5 = 13 s. It is checked one frame before and one frame after, so
  // that a shift of a few frames would be noticed.
  wait(13.0 - 1.0 / 60, [&] { theme.update(); });
  EXPECT_EQ(current(theme.flowers[26].get(), 0), "idle");
  wait(2.0 / 60, [&] { theme.update(); });
  EXPECT_EQ(current(theme.flowers[26].get(), 0), "flower1");
  EXPECT_EQ(current(theme.flowers[0].get(), 0), "flower2");
  EXPECT_EQ(current(main, 0), "finish2");  // after the rest loop came round
}

TEST_F(ThemeStage, ThePrincessRidesTheSecondSkeletonOfZeroAndLeavesWithTheLights) {
  for (int n : {0, 5}) {
    SCOPED_TRACE(n);
    DigitTheme theme("light", n, Play::Trace);
    stage(theme);
    theme.actionDoneGame();
    // Zero is drawn with two skeletons and the princess belongs to the second. For 5 she rides the
    // main one.
    engine::SkeletonNode* ride = n == 0 ? extra.get() : main.get();
    ASSERT_TRUE(theme.princessSkeleton);
    EXPECT_EQ(theme.princessSkeleton->parent(), ride);
    EXPECT_EQ(current(theme.princessSkeleton.get(), 1), "idle");
    EXPECT_EQ(current(main, 1), "finish");
    wait(1, [&] { theme.update(); });
    EXPECT_EQ(theme.princessSkeleton->position(), ride->bonePosition("follow_bone"));
    EXPECT_GT(theme.princessSkeleton->position().x, 0);
    EXPECT_TRUE(theme.princessSkeleton->isVisible());
    // Together with the second above this makes 3.1 s for zero and 2.1 s for 5, just after the
    // "done" sound of each, which starts at 3 s and 2 s.
    wait(n == 0 ? 2.1 : 1.1, [&] { theme.update(); });
    EXPECT_FALSE(theme.princessSkeleton->isVisible());
    engine::AudioPlayer::instance().stopAll();
  }
}

TEST_F(ThemeStage, TheFireworkFollowsTheFuseAndGoesOutWithIt) {
  DigitTheme theme("firework", 3, Play::Drawing);
  stage(theme);
  theme.actionDoneGame();
  ASSERT_TRUE(theme.fireworkSkeleton);
  EXPECT_EQ(theme.fireworkSkeleton->parent(), main.get());
  wait(1, [&] { theme.update(); });
  EXPECT_NEAR(theme.fireworkSkeleton->position().x, 100, 5);
  EXPECT_TRUE(theme.fireworkSkeleton->isVisible());
  // Brings the total to 2.1 s, by which time the firework must be hidden.
  wait(1.1, [&] { theme.update(); });
  EXPECT_FALSE(theme.fireworkSkeleton->isVisible());
}

TEST_F(ThemeStage, TheRocketSmokeRidesItsBoneAndIsGoneInTheFinale) {
  DigitTheme theme("rocket", 0, Play::Drawing);
  stage(theme);
  ASSERT_TRUE(theme.smokeParticle);
  EXPECT_FALSE(theme.smokeParticle->isVisible());
  EXPECT_EQ(theme.smokeParticle->parent(), main.get());
  EXPECT_FLOAT_EQ(theme.smokeParticle->scale(), 0.5f);
  theme.showSmoke();
  EXPECT_TRUE(theme.smokeParticle->isVisible());
  theme.actionDoneGame();
  EXPECT_FALSE(theme.smokeParticle->isVisible());
  EXPECT_EQ(current(main, 0), "finish");
  // The finale has to start on both skeletons of zero, or half of the digit would stand still.
  EXPECT_EQ(current(extra, 0), "finish");
}

// Each theme lives in a block of its own, so it is destroyed before the next one is staged. Rain
// adds a rainbow skeleton for zero, while for 3 the main skeleton plays everything itself.
TEST_F(ThemeStage, RainAndGrassAddTheirOwnSkeletonsAboveAndBelow) {
  {
    DigitTheme theme("rain", 0, Play::Trace);
    stage(theme);
    theme.actionDoneGame();
    ASSERT_TRUE(theme.rainbowSkeleton);
    EXPECT_EQ(theme.rainbowSkeleton->parent(), layer.get());
    EXPECT_EQ(theme.rainbowSkeleton->localZ(), 100);
    EXPECT_EQ(current(theme.rainbowSkeleton.get(), 1), "finish1");
    EXPECT_EQ(current(main, 1), "finish1");
    // The change from the first to the second part comes at 1 s. In the trace play the main
    // skeleton plays the second part on track 2, while the rainbow stays on track 1.
    wait(1.1, [&] { theme.update(); });
    EXPECT_EQ(current(main, 2), "finish2");
    EXPECT_EQ(current(theme.rainbowSkeleton.get(), 1), "finish2");
    engine::AudioPlayer::instance().stopAll();
  }
  {
    DigitTheme theme("rain", 3, Play::Drawing);
    stage(theme);
    theme.actionDoneGame();
    EXPECT_FALSE(theme.rainbowSkeleton);
    wait(1.1, [&] { theme.update(); });
    EXPECT_EQ(current(main, 1), "finish2");
    engine::AudioPlayer::instance().stopAll();
  }
  {
    DigitTheme theme("grass", 6, Play::Trace);
    stage(theme);
    theme.actionDoneGame();
    EXPECT_EQ(current(main, 0), "finish");  // on track 0 in both plays
    ASSERT_TRUE(theme.grassPicture && theme.grassFinish);
    EXPECT_EQ(theme.grassPicture->source(), "images/spine/number_spine/grass/6.png");
    // The picture at 99 is drawn before the finish at 101, so the finish lies on top of it.
    EXPECT_EQ(theme.grassPicture->localZ(), 99);
    EXPECT_EQ(theme.grassFinish->localZ(), 101);
    wait(1.6, [&] { theme.update(); });
    EXPECT_FALSE(theme.grassFinish->isVisible());
  }
}

// In the trace play the finale goes on track 1 and leaves the resting animation on track 0 alone.
TEST_F(ThemeStage, TheTracePlayPutsTheFinaleOnItsOwnTrack) {
  for (const char* name : {"train", "rocket", "bubble", "firework"}) {
    SCOPED_TRACE(name);
    DigitTheme theme(name, 0, Play::Trace);
    stage(theme);
    // A speed left over from before must not carry into the finale, which sets it back to 1.
    main->setTimeScale(10);
    theme.actionDoneGame();
    EXPECT_EQ(main->timeScale(), 1);
    EXPECT_EQ(current(main, 1), "finish");
    EXPECT_EQ(current(main, 0), "idle0");
    engine::AudioPlayer::instance().stopAll();
  }
}

TEST_F(ThemeStage, AThemeOutsideTheListOnlyHidesTheBaseline) {
  DigitTheme theme("nowhere", 2, Play::Drawing);
  stage(theme);
  // Counted after staging, so that only nodes added by the finale would change the number.
  size_t children = layer->children().size();
  theme.actionDoneGame();
  wait(3, [&] { theme.update(); });
  EXPECT_FALSE(baseline->isVisible());
  EXPECT_EQ(layer->children().size(), children);
  EXPECT_EQ(current(main, 0), "idle0");
  EXPECT_THAT(heard, IsEmpty());
}

}  // namespace
