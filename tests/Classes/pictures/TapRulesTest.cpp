/*
 * Drives each picture through simulated taps and checks what the player would notice: the running
 * animation, the log of sounds, and the flags for a finished stage and an accepted tap. The first
 * test walks the shared table and covers the two plain rules, while the others start a single
 * named picture and check its special behaviour. Time moves on by explicit waits, so a tap issued
 * right after another lands inside the click the first one started. Several waits are set just
 * before or just after a moment to pin down when something happens.
 */
#include <gmock/gmock.h>

#include <set>

#include "PicturesStage.h"
#include "pictures/PictureTable.h"

using namespace picturestage;
using testing::Contains;
using testing::ElementsAre;

namespace {

struct TapRulesTest : PicturesStage {
  const engine::Vec2 centre{kW / 2, kH / 2};
  // Beside the 200 x 200 picture, on the white background.
  const engine::Vec2 beside{kW / 2 + 300, kH / 2 - 400};

  // Adds one for each direct child whose source contains "particle_default", so it sees only
  // bursts still attached to the game at that moment, not every burst ever shown.
  size_t defaultBursts(NumberTracing& game) {
    size_t n = 0;
    for (auto& child : game.children()) n += child->source().find("particle_default") != std::string::npos;
    return n;
  }
};

// Every picture of the common rule and of the rule without animation, row by row: one tap on the picture ends the
// stage with the row's sound and click; a tap while it plays only shows the default burst; the picture takes taps
// again when the click (or the fixed wait) is over.
TEST_F(TapRulesTest, EachPlainPictureFollowsItsRow) {
  for (const PictureRow& row : pictureTable()) {
    if (row.rule != TapRule::Common && row.rule != TapRule::NoAnimation) continue;
    SCOPED_TRACE(row.name);
    // Cleared before the start, not after it, because the music check below reads what the start
    // itself logged, and the exact counts further down must not include the previous row.
    sounds.clear();
    auto game = startPicture(row.name);
    if (!row.music.empty()) {
      EXPECT_THAT(sounds, Contains("sounds/" + row.music + ".mp3"));
    }
    EXPECT_EQ(playing(*game), row.firstAnimation);
    // Rows with backgroundTap are exempt, since this block expects a tap beside the picture to
    // leave the stage unfinished.
    if (!row.backgroundTap) {
      tap(beside);
      EXPECT_FALSE(game->stageDone) << "outside the picture";
      EXPECT_EQ(defaultBursts(*game), 1u);
    }

    tap(centre);
    EXPECT_TRUE(game->stageDone);
    EXPECT_FALSE(game->itemTappable);
    if (!row.tapSound.empty()) {
      EXPECT_EQ(played(row.tapSound), 1u);
    }
    const bool animated = row.rule == TapRule::Common;
    // A row without animation keeps its first animation throughout, so the same name is expected
    // here and again after the wait.
    EXPECT_EQ(playing(*game), animated ? row.click : row.firstAnimation);
    if (row.burst == Burst::Congratulation) {
      EXPECT_EQ(played("sounds/particle_congratulation.mp3"), 1u);
    }

    // No time passes between the two taps, so a count that stays at 1 shows the second one was
    // refused.
    tap(centre);
    if (!row.tapSound.empty()) {
      EXPECT_EQ(played(row.tapSound), 1u) << "refused while the click plays";
    }
    const float wait_ = animated ? game->itemSkeleton->duration(row.click) : row.fixedWait;
    wait(wait_);
    EXPECT_TRUE(game->itemTappable);
    EXPECT_EQ(playing(*game), animated ? row.idle : row.firstAnimation);
    nextCase();
  }
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(TapRulesTest, AppleStepsThroughFiveClicksAndStartsAgain) {
  auto game = startPicture("APPLE");
  std::vector<std::string> clicks, idles;
  for (int n = 1; n <= 4; ++n) {
    tap(centre);
    clicks.push_back(playing(*game));
    EXPECT_FALSE(game->stageDone);
    // Waits for the length of the click that just began, so the idle read next belongs to the same
    // step: click2 leads to idle2.
    wait(game->itemSkeleton->duration(clicks.back()));
    idles.push_back(playing(*game));
  }
  EXPECT_THAT(clicks, ElementsAre("click1", "click2", "click3", "click4"));
  EXPECT_THAT(idles, ElementsAre("idle1", "idle2", "idle3", "idle4"));
  tap(centre);
  EXPECT_EQ(playing(*game), "click5");
  EXPECT_TRUE(game->stageDone);
  EXPECT_EQ(played("sounds/done_apple.mp3"), 1u);
  EXPECT_EQ(played("sounds/eat_apple.mp3"), 5u);
  // The two waits bracket the extra second: at 0.5 s past the click taps are still refused, at 1.1
  // s they are accepted.
  wait(kClick + 0.5);
  EXPECT_FALSE(game->itemTappable) << "one more second after the last click";
  EXPECT_NE(playing(*game), "idle");
  wait(0.6);
  EXPECT_TRUE(game->itemTappable);
  EXPECT_EQ(playing(*game), "idle");
  tap(centre);
  EXPECT_EQ(playing(*game), "click1");
}

TEST_F(TapRulesTest, TheGuideComesBackAfterAnAppleStepButNotAfterAPlainClick) {
  auto apple = startPicture("APPLE");
  tap(centre);
  // Both halves wait 3.1 s beyond their click, so the differing guide comes from the picture and
  // not from the timing.
  wait(kFirstClick + 3.1);
  EXPECT_TRUE(apple->guideSkeleton->isVisible());
  nextCase();

  auto flower = startPicture("FLOWER");
  tap(centre);
  wait(kClick + 3.1);
  EXPECT_FALSE(flower->guideSkeleton->isVisible());
}

TEST_F(TapRulesTest, SquirrelEatsInSixTapsAndCelebratesWhenTheLastClickEnds) {
  auto game = startPicture("SQUIRREL");
  for (int n = 1; n <= 5; ++n) {
    tap(centre);
    EXPECT_EQ(playing(*game), "click" + std::to_string(n));
    wait(kClick);
  }
  EXPECT_FALSE(game->stageDone);
  tap(centre);
  EXPECT_TRUE(game->stageDone) << "at once, not when the click ends";
  EXPECT_EQ(playing(*game), "click6");
  EXPECT_EQ(played("sounds/done_squirrel.mp3"), 0u);
  wait(kClick);
  EXPECT_EQ(played("sounds/done_squirrel.mp3"), 1u);
  EXPECT_EQ(playing(*game), "idle");
  EXPECT_EQ(played("sounds/SQUIRREL.mp3"), 6u);
}

// The colour cycles: each tap's click and idle, over one whole turn of the cycle and back to its start.
TEST_F(TapRulesTest, TheColourCyclesVisitEveryColourOnceATurn) {
  struct Case {
    std::string name;
    std::string firstIdle;  // empty: shuffled
    size_t turn;
  };
  for (const Case& c : {Case{"BOAT", "", 8}, Case{"MUSHROOM", "idle_d", 8}, Case{"BEARBALL", "idle_c", 7}}) {
    SCOPED_TRACE(c.name);
    auto game = startPicture(c.name);
    if (c.name == "BEARBALL") {
      EXPECT_EQ(playing(*game), "click_c");
      tap(centre);
      EXPECT_FALSE(game->stageDone) << "not tappable during the opening click";
      wait(kClick);
    }
    if (!c.firstIdle.empty()) {
      EXPECT_EQ(playing(*game), c.firstIdle);
    }
    // The starting idle is stored before any tap, giving turn + 1 entries. For a turn of 8 that is
    // 9 entries with 8 distinct names, the only repeat being the last one matching the first.
    std::vector<std::string> idles{playing(*game)};
    for (size_t n = 0; n < c.turn; ++n) {
      tap(centre);
      ASSERT_TRUE(game->stageDone);
      // The boat plays two clicks for each tap, so its wait covers both.
      wait(c.name == "BOAT" ? kFirstClick + kClick : kClick);
      ASSERT_TRUE(game->itemTappable);
      idles.push_back(playing(*game));
    }
    EXPECT_EQ(idles.front(), idles.back()) << "a whole turn comes back to the start";
    EXPECT_EQ(std::set<std::string>(idles.begin(), idles.end()).size(), c.turn);
    nextCase();
  }
}

TEST_F(TapRulesTest, TheBoatClicksTwiceInItsColourAndSoundsDownHalfASecondBeforeTheEnd) {
  auto game = startPicture("BOAT");
  // Dropping the five characters of "idle_" leaves the colour, so "idle_d" gives "d"; it is read
  // at run time because the boat's first colour is shuffled.
  const std::string colour = playing(*game).substr(5);
  tap(centre);
  EXPECT_EQ(playing(*game), "click1_" + colour);
  EXPECT_EQ(played("sounds/boat_up.mp3"), 1u);
  wait(kFirstClick + 0.05);
  EXPECT_EQ(playing(*game), "click2_" + colour);
  // With the 0.05 s already spent, this stops 0.55 s before the second click ends; the next 0.15 s
  // moves to 0.40 s before it, so the sound must fall between.
  wait(kClick - 0.6);
  EXPECT_EQ(played("sounds/boat_down.mp3"), 0u);
  wait(0.15);
  EXPECT_EQ(played("sounds/boat_down.mp3"), 1u);
}

TEST_F(TapRulesTest, BearcandyPlaysBothClicksBeforeTakingTapsAgain) {
  auto game = startPicture("BEARCANDY");
  tap(centre);
  EXPECT_EQ(playing(*game), "click1");
  wait(kFirstClick + 0.05);
  EXPECT_EQ(playing(*game), "click");
  EXPECT_FALSE(game->itemTappable);
  wait(kClick);
  EXPECT_TRUE(game->itemTappable);
  EXPECT_EQ(playing(*game), "idle");
}

TEST_F(TapRulesTest, AHeartTapBesideTheHeartEndsTheStageSilently) {
  auto game = startPicture("HEART");
  tap(beside);
  EXPECT_TRUE(game->stageDone);
  // The tap beside the heart does not lock the picture, so the tap on the heart that follows still
  // gets its sound and click.
  EXPECT_TRUE(game->itemTappable);
  EXPECT_EQ(played("sounds/HEART.mp3"), 0u);
  EXPECT_EQ(playing(*game), "idle");
  tap(centre);
  EXPECT_EQ(played("sounds/HEART.mp3"), 1u);
  EXPECT_EQ(playing(*game), "click");
}

TEST_F(TapRulesTest, TheGoblinAnswersOnlyOnItsTargetAndNeverWaits) {
  auto game = startPicture("GOBLIN");
  ASSERT_NE(game->goblinTapSprite, nullptr);
  tap(centre);
  EXPECT_FALSE(game->stageDone) << "the goblin itself is not the target";
  const engine::Vec2 target = game->goblinTapSprite->position();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(target, (centre + engine::Vec2{189, 79}));
  // Two taps with no wait between them must both sound, which shows that the target does not lock.
  tap(target);
  tap(target);
  EXPECT_TRUE(game->stageDone);
  EXPECT_EQ(played("sounds/gift.mp3"), 2u);
  EXPECT_EQ(playing(*game), "goblin");
}

TEST_F(TapRulesTest, EachScarecrowTargetPlaysItsOwnClick) {
  auto game = startPicture("SCRARECROW");
  ASSERT_EQ(game->scrarecrowSprites.size(), 3u);
  const engine::Vec2 offsets[] = {{-227, -290}, {-4, -341}, {242, -327}};
  for (int k = 0; k < 3; ++k) {
    tap(centre + offsets[k]);
    // The click names count from 0 here, in the order of the offsets, unlike the apple's, which
    // start at 1.
    EXPECT_EQ(playing(*game), "click" + std::to_string(k));
    wait(kClick);
  }
  EXPECT_TRUE(game->stageDone);
  EXPECT_EQ(played("sounds/SCRARECROW.mp3"), 3u);
}

TEST_F(TapRulesTest, TheYachtIsDoneAtOnceRefusesTapsAndSoundsEverySevenSeconds) {
  auto game = startPicture("YACHT");
  EXPECT_TRUE(game->stageDone);
  tap(centre);
  EXPECT_EQ(playing(*game), "yacht");
  EXPECT_EQ(defaultBursts(*game), 1u);
  // Nothing at 6.8 s, the first sound by 7 s and the second by 14 s.
  wait(6.8);
  EXPECT_EQ(played("sounds/YACHT.mp3"), 0u);
  wait(0.2);
  EXPECT_EQ(played("sounds/YACHT.mp3"), 1u);
  wait(7);
  EXPECT_EQ(played("sounds/YACHT.mp3"), 2u);
}

TEST_F(TapRulesTest, ANewRoarCutsTheLastOneShort) {
  auto game = startPicture("DINOSAUR");
  tap(centre);
  // Copied now because the second tap replaces the field, and the old id is needed to ask whether
  // that roar still plays.
  const int first = game->dinosaurSoundId;
  EXPECT_TRUE(engine::AudioPlayer::instance().isPlaying(first));
  wait(kClick);
  tap(centre);
  EXPECT_NE(game->dinosaurSoundId, first);
  EXPECT_FALSE(engine::AudioPlayer::instance().isPlaying(first));
}

TEST_F(TapRulesTest, EveryNameHasARowAndANameOutsideTheTableDoesNothing) {
  // Stops the test on a size mismatch, which keeps the indexing below within the table.
  ASSERT_EQ(pictureTable().size(), itemNames.size());
  for (size_t i = 0; i < itemNames.size(); ++i) EXPECT_EQ(pictureTable()[i].name, itemNames[i]);
  auto game = startPicture("APPLE");
  game->item = "PLUM";
  // Counted after the start, so only the direct call below can change the number.
  const size_t listeners = engine::Director::instance().events().listenerCount();
  game->touchForItemAction();
  EXPECT_EQ(pictureRow("PLUM"), nullptr);
  EXPECT_EQ(engine::Director::instance().events().listenerCount(), listeners);
}

}  // namespace
