// The number puzzle and its picker played by touch alone with the baked art: every digit dragged home after a
// wrong try, counted out by its animals (or its egg), the digit changed by plus and minus, and a digit chosen in
// the picker; nothing asked for is missing.
#include "NumberPuzzleStage.h"

using namespace puzzlestage;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

namespace {

std::string voice(int n) { return fmt::format("number/En/{}.mp3", n); }

struct NumberPuzzlePlaythrough : Stage, testing::WithParamInterface<int> {};

// A distractor that stands in the way of nothing: the first one found.
engine::SkeletonNode* distractor(NumberPuzzle* puzzle) { return puzzle->piece(2); }

TEST_P(NumberPuzzlePlaythrough, EveryDigitDraggedHomeAndCounted) {
  const int n = GetParam();
  NumberPuzzle* puzzle = begin(n);
  if (!puzzle) return;
  shot(fmt::format("{}-1-pieces", n));
  engine::SkeletonNode* right = puzzle->piece(1);
  EXPECT_EQ(right->skin(), std::to_string(n));
  for (int tag : {2, 3}) {
    const int other = std::stoi(puzzle->piece(tag)->skin());
    EXPECT_NE(other, n);
    EXPECT_TRUE(other >= 1 && other <= 9 && std::abs(other - n) <= 3) << other;
  }
  EXPECT_EQ(puzzle->minus()->isEnabled(), n > 0);
  EXPECT_EQ(puzzle->plus()->isEnabled(), n < 9);

  // A wrong digit dropped on the shadow sulks and goes back to its slot.
  newSounds();
  engine::SkeletonNode* wrong = distractor(puzzle);
  const engine::Vec2 wrongSlot = puzzle->slotOf(wrong->tag());
  drag(wrong->position(), puzzle->shadow()->position());
  EXPECT_THAT(newSounds(), Contains("sounds/wrong.mp3"));
  game->wait(0.2);
  shot(fmt::format("{}-2-wrong", n));
  game->wait(0.5);
  EXPECT_NEAR(wrong->position().x, wrongSlot.x, 1);
  EXPECT_NEAR(wrong->position().y, wrongSlot.y, 1);
  EXPECT_FALSE(puzzle->isSolved());

  // The right one snaps in and says its number.
  drag(right->position(), puzzle->shadow()->position() + engine::Vec2{20, -15});
  ASSERT_TRUE(puzzle->isSolved());
  EXPECT_EQ(right->position(), puzzle->shadow()->position());
  EXPECT_THAT(newSounds(), Contains(voice(n)));
  game->wait(0.3);
  shot(fmt::format("{}-3-snap", n));

  if (n == 0) {
    // Zero: an egg comes out, cracks, and nothing is inside.
    ASSERT_TRUE(game->waitUntil([&] { return puzzle->egg()->isVisible(); }, 6));
    game->wait(1.5);
    shot("0-4-egg");
    ASSERT_TRUE(game->waitUntil(
        [&] {
          auto entry = puzzle->egg()->current(0);
          return entry && entry->animationName() == "idle";
        },
        8));
    shot("0-5-broken");
    EXPECT_THAT(puzzle->animals(), IsEmpty());
  } else {
    // n animals come out one by one, each said aloud, then fly in loops.
    ASSERT_TRUE(game->waitUntil([&] { return !puzzle->animals().empty(); }, 6));
    game->wait(double(n) + 1.6);
    ASSERT_EQ(puzzle->animals().size(), size_t(n));
    std::vector<std::string> said = newSounds();
    for (int k = 1; k <= n; ++k) EXPECT_THAT(said, Contains(voice(k)));
    for (auto& animal : puzzle->animals()) EXPECT_GT(animal->runningActionCount(), 0u) << "not flying";
    shot(fmt::format("{}-4-counted", n));
    // A touched animal keeps playing one of its own animations.
    engine::SkeletonNode* first = puzzle->animals().front().get();
    tap(first->position());
    auto entry = first->current(first->tag());
    ASSERT_TRUE(entry);
    EXPECT_THAT(puzzle->animal().animations, Contains(entry->animationName()));
    game->wait(2);
    shot(fmt::format("{}-5-flying", n));
  }

  // Touching the digit again says it once more.
  newSounds();
  tap(right->position());
  EXPECT_THAT(newSounds(), Contains(voice(n)));
  EXPECT_THAT(missing(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Digits, NumberPuzzlePlaythrough, testing::Range(0, 10));

struct NumberPuzzleButtons : Stage {};

TEST_F(NumberPuzzleButtons, PlusAndMinusWalkTheDigitsAndStopAtTheEnds) {
  NumberPuzzle* puzzle = begin(7);
  if (!puzzle) return;
  for (int expected : {8, 9}) {
    tap(puzzle->plus());
    if (expected == 8) {
      game->wait(0.5);
      shot("8-plus-jumping-out");
      game->wait(2.6);
      shot("8-plus-shadow-hopping-in");
    }
    ASSERT_TRUE(game->waitUntil([&] { return puzzle->isBusy(); }));
    ASSERT_TRUE(game->waitUntil([&] { return !puzzle->isBusy(); }, 8));
    EXPECT_EQ(NumberPuzzle::current_number, expected);
    EXPECT_EQ(puzzle->piece(1)->skin(), std::to_string(expected));
  }
  EXPECT_FALSE(puzzle->plus()->isEnabled());
  tap(puzzle->plus());
  game->wait(0.1);
  EXPECT_FALSE(puzzle->isBusy()) << "plus at 9 started a turn";
  game->wait(0.6);
  shot("9-plus-disabled");

  NumberPuzzle::current_number = 2;  // two steps from the other end
  for (int expected : {1, 0}) {
    tap(puzzle->minus());
    ASSERT_TRUE(game->waitUntil([&] { return puzzle->isBusy(); }));
    ASSERT_TRUE(game->waitUntil([&] { return !puzzle->isBusy(); }, 8));
    EXPECT_EQ(NumberPuzzle::current_number, expected);
  }
  EXPECT_FALSE(puzzle->minus()->isEnabled());
  EXPECT_TRUE(puzzle->plus()->isEnabled());
  EXPECT_THAT(missing(), IsEmpty());
}

TEST_F(NumberPuzzleButtons, HomeLeadsToTheActivityMenu) {
  NumberPuzzle* puzzle = begin(4);
  if (!puzzle) return;
  tap(puzzle->home());
  // A piece touched on the way out is left alone.
  engine::SkeletonNode* right = puzzle->piece(1);
  const engine::Vec2 before = right->position();
  drag(before, puzzle->shadow()->position());
  EXPECT_EQ(right->position(), before);
  EXPECT_FALSE(puzzle->isSolved());
  ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "SelectModeScene"; }, 5));
  EXPECT_THAT(missing(), IsEmpty());
}

struct NumberPuzzlePicker : Stage {};

TEST_F(NumberPuzzlePicker, ADigitTappedOnItsCloudOpensThePuzzleAtIt) {
  NumberPuzzle* puzzle = begin(2);
  if (!puzzle) return;
  auto* picker = openPicker(puzzle);
  ASSERT_TRUE(picker && picker->characters().size() == 10u);
  shot("picker-1-arrive");
  game->wait(1.5);
  shot("picker-2-idle");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(picker->characters()[size_t(i)]->skin(), std::to_string(i));

  // The first digit tapped wins; a second tap changes nothing.
  engine::SkeletonNode* seven = picker->characters()[7].get();
  engine::SkeletonNode* four = picker->characters()[4].get();
  tap(seven->position());
  tap(four->position());
  EXPECT_EQ(NumberPuzzle::current_number, 7);
  ASSERT_TRUE(game->waitUntil([&] { return running<NumberPuzzle>() != nullptr; }, 5));
  puzzle = running<NumberPuzzle>();
  ASSERT_TRUE(game->waitUntil([&] { return !puzzle->isBusy(); }, 8));
  EXPECT_EQ(puzzle->piece(1)->skin(), "7");
  EXPECT_THAT(missing(), IsEmpty());
}

TEST_F(NumberPuzzlePicker, TheBackButtonReturnsToThePuzzleUnchanged) {
  NumberPuzzle* puzzle = begin(5);
  if (!puzzle) return;
  auto* picker = openPicker(puzzle);
  ASSERT_TRUE(picker && picker->characters().size() == 10u);
  const engine::Vec2 one = picker->characters()[1]->position();
  tap(picker->back());
  // A digit tapped after the back button does not change the puzzle's digit.
  tap(one);
  ASSERT_TRUE(game->waitUntil([&] { return running<NumberPuzzle>() != nullptr; }, 5));
  EXPECT_EQ(NumberPuzzle::current_number, 5);
  EXPECT_THAT(missing(), IsEmpty());
}

}  // namespace
