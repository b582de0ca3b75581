#include <gmock/gmock.h>

#include "TracingStage.h"

using testing::Contains;
using testing::Not;

namespace tracing {
namespace {

constexpr int kBanana = 2;  // an ordinary picture
constexpr int kApple = 0;   // the picture with the first guides

struct Dash : TracingStage {
  // The cover's alpha at a point of the screen.
  static int coverAlpha(NumberTracing& game, engine::Vec2 at) {
    auto image = game.coverTexture->newImage();
    return image->pixel(int(at.x), image->height() - 1 - int(at.y)).a;
  }
  static std::string voice(int n) { return "number/En/" + std::to_string(n) + ".mp3"; }
};

TEST_F(Dash, TheFingerConnectsDotByDotAndEachPointIsSaid) {
  writePictureFiles("BANANA", dashLayout(7, {0, 3, 6}));
  NumberTracing* game = start(kBanana);
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->dashLayoutValid());
  EXPECT_EQ(game->pointCount, 3);
  EXPECT_EQ(game->dotCount, 7);
  EXPECT_EQ(coverAlpha(*game, dashDotOnScreen(3)), 255) << "the cover hides the line art";

  // Beginning beside the first dot, then sliding onto it, does not start the path.
  down(dashDotOnScreen(0) + engine::Vec2{0, 100});
  dragTo(dashDotOnScreen(0), 20);
  up(finger.location);
  EXPECT_FALSE(game->dashStarted);

  down(dashDotOnScreen(0));
  EXPECT_TRUE(game->dashStarted);
  EXPECT_EQ(played(voice(1)), 1u);
  EXPECT_EQ(coverAlpha(*game, dashDotOnScreen(0)), 0) << "a hole where the dot was reached";

  dragTo(dashDotOnScreen(3), 20);
  EXPECT_EQ(game->pathIndex, 3);
  EXPECT_EQ(game->strokeIndex, 1);
  EXPECT_EQ(played(voice(2)), 1u);
  EXPECT_EQ(coverAlpha(*game, dashDotOnScreen(2)), 0);
  EXPECT_EQ(coverAlpha(*game, dashDotOnScreen(5)), 255);

  // A jump over dot 4 onto dot 5 reaches nothing; lifting keeps the progress, and a touch may begin anywhere.
  moveTo(dashDotOnScreen(5));
  EXPECT_EQ(game->pathIndex, 3);
  up(finger.location);
  wait(0.6);
  EXPECT_FALSE(game->pointBadges[0]->isVisible()) << "the badge of the stroke's start has pulsed away";
  down(dashDotOnScreen(3));
  dragTo(dashDotOnScreen(4), 20);
  EXPECT_EQ(game->pathIndex, 4);
  dragTo(dashDotOnScreen(6), 20);
  up(finger.location);

  EXPECT_TRUE(game->dashDone);
  EXPECT_EQ(played(voice(3)), 1u);
  EXPECT_FALSE(game->coverTexture->isVisible());
  for (auto& number : game->paintNumbers) EXPECT_TRUE(number->isVisible());
  wait(0.6);
  for (auto& badge : game->pointBadges) EXPECT_FALSE(badge->isVisible());
  // Moves after the end change nothing, and the frame's listener lets touches pass.
  down(dashDotOnScreen(0));
  EXPECT_EQ(game->pathIndex, 6);
  EXPECT_THAT(missing, Not(Contains(testing::HasSubstr("DASH"))));
}

TEST_F(Dash, PassingOverAPointAheadOfTheStrokeSoundsOnce) {
  writePictureFiles("BANANA", dashLayout(7, {0, 2, 4, 6}));
  NumberTracing* game = start(kBanana);
  ASSERT_TRUE(game && game->dashLayoutValid());
  down(dashDotOnScreen(0));
  // Round above the path to point 3 (on dot 4), two ahead of the stroke's start.
  dragTo(dashDotOnScreen(0) + engine::Vec2{0, 100}, 20);
  dragTo(dashDotOnScreen(4) + engine::Vec2{0, 100}, 20);
  dragTo(dashDotOnScreen(4), 20);
  moveTo(dashDotOnScreen(4) + engine::Vec2{3, 3});
  EXPECT_EQ(played("sounds/wrong_connect.mp3"), 1u);
  EXPECT_EQ(game->lastWrongPoint, 2);
  EXPECT_EQ(game->pathIndex, 0) << "the path only goes on from the next dot";
  // The stroke's own target (point 1 on dot 2) never counts as wrong.
  dragTo(dashDotOnScreen(2), 20);
  EXPECT_EQ(played("sounds/wrong_connect.mp3"), 1u);
}

// The points' voices answer to the game's own sound flag; the spare voice operation to the sound setting.
TEST_F(Dash, PointVoicesFollowTheGameFlagTheVoiceOperationTheSetting) {
  struct Case {
    bool setting, flag, pointSaid, operationSaid;
  };
  for (const Case& c : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, false, true}}) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", flag " << c.flag);
    writePictureFiles("BANANA", dashLayout(7, {0, 3, 6}));
    NumberTracing* game = start(kBanana);
    ASSERT_TRUE(game && game->dashLayoutValid());
    GameManager::getInstance()->setSoundOn(c.setting);
    Lib::enable_sound = c.flag;
    sounds.clear();
    down(dashDotOnScreen(0));
    EXPECT_EQ(played(voice(1)), c.pointSaid ? 1u : 0u);
    up(finger.location);
    game->playSoundNumber(7);
    EXPECT_EQ(played(voice(7)), c.operationSaid ? 1u : 0u);
    GameManager::getInstance()->setSoundOn(true);
    Lib::enable_sound = true;
  }
}

TEST_F(Dash, ALayoutThatBreaksTheRulesLeavesOnlyTheButtons) {
  struct Broken {
    const char* what;
    std::string layout;
  };
  const Broken cases[] = {
      {"one point", dashLayout(5, {0})},
      {"points that go back", dashLayout(7, {0, 4, 2, 6})},
      {"a last point short of the last dot", dashLayout(7, {0, 3})},
      {"a first point after the first dot", dashLayout(7, {1, 6})},
      {"not a layout", "nonsense"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    writePictureFiles("BANANA", c.layout);
    NumberTracing* game = start(kBanana);
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->dashLayoutValid());
    down(dashDotOnScreen(0));
    dragTo(dashDotOnScreen(3), 20);
    up(finger.location);
    wait(2.5);  // no guide can start on a broken path
    EXPECT_FALSE(game->dashStarted);
    EXPECT_FALSE(game->guideHand->isVisible());
    EXPECT_TRUE(game->backButton->isVisible());
    engine::Director::instance().reset();
  }
}

TEST_F(Dash, TheFirstPictureGuidesAtOnceOthersAfterTheFirstTouch) {
  writePictureFiles("APPLE", dashLayout(7, {0, 3, 6}));
  NumberTracing* apple = start(kApple);
  ASSERT_TRUE(apple);
  EXPECT_TRUE(apple->guideHand->isVisible());
  EXPECT_FALSE(apple->guideBadge->isVisible()) << "the very first guide has no number";
  EXPECT_EQ(apple->guidePath.size(), 4u);
  wait(1);
  EXPECT_NEAR(apple->guideHand->position().x, dashDotOnScreen(2).x, 3) << "the hand walks 0.5 s a dot";

  tap(dashDotOnScreen(0) + engine::Vec2{0, 200});
  EXPECT_FALSE(apple->guideHand->isVisible());
  wait(2.1);
  EXPECT_TRUE(apple->guideHand->isVisible());
  ASSERT_TRUE(apple->guideBadge->isVisible());
  EXPECT_NEAR(apple->guideBadge->position().x, dashDotOnScreen(3).x, 1) << "on the stroke's target";
  engine::Director::instance().reset();

  writePictureFiles("BANANA", dashLayout(7, {0, 3, 6}));
  NumberTracing* banana = start(kBanana);
  ASSERT_TRUE(banana);
  wait(3);
  EXPECT_FALSE(banana->guideHand->isVisible());
  down(dashDotOnScreen(0));
  up(finger.location);
  wait(2.1);
  EXPECT_TRUE(banana->guideHand->isVisible());
  EXPECT_TRUE(banana->guideBadge->isVisible());
}

}  // namespace
}  // namespace tracing
