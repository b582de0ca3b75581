// The checker the kills rely on: a state cut at any moment keeps its rules, and a restart keeps what was finished.
#include <gmock/gmock.h>

#include "lost/SavedState.h"

using lost::Json;
using lost::Settings;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

struct RuleCase {
  const char* what;
  Settings settings;
  // How many problems brokenRules() has to report; 0 marks a state that is acceptable even if an
  // award was interrupted.
  size_t broken;
};

// GoogleTest finds this by argument type and prints the description in place of the struct's raw
// bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

struct Rules : testing::TestWithParam<RuleCase> {};

TEST_P(Rules, AreKeptOrNamed) { EXPECT_THAT(lost::brokenRules(GetParam().settings), SizeIs(GetParam().broken)); }

// A slot beyond the count is fine, but an empty slot below it is not. A count of 11 with no slots
// filled is expected to give one problem, not one more for each empty slot. The tests are named by
// index because the descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    States, Rules,
    testing::Values(RuleCase{"stickers below the count",
                             {{"APPLE_NUMBER_STICKER", 2}, {"APPLE_STICKER_0", 5}, {"APPLE_STICKER_1", 9}},
                             0},
                    RuleCase{"a slot past the count, left by an award cut short",
                             {{"APPLE_NUMBER_STICKER", 1}, {"APPLE_STICKER_0", 5}, {"APPLE_STICKER_1", 9}},
                             0},
                    RuleCase{"an empty slot below the count", {{"APPLE_NUMBER_STICKER", 2}, {"APPLE_STICKER_0", 5}}, 1},
                    RuleCase{"the same sticker twice",
                             {{"APPLE_NUMBER_STICKER", 2}, {"APPLE_STICKER_0", 5}, {"APPLE_STICKER_1", 5}},
                             1},
                    RuleCase{"an id out of range", {{"PEAR_NUMBER_STICKER", 1}, {"PEAR_STICKER_0", 160}}, 1},
                    RuleCase{"a count past ten", {{"PEAR_NUMBER_STICKER", 11}}, 1},
                    RuleCase{"a play flag that is no boolean", {{"3_GAME_PLAY_2", 1}, {"4_GAME_PLAY_1", 7}}, 1}),
    [](const testing::TestParamInfo<RuleCase>& info) { return "case" + std::to_string(info.index); });

TEST(LostSince, EachKeyHoldsItsValueFromBeforeOrFromTheStepUnderWay) {
  const Settings before{{"APPLE_NUMBER_STICKER", 1}, {"APPLE_STICKER_0", 5}, {"GMSoundOn", 1}};
  // An award writes the slot first and the count second. `during` has both writes, while `half`
  // has sticker 9 in slot 1 and a count still at 1, as after a stop between the two.
  Settings during = before;
  during["APPLE_STICKER_1"] = 9;
  during["APPLE_NUMBER_STICKER"] = 2;
  Settings half = before;
  half["APPLE_STICKER_1"] = 9;
  EXPECT_THAT(lost::lostSince(before, during, before), IsEmpty());
  EXPECT_THAT(lost::lostSince(before, during, during), IsEmpty());
  EXPECT_THAT(lost::lostSince(before, during, half), IsEmpty()) << "the first of the award's two writes";

  // The sound setting is 1 both before and during the step, so its absence cannot be explained by
  // the interruption.
  Settings lostSound = before;
  lostSound.erase("GMSoundOn");
  EXPECT_THAT(lost::lostSince(before, during, lostSound), SizeIs(1));
  // Slot 0 holds 5 in both states, so 6 matches neither; two problems are expected although a
  // single key differs.
  Settings otherSticker = during;
  otherSticker["APPLE_STICKER_0"] = 6;
  EXPECT_THAT(lost::lostSince(before, during, otherSticker), SizeIs(2)) << "a sticker already shown was replaced";
}

TEST(Changes, RoundTripFromOneStateToTheNext) {
  const Settings before{{"a", 1}, {"b", "x"}, {"c", 2.5}};
  const Settings after{{"a", 1}, {"b", "y"}, {"d", 0}};
  const Json diff = lost::changes(before, after);
  // The unchanged "a" is left out, and null marks the removed "c". The new "d" is 0, which must
  // stay distinct from null.
  EXPECT_EQ(diff, Json({{"b", "y"}, {"c", nullptr}, {"d", 0}}));
  Settings replayed = before;
  // Replaying has to erase "c" on null; storing the null instead would leave a key that `after`
  // does not have.
  lost::applyChanges(replayed, diff);
  EXPECT_EQ(replayed, after);
}

}  // namespace
