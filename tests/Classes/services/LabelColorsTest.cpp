/*
 * Colours the letters of bitmap-font labels and reads the colours back letter by letter. Each test
 * builds a label from a tiny font written during set-up, applies one colouring call and compares
 * the whole list. A space takes up a slot but has no letter, so slot numbers and positions in the
 * list can differ.
 */
#include "engine/render/RenderFixture.h"
#include "render/Label.h"
#include "services/LabelColors.h"

namespace services_test {
namespace {

using engine::Color3B;

class LabelColorsTest : public engine::test::RenderTest {
 protected:
  // A font of two glyphs, "A" and "B", and a space without a picture.
  void SetUp() override {
    RenderTest::SetUp();
    picture("fonts/tiny.png", 16, 10, {255, 255, 255, 255});
    write("fonts/tiny.fnt", std::string(R"({"texture": "tiny.png", "lineHeight": 12, "base": 10, "glyphs": {
        "65": {"x": 0, "y": 0, "w": 8, "h": 10, "advance": 10},
        "66": {"x": 8, "y": 0, "w": 8, "h": 10, "advance": 10},
        "32": {"x": 0, "y": 0, "w": 0, "h": 0, "advance": 10}}})"));
  }
  void TearDown() override {
    // The cache outlives the test, while the font's files are written anew for the next one.
    engine::BitmapFont::clearCache();
    RenderTest::TearDown();
  }
  static std::vector<Color3B> colours(const engine::Label* label) {
    std::vector<Color3B> result;
    // The slot of a space gives null and is skipped: "A B" has three slots but two colours.
    for (int i = 0; i < label->letterSlots(); ++i)
      if (auto* letter = label->letter(i)) result.push_back(letter->color());
    return result;
  }
  static constexpr Color3B kWhite = Color3B::white(), kRed{255, 0, 0}, kBlue{0, 0, 255};
};

TEST_F(LabelColorsTest, ASingleGapDoesNotEndTheLettersButTwoDo) {
  auto label = engine::Label::createWithBitmapFont("fonts/tiny.fnt", "A B");
  ASSERT_EQ(label->letterSlots(), 3);
  // The count includes the gap, so it is a number of slots and not of visible letters.
  EXPECT_EQ(LabelColors::letterCount(label), 3);
  LabelColors::setColor(label, kRed);
  EXPECT_EQ(colours(label), (std::vector<Color3B>{kRed, kRed}));

  // Two empty slots in a row are taken as the end, so the B behind them stays white.
  auto apart = engine::Label::createWithBitmapFont("fonts/tiny.fnt", "A  B");
  LabelColors::setColor(apart, kRed);
  EXPECT_EQ(colours(apart), (std::vector<Color3B>{kRed, kWhite}));
}

TEST_F(LabelColorsTest, TwoColoursLeaveTheLettersBetween) {
  auto label = engine::Label::createWithBitmapFont("fonts/tiny.fnt", "ABABA");
  // Red covers the first two slots, 0 and 1; blue starts at slot 3 and runs to the end, which
  // leaves slot 2 untouched.
  LabelColors::set2Color(label, kRed, 2, kBlue, 3);
  EXPECT_EQ(colours(label), (std::vector<Color3B>{kRed, kRed, kWhite, kBlue, kBlue}));
}

TEST_F(LabelColorsTest, ThePaletteRepeatsEverySixLetters) {
  auto label = engine::Label::createWithBitmapFont("fonts/tiny.fnt", "ABABABAB");
  LabelColors::animateColor(label);
  auto result = colours(label);
  ASSERT_EQ(result.size(), 8u);
  EXPECT_EQ(result[0], (Color3B{129, 239, 75}));
  // Slot 6 wraps to the first palette colour, since 6 % 6 is 0, and slot 7 to the second.
  EXPECT_EQ(result[6], result[0]);
  EXPECT_EQ(result[7], (Color3B{251, 61, 126}));
  EXPECT_EQ(result[5], (Color3B{100, 236, 252}));

  auto empty = engine::Label::createWithBitmapFont("fonts/tiny.fnt", "");
  LabelColors::animateColor(empty);  // only a warning
}

}  // namespace
}  // namespace services_test
