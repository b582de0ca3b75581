// The puzzle's touch rules that a plain playthrough does not reach: stray, cancelled and second fingers, a far
// drop, and plus pressed while a snap is still settling.
#include "NumberPuzzleStage.h"

using namespace puzzlestage;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

namespace {

struct NumberPuzzleTouch : Stage {
  NumberPuzzle* puzzle = nullptr;
  engine::Vec2 shadowAt() const { return puzzle->shadow()->position(); }
  // A point where nothing can be touched: the top edge, between the home and the menu buttons.
  engine::Vec2 nowhere() const {
    const engine::Size s = engine::Director::instance().visibleSize();
    return {s.width / 2, s.height - 20};
  }
  void open(int n) { puzzle = begin(n); }
};

TEST_F(NumberPuzzleTouch, AStrayFingerDoesNotLockThePuzzle) {
  open(4);
  if (!puzzle) return;
  // One finger taps and one rests where nothing is; a third still drags the digit home.
  tap(nowhere());
  ASSERT_TRUE(game->down(nowhere().x, nowhere().y, 1));
  EXPECT_EQ(puzzle->followedTouch(), -1);
  drag(puzzle->piece(1)->position(), shadowAt(), 2);
  EXPECT_TRUE(puzzle->isSolved());
}

TEST_F(NumberPuzzleTouch, ACancelledDragSendsThePieceHomeAndFreesThePuzzle) {
  open(6);
  if (!puzzle) return;
  engine::SkeletonNode* right = puzzle->piece(1);
  const engine::Vec2 slot = puzzle->slotOf(1);
  ASSERT_TRUE(game->down(slot.x, slot.y, 0));
  game->move(slot.x + 40, slot.y - 60, 0);
  game->cancel(slot.x + 40, slot.y - 60, 0);
  EXPECT_EQ(puzzle->followedTouch(), -1);
  game->wait(0.6);
  EXPECT_NEAR(right->position().x, slot.x, 1);
  EXPECT_NEAR(right->position().y, slot.y, 1);
  drag(slot, shadowAt(), 1);
  EXPECT_TRUE(puzzle->isSolved());
}

TEST_F(NumberPuzzleTouch, ASecondFingerIsIgnoredWhileTheFirstDrags) {
  open(5);
  if (!puzzle) return;
  engine::SkeletonNode* right = puzzle->piece(1);
  engine::SkeletonNode* other = puzzle->piece(3);
  const engine::Vec2 from = right->position(), otherAt = other->position();
  ASSERT_TRUE(game->down(from.x, from.y, 0));
  game->move(from.x, from.y - 50, 0);
  ASSERT_TRUE(game->down(otherAt.x, otherAt.y, 1));
  game->move(otherAt.x + 80, otherAt.y - 80, 1);
  game->up(otherAt.x + 80, otherAt.y - 80, 1);
  EXPECT_EQ(other->position(), otherAt);
  EXPECT_NEAR(right->position().y, from.y - 50, 1);
  game->move(shadowAt().x, shadowAt().y, 0);
  game->up(shadowAt().x, shadowAt().y, 0);
  EXPECT_TRUE(puzzle->isSolved());
}

TEST_F(NumberPuzzleTouch, AWrongDigitDroppedFarAwayGoesBackSilently) {
  open(3);
  if (!puzzle) return;
  engine::SkeletonNode* wrong = puzzle->piece(2);
  const engine::Vec2 slot = puzzle->slotOf(2);
  const float s = GameManager::getInstance()->getScaleValue();
  newSounds();
  drag(slot, shadowAt() + engine::Vec2{0, 260 * s});
  EXPECT_THAT(newSounds(), Not(Contains("sounds/wrong.mp3")));
  game->wait(0.6);
  EXPECT_NEAR(wrong->position().x, slot.x, 1);
  EXPECT_NEAR(wrong->position().y, slot.y, 1);
}

TEST_F(NumberPuzzleTouch, AfterTheSnapOnlyTheRightDigitAnswers) {
  open(2);
  if (!puzzle) return;
  drag(puzzle->piece(1)->position(), shadowAt());
  ASSERT_TRUE(puzzle->isSolved());
  engine::SkeletonNode* other = puzzle->piece(2);
  const engine::Vec2 at = other->position();
  drag(at, at + engine::Vec2{60, -60});
  EXPECT_EQ(other->position(), at);
  EXPECT_EQ(puzzle->followedTouch(), -1);
}

// Plus pressed this long after the snap: at once, in the half second before the count is allowed, and while the
// other digits jump away. The old number is never counted.
struct NumberPuzzlePlusAfterSnap : NumberPuzzleTouch, testing::WithParamInterface<std::pair<int, double>> {};

TEST_P(NumberPuzzlePlusAfterSnap, StopsTheOldNumbersCount) {
  const auto [n, after] = GetParam();
  open(n);
  if (!puzzle) return;
  drag(puzzle->piece(1)->position(), shadowAt());
  ASSERT_TRUE(puzzle->isSolved());
  game->wait(after);
  tap(puzzle->plus());
  EXPECT_FALSE(puzzle->isCountingAllowed());
  newSounds();
  // Long enough for any count of the old number to have begun, and for the next turn to be set up.
  game->wait(8);
  EXPECT_THAT(puzzle->animals(), IsEmpty());
  EXPECT_FALSE(puzzle->egg()->isVisible());
  EXPECT_FALSE(puzzle->isCountingAllowed());
  if (n >= 1) {
    EXPECT_THAT(newSounds(), Not(Contains("number/En/1.mp3"))) << "the old count began";
  }
  EXPECT_EQ(NumberPuzzle::current_number, n + 1);
  EXPECT_EQ(puzzle->piece(1)->skin(), std::to_string(n + 1));
  EXPECT_FALSE(puzzle->isSolved());
}

INSTANTIATE_TEST_SUITE_P(Moments, NumberPuzzlePlusAfterSnap,
                         testing::Values(std::pair{2, 0.0}, std::pair{2, 0.3}, std::pair{0, 0.3}, std::pair{3, 1.5}));

}  // namespace
